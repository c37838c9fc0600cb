#include "canvas.h"

#include <algorithm>
#include <cstdint>

namespace tk {

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t bottom = std::max(y1, y2);
  if (right > left && bottom > top) {
    const std::uint32_t pen = ToPixel(Pen.Color);
    bitmap_.Fill(left, top, right, top + 1, pen);
    bitmap_.Fill(left, bottom - 1, right, bottom, pen);
    bitmap_.Fill(left, top, left + 1, bottom, pen);
    bitmap_.Fill(right - 1, top, right, bottom, pen);
    bitmap_.Fill(left + 1, top + 1, right - 1, bottom - 1, ToPixel(Brush.Color));
  }
  on_change_();
}

}  // namespace tk
