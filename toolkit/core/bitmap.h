#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

// A picture in the screen's colour format without alpha: one opaque 0xFFRRGGBB word a pixel,
// rows top to bottom. New pixels are black.
class TBitmap {
 public:
  TBitmap(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  const std::uint32_t* Bits() const { return pixels_.data(); }

  // Paints the pixels of [x1, x2) × [y1, y2) that lie on the bitmap; the rest is clipped.
  // True when a pixel changed.
  bool Fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
            std::uint32_t pixel);

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  // The value of every pixel, while they all have one: the game fills its whole play area
  // with the colour it already shows on every tick, which then needs no look at the pixels.
  std::optional<std::uint32_t> uniform_;
};

}  // namespace tk
