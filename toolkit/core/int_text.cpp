/*
 * Converts text to 32-bit integers and integers to decimal text. StrToInt strips blanks, a sign
 * and a base prefix, in that order, from a view of the input, then accumulates the digits that are
 * left. Each failure throws the same error, which quotes the input as it was given.
 */
#include "int_text.h"

#include <cstddef>

#include "errors.h"

namespace tk {
namespace {

// A longer text fails; counting bytes is enough, since any character outside ASCII fails too.
constexpr std::size_t kMaxCharacters = 255;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Higher than any base used here, so the one test against the base also rejects characters that
  // are no digit at all.
  return 99;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The base the prefix names, with the prefix removed from `rest`.
unsigned TakeBase(std::string_view& rest) {
  for (const std::string_view hex : {"0x", "0X", "$", "x", "X"}) {
    if (StartsWith(rest, hex)) {
      rest.remove_prefix(hex.size());
      return 16;
    }
  }
  if (StartsWith(rest, "%")) {
    rest.remove_prefix(1);
    return 2;
  }
  if (StartsWith(rest, "&")) {
    rest.remove_prefix(1);
    return 8;
  }
  return 10;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  const auto fail = [text]() -> EConvertError {
    std::string message;
    message.reserve(text.size() + 24);
    message.append("\"").append(text).append("\" is an invalid integer");
    return EConvertError(message);
  };
  if (text.empty() || text.size() > kMaxCharacters) throw fail();

  std::string_view rest = text;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  const unsigned base = TakeBase(rest);
  // A sign or prefix with nothing after it, such as "-" or "$", is no number.
  if (rest.empty()) throw fail();

  // Decimal keeps its sign's own limit; other bases accept any 32-bit pattern.
  const std::uint64_t limit = base != 10 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
  std::uint64_t magnitude = 0;
  for (const char c : rest) {
    const int digit = DigitValue(c);
    if (digit >= static_cast<int>(base)) throw fail();
    magnitude = magnitude * base + static_cast<unsigned>(digit);
    // Tested after each digit, so magnitude never exceeds 32 bits before the next multiplication
    // and the 64-bit sum cannot overflow.
    if (magnitude > limit) throw fail();
  }
  auto bits = static_cast<std::uint32_t>(magnitude);
  // Unsigned negation wraps, so "-2147483648" becomes 0x80000000 and converts back exactly, and
  // "-$FFFFFFFF" gives 1.
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

}  // namespace tk
