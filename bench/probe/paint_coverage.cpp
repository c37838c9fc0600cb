/*
 * Tracks painting with one flag per pixel, stored row by row, and a count of unset flags that
 * Paint lowers, so that asking whether the area is complete costs one comparison.
 */
#include "paint_coverage.h"

#include <algorithm>

Rect Intersection(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

PaintCoverage::PaintCoverage(const Rect& area)
    : area_(area),
      painted_(static_cast<std::size_t>(std::max(area.width, 0)) *
               static_cast<std::size_t>(std::max(area.height, 0))),
      unpainted_(painted_.size()) {}

void PaintCoverage::Paint(const Rect& painted) {
  const Rect inside = Intersection(area_, painted);
  for (int y = inside.y; y < inside.y + inside.height; ++y) {
    for (int x = inside.x; x < inside.x + inside.width; ++x) {
      // In an area {10, 10, 4, 4} the pixel (12, 11) is at 1 * 4 + 2 = 6.
      const auto at =
          static_cast<std::size_t>(y - area_.y) * static_cast<std::size_t>(area_.width) +
          static_cast<std::size_t>(x - area_.x);
      // Only a pixel's first painting lowers the count; with overlapping rectangles it would
      // otherwise reach zero too early.
      if (!painted_[at]) {
        painted_[at] = true;
        --unpainted_;
      }
    }
  }
}
