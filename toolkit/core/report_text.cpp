#include "report_text.h"

#include <vector>

namespace tk {
namespace {

constexpr std::size_t kFirstLines = 3;
constexpr std::size_t kLastLines = kMostLines - kFirstLines - 1;  // one line for the mark
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";         // U+FFFD

unsigned char ByteAt(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// The character `text` starts with: how many bytes it takes, and whether it is well-formed.
// An ill-formed one is the longest start of a well-formed sequence, at least one byte
// (Unicode's "maximal subpart"), and stands for one U+FFFD.
struct Character {
  std::size_t length;
  bool well_formed;
};

Character FirstCharacter(std::string_view text) {
  const unsigned char lead = ByteAt(text, 0);
  if (lead < 0x80) return {1, true};
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range, narrower after some leads
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing over U+10FFFF
  } else {
    return {1, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size() || ByteAt(text, i) < low || ByteAt(text, i) > high) return {i, false};
    low = 0x80;
    high = 0xBF;
  }
  return {length, true};
}

std::string WellFormed(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const Character first = FirstCharacter(text);
    result.append(first.well_formed ? text.substr(0, first.length) : kReplacement);
    text.remove_prefix(first.length);
  }
  return result;
}

// In well-formed UTF-8, every byte but a continuation byte starts a character.
bool StartsCharacter(std::string_view text, std::size_t i) {
  return (ByteAt(text, i) & 0xC0) != 0x80;
}

std::size_t CharactersIn(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) count += StartsCharacter(text, i) ? 1 : 0;
  return count;
}

bool InLineBreak(std::string_view text, std::size_t cut) {
  return cut > 0 && cut < text.size() && text[cut - 1] == '\r' && text[cut] == '\n';
}

// Where the first `count` characters end; earlier when that would part a CR from its LF.
std::size_t AfterFirst(std::string_view text, std::size_t count) {
  std::size_t cut = 0;
  for (std::size_t seen = 0; cut < text.size(); ++cut) {
    if (StartsCharacter(text, cut) && seen++ == count) break;
  }
  return InLineBreak(text, cut) ? cut - 1 : cut;
}

// Where the last `count` characters start; earlier when that would part a CR from its LF.
std::size_t BeforeLast(std::string_view text, std::size_t count) {
  std::size_t cut = text.size();
  for (std::size_t seen = 0; cut > 0 && seen < count;) {
    --cut;
    if (StartsCharacter(text, cut)) ++seen;
  }
  return InLineBreak(text, cut) ? cut - 1 : cut;
}

// `text` with its middle, between its first and last `ends` characters, replaced by a mark
// that says how many characters are left out.
std::string KeepEnds(std::string_view text, std::size_t ends, std::string_view mark_start,
                     std::string_view mark_end) {
  const std::size_t head = AfterFirst(text, ends);
  const std::size_t tail = BeforeLast(text, ends);
  const std::size_t left_out = CharactersIn(text.substr(head, tail - head));
  std::string shown(text.substr(0, head));
  shown.append(mark_start).append(std::to_string(left_out)).append(mark_end);
  shown.append(text.substr(tail));
  return shown;
}

std::string ShortenedLine(std::string_view line) {
  if (CharactersIn(line) <= kLongLine) return std::string(line);
  // Blanks around the mark let the box wrap there even when the text has none.
  return KeepEnds(line, kKeptEnds, " …(", " characters left out)… ");
}

}  // namespace

std::string ShownReportText(std::string_view text) {
  const std::string whole = WellFormed(text);
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = whole.find('\n', start);
    lines.push_back(std::string_view(whole).substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string shown;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines.size() > kMostLines && i == kFirstLines) {
      shown +=
          "…(" + std::to_string(lines.size() - kFirstLines - kLastLines) + " lines left out)…\n";
      i = lines.size() - kLastLines;
    }
    shown += ShortenedLine(lines[i]);
    if (i + 1 < lines.size()) shown += '\n';
  }
  return shown;
}

std::string ShownDetailsText(std::string_view text) {
  const std::string whole = WellFormed(text);
  if (CharactersIn(whole) <= 2 * kDetailsEnds) return whole;
  return KeepEnds(whole, kDetailsEnds, "\n…(",
                  " characters left out here; Ctrl+C copies the whole report)…\n");
}

}  // namespace tk
