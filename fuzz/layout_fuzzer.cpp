// Feeds arbitrary text to the stored-layout reader and checker. Both may only ever refuse a
// layout with ELayoutError naming a line that exists, and the checker must refuse exactly
// what the reader refuses, with the same message; anything else is a finding.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/errors.h"
#include "toolkit/core/form.h"
#include "toolkit/core/layout.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "layout finding: %s\n", what.c_str());
  std::abort();
}

// The message of the layout error `action` raised, or nothing when it succeeded.
template <class F>
std::optional<std::string> RefusalOf(F&& action) {
  try {
    action();
  } catch (const tk::ELayoutError& refusal) {
    return refusal.what();
  }
  return std::nullopt;
}

// Refusals name the line they concern: "layout line N: reason" with 1 <= N <= the text's
// line count.
void ExpectALineNamed(const std::string& message, std::string_view text) {
  constexpr std::string_view kHead = "layout line ";
  if (message.rfind(kHead, 0) != 0) Finding("no line named: " + message);
  const std::size_t colon = message.find(": ", kHead.size());
  if (colon == std::string::npos) Finding("no reason given: " + message);
  const std::string number = message.substr(kHead.size(), colon - kHead.size());
  if (number.empty() || number.size() > 9 ||
      number.find_first_not_of("0123456789") != std::string::npos) {
    Finding("not a line number: " + message);
  }
  const long line = std::stol(number);
  const long lines = 1 + std::count(text.begin(), text.end(), '\n');
  if (line < 1 || line > lines) Finding("line out of the text: " + message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> parse = RefusalOf([text] { tk::ParseLayout(text); });
  const std::optional<std::string> check = RefusalOf([text] { tk::TForm::CheckLayoutSyntax(text); });
  if (parse) {
    ExpectALineNamed(*parse, text);
    if (check != parse) Finding("checker and reader disagree: " + *parse);
  }
  if (check) ExpectALineNamed(*check, text);
  return 0;
}
