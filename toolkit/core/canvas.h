#pragma once

#include <functional>

#include "bitmap.h"
#include "colors.h"

namespace tk {

// Pen: one pixel wide and solid. Brush: solid.
struct TPen {
  TColor Color = clBlack;
};
struct TBrush {
  TColor Color = 0xFFFFFF;
};

// Draws on one bitmap; tells its owner after every drawing that changed a pixel.
class TCanvas {
 public:
  TCanvas(TBitmap& bitmap, std::function<void()> on_change)
      : bitmap_(bitmap), on_change_(std::move(on_change)) {}

  TPen Pen;
  TBrush Brush;

  // Outlines [x1, x2) × [y1, y2) with the pen and fills its inside with the brush; the right
  // and bottom edges are excluded and everything is clipped to the bitmap.
  void Rectangle(int x1, int y1, int x2, int y2);

 private:
  TBitmap& bitmap_;
  std::function<void()> on_change_;
};

}  // namespace tk
