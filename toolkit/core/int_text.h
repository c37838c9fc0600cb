#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

// Reads a signed 32-bit integer the way the score box is read: leading blanks, one sign,
// an optional base prefix ($ x X 0x 0X hexadecimal, % binary, & octal), then digits to the
// end. Non-decimal values are 32-bit patterns. Throws EConvertError naming the whole text.
std::int32_t StrToInt(std::string_view text);

// Plain decimal: "-" for negatives, no leading zeros, no grouping.
std::string IntToStr(std::int64_t value);

// 32-bit two's complement addition, which wraps instead of overflowing.
constexpr std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace tk
