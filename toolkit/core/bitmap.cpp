/*
 * Holds the pixels and fills clipped rectangles, reporting whether anything changed so that
 * callers can tell when a fill had no effect.
 */
#include "bitmap.h"

#include <algorithm>

namespace tk {

// Negative sizes become 0 and give an empty bitmap. The sizes are widened before they are
// multiplied, so the product does not overflow int.
TBitmap::TBitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFF000000u),
      uniform_(0xFF000000u) {}

bool TBitmap::Fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                   std::uint32_t pixel) {
  // Clamping in 64 bits comes before narrowing: at width 100, x1 = -5 and x2 = 250 become 0 and
  // 100.
  const auto left = static_cast<int>(std::clamp<std::int64_t>(x1, 0, width_));
  const auto right = static_cast<int>(std::clamp<std::int64_t>(x2, 0, width_));
  const auto top = static_cast<int>(std::clamp<std::int64_t>(y1, 0, height_));
  const auto bottom = static_cast<int>(std::clamp<std::int64_t>(y2, 0, height_));
  if (uniform_ == pixel) return false;
  bool changed = false;
  for (int y = top; y < bottom; ++y) {
    const auto end = pixels_.begin() + static_cast<std::ptrdiff_t>(Index(right, y));
    const auto first_other =
        std::find_if(pixels_.begin() + static_cast<std::ptrdiff_t>(Index(left, y)), end,
                     [pixel](std::uint32_t p) { return p != pixel; });
    // The row already shows the colour, so nothing is written and it does not count as a change.
    if (first_other == end) continue;
    std::fill(first_other, end, pixel);
    changed = true;
  }
  if (left == 0 && top == 0 && right == width_ && bottom == height_) {
    // Set even when no pixel changed: partial fills can leave a single colour with `uniform_`
    // empty, and a full fill restores it.
    uniform_ = pixel;
  } else if (changed) {
    uniform_.reset();
  }
  return changed;
}

}  // namespace tk
