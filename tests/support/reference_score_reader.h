#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

// A second, deliberately plain reading of the score box's text, for the fuzzer and the soak
// test to hold the toolkit's reader against. It takes the shape from one pattern and judges
// the range by comparing digit strings, so it shares no step with the toolkit's digit-by-digit
// reader and a fault there shows up as a disagreement instead of being copied.
namespace reference {

inline std::optional<std::int32_t> ReadScore(std::string_view text) {
  if (text.empty() || text.size() > 255) return std::nullopt;

  static const std::regex shape(R"([ \t]*([+-]?)(\$|0[xX]|[xX]|%|&)?([0-9A-Fa-f]+))");
  std::match_results<std::string_view::const_iterator> parts;
  if (!std::regex_match(text.begin(), text.end(), parts, shape)) return std::nullopt;
  const bool negative = parts[1].str() == "-";
  const std::string prefix = parts[2].str();
  const int base = prefix.empty() ? 10 : prefix == "%" ? 2 : prefix == "&" ? 8 : 16;

  std::string digits = parts[3].str();
  std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  const std::string_view allowed = std::string_view("0123456789abcdef").substr(0, base);
  if (digits.find_first_not_of(allowed) != std::string::npos) return std::nullopt;
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));

  // The largest magnitude each base may spell, compared as text: longer means larger, and
  // for equal lengths '0'-'9' sort before 'a'-'f' just as their values do.
  const std::string largest = base == 2    ? std::string(32, '1')
                              : base == 8  ? "37777777777"
                              : base == 16 ? "ffffffff"
                              : negative   ? "2147483648"
                                           : "2147483647";
  if (digits.size() > largest.size() || (digits.size() == largest.size() && digits > largest)) {
    return std::nullopt;
  }

  std::uint64_t magnitude = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (base == 10) {
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
  }
  // Other bases spell a 32-bit pattern, which a minus negates modulo 2^32.
  std::uint32_t pattern = static_cast<std::uint32_t>(magnitude);
  if (negative) pattern = ~pattern + 1u;
  return static_cast<std::int32_t>(pattern);
}

}  // namespace reference
