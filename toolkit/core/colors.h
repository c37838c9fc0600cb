#pragma once

#include <cstdint>

namespace tk {

// 24-bit colour with red in the low byte, green in the middle and blue in the high byte.
// Values with kSystemColorFlag set name a colour of the desktop theme instead.
using TColor = std::int32_t;

inline constexpr TColor kSystemColorFlag = 0x01000000;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clBtnFace = kSystemColorFlag | 0;
inline constexpr TColor clWindowText = kSystemColorFlag | 1;

constexpr bool IsSystemColor(TColor c) { return (c & kSystemColorFlag) != 0; }
constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }

// The same colour as an opaque 0xFFRRGGBB pixel, the order bitmaps store.
constexpr std::uint32_t ToPixel(TColor c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) |
         (static_cast<std::uint32_t>(GreenOf(c)) << 8) | static_cast<std::uint32_t>(BlueOf(c));
}

}  // namespace tk
