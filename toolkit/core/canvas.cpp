#include "canvas.h"

#include <algorithm>
#include <cstdint>

namespace tk {

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t bottom = std::max(y1, y2);
  if (right <= left || bottom <= top) return;
  const std::uint32_t pen = ToPixel(Pen.Color);
  bool changed = bitmap_.Fill(left, top, right, top + 1, pen);
  changed |= bitmap_.Fill(left, bottom - 1, right, bottom, pen);
  changed |= bitmap_.Fill(left, top, left + 1, bottom, pen);
  changed |= bitmap_.Fill(right - 1, top, right, bottom, pen);
  changed |= bitmap_.Fill(left + 1, top + 1, right - 1, bottom - 1, ToPixel(Brush.Color));
  // Painting what is already there repaints nothing: every tick fills the play area with the
  // purple it already shows, and its repaint was most of what a tick cost.
  if (changed) on_change_();
}

}  // namespace tk
