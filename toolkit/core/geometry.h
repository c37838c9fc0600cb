#pragma once

namespace tk {

// A size in pixels.
struct TSize {
  int width = 0;
  int height = 0;
};

// A rectangle of a form's client area: [left, left + width) × [top, top + height).
struct TRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool Contains(int x, int y) const {
    return x >= left && y >= top && x - left < width && y - top < height;
  }
  bool operator==(const TRect&) const = default;
};

}  // namespace tk
