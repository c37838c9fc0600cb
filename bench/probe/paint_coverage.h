#pragma once

#include <cstddef>
#include <vector>

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The part two rectangles share; empty (zero width or height) when they do not meet.
Rect Intersection(const Rect& a, const Rect& b);

// Which pixels of an area have been painted. A window's first frame is on screen once every
// visible pixel of it has been painted after the window was mapped.
class PaintCoverage {
 public:
  explicit PaintCoverage(const Rect& area);

  void Paint(const Rect& painted);
  bool Complete() const { return unpainted_ == 0; }

 private:
  Rect area_;
  std::vector<bool> painted_;
  std::size_t unpainted_;
};
