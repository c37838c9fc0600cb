/*
 * Parses the text of a layout into a tree of nodes, one line at a time. ParseLayout gives each
 * line to a fresh LineReader, which consumes tokens from the front and throws with the line number
 * when one does not fit. Blocks still open sit on a stack; a closing brace pops the innermost and
 * moves it into its parent, or makes it the root. Names and classes are checked only for their
 * spelling, not for whether they exist.
 */
#include "layout.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "errors.h"

namespace tk {
namespace {

// The cast is needed because std::isalpha is undefined for negative values other than EOF, and
// bytes above 0x7F are negative where char is signed.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Reads one line of the layout token by token; every error names the line.
class LineReader {
 public:
  LineReader(std::string_view text, int line) : rest_(text), line_(line) {}

  [[noreturn]] void Fail(const std::string& reason) const {
    throw ELayoutError("layout line " + std::to_string(line_) + ": " + reason);
  }

  void SkipBlanks() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
      rest_.remove_prefix(1);
  }
  bool AtEnd() {
    SkipBlanks();
    return rest_.empty();
  }
  // Consumes the blanks but not the character, so a caller can choose a branch and then still
  // Expect it.
  bool Peek(char c) {
    SkipBlanks();
    return !rest_.empty() && rest_.front() == c;
  }
  void Expect(char c) {
    if (!Peek(c)) Fail(std::string("expected '") + c + "'");
    rest_.remove_prefix(1);
  }
  void ExpectEnd() {
    if (!AtEnd()) Fail("unexpected text \"" + std::string(rest_) + "\"");
  }

  std::string Identifier(const char* what) {
    SkipBlanks();
    if (rest_.empty() || !IsIdentStart(rest_.front())) Fail(std::string("expected ") + what);
    std::size_t n = 1;
    while (n < rest_.size() && IsIdentChar(rest_[n])) ++n;
    std::string ident(rest_.substr(0, n));
    rest_.remove_prefix(n);
    return ident;
  }

  // The first character decides the kind: a quote starts a string, a letter or underscore an
  // identifier, and anything else must parse as an integer.
  LayoutValue Value() {
    SkipBlanks();
    if (rest_.empty()) Fail("expected a value");
    LayoutValue value;
    if (rest_.front() == '"') {
      value.kind = LayoutValue::Kind::String;
      value.text = QuotedString();
    } else if (IsIdentStart(rest_.front())) {
      value.kind = LayoutValue::Kind::Identifier;
      value.text = Identifier("a value");
    } else {
      value.kind = LayoutValue::Kind::Integer;
      value.integer = Integer();
    }
    return value;
  }

 private:
  std::string QuotedString() {
    rest_.remove_prefix(1);
    std::string out;
    while (!rest_.empty() && rest_.front() != '"') {
      char c = rest_.front();
      rest_.remove_prefix(1);
      // The character after a backslash is appended without being tested as the closing quote, so
      // "a\"b" yields a"b.
      if (c == '\\') {
        if (rest_.empty() || (rest_.front() != '"' && rest_.front() != '\\')) {
          Fail("only \\\" and \\\\ may follow a backslash");
        }
        c = rest_.front();
        rest_.remove_prefix(1);
      }
      out += c;
    }
    if (rest_.empty()) Fail("unterminated string");
    rest_.remove_prefix(1);
    return out;
  }

  // Whole numbers from the lowest 32-bit signed value to the highest unsigned one, so both
  // coordinates and millisecond intervals fit.
  std::int64_t Integer() {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), number);
    // Without digits from_chars leaves number at 0, which would pass the range test, so this is
    // told by the end pointer. A leading plus sign also ends up here.
    if (end == rest_.data()) Fail("expected a value");
    if (error == std::errc::result_out_of_range ||
        number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::uint32_t>::max()) {
      Fail("number out of range");
    }
    // Only the digits are consumed; in "12ab" the "ab" is left for ExpectEnd to reject.
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
    return number;
  }

  std::string_view rest_;
  int line_;
};

// "Name: Class {" with the reader past the brace.
LayoutNode BlockHeader(LineReader& reader, int line) {
  LayoutNode node;
  node.line = line;
  node.name = reader.Identifier("a name");
  reader.Expect(':');
  node.class_name = reader.Identifier("a class name");
  reader.Expect('{');
  reader.ExpectEnd();
  return node;
}

}  // namespace

LayoutNode ParseLayout(std::string_view text) {
  std::vector<LayoutNode> open;  // the blocks not yet closed, outermost first
  LayoutNode root;
  bool have_root = false;
  int line_number = 0;
  while (!text.empty() || line_number == 0) {
    ++line_number;
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // Accepts CRLF line ends; SkipBlanks does not skip a CR, so it would count as unexpected text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    LineReader reader(line, line_number);
    // A '#' starts a comment only as the first character after blanks; behind a value it is an
    // error.
    if (reader.AtEnd() || reader.Peek('#')) continue;
    if (open.empty()) {
      if (have_root) reader.Fail("text after the end of the form");
      if (reader.Identifier("\"form\"") != "form")
        reader.Fail("a layout starts with \"form Name: Class {\"");
      open.push_back(BlockHeader(reader, line_number));
      continue;
    }
    if (reader.Peek('}')) {
      reader.Expect('}');
      reader.ExpectEnd();
      LayoutNode done = std::move(open.back());
      open.pop_back();
      if (open.empty()) {
        root = std::move(done);
        have_root = true;
      } else {
        open.back().children.push_back(std::move(done));
      }
      continue;
    }
    std::string name = reader.Identifier("a property or component name");
    if (reader.Peek(':')) {
      // The name is already consumed from the first reader, so a second one starts the line over
      // for BlockHeader.
      LineReader header(line, line_number);
      open.push_back(BlockHeader(header, line_number));
      continue;
    }
    reader.Expect('=');
    LayoutProperty property{std::move(name), reader.Value(), line_number};
    reader.ExpectEnd();
    // Only the innermost open block is searched, so a nested component may set a property its
    // parent also sets.
    for (const LayoutProperty& earlier : open.back().properties) {
      if (earlier.name == property.name) reader.Fail("property " + property.name + " is set twice");
    }
    open.back().properties.push_back(std::move(property));
  }
  if (!open.empty()) {
    // Reports the innermost open block at the line of its header, not at the end of the text.
    LineReader(std::string_view(), open.back().line)
        .Fail("block " + open.back().name + " is not closed");
  }
  if (!have_root) LineReader(std::string_view(), line_number).Fail("no form in the layout");
  return root;
}

}  // namespace tk
