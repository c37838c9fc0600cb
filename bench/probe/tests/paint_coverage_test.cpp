/*
 * Checks rectangle clipping and pixel counting at their edges. The Intersection test runs through
 * tables of pairs that overlap and pairs that don't, while the PaintCoverage tests paint an area
 * piece by piece and ask in between whether it is complete. The areas start away from the origin,
 * so an index that ignored the area's corner would show up.
 */
#include "paint_coverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Intersection, KeepsTheSharedPartOrNothing) {
  struct Case {
    Rect a, b;
    int x, y, width, height;
  };
  // The fourth pair is cut at the right and bottom, leaving 1280 - 1200 = 80 by 1024 - 1000 = 24;
  // the last starts at x = -32 and is cut at 0.
  for (const Case& c : {Case{{0, 0, 10, 10}, {5, 5, 10, 10}, 5, 5, 5, 5},
                        Case{{0, 0, 10, 10}, {2, 3, 4, 5}, 2, 3, 4, 5},
                        Case{{301, 160, 700, 600}, {0, 0, 1280, 1024}, 301, 160, 700, 600},
                        Case{{1200, 1000, 139, 353}, {0, 0, 1280, 1024}, 1200, 1000, 80, 24},
                        Case{{-32, 0, 690, 544}, {0, 0, 139, 353}, 0, 0, 139, 353}}) {
    const Rect shared = Intersection(c.a, c.b);
    EXPECT_EQ(shared.x, c.x);
    EXPECT_EQ(shared.y, c.y);
    EXPECT_EQ(shared.width, c.width);
    EXPECT_EQ(shared.height, c.height);
  }
  for (const auto& [a, b] :
       std::vector<std::pair<Rect, Rect>>{{{0, 0, 10, 10}, {10, 0, 5, 5}},   // touching edges
                                          {{0, 0, 10, 10}, {20, 20, 5, 5}},  // apart
                                          {{0, 0, 0, 10}, {0, 0, 10, 10}}}) {
    const Rect shared = Intersection(a, b);
    EXPECT_TRUE(shared.width == 0 || shared.height == 0);
  }
}

TEST(PaintCoverage, IsCompleteOnlyWhenEveryPixelWasPainted) {
  PaintCoverage window({301, 160, 139, 353});
  EXPECT_FALSE(window.Complete());
  window.Paint({301, 160, 139, 200});
  EXPECT_FALSE(window.Complete());
  // The first piece covered rows 160 to 359; this one covers 361 to 512, the last row.
  window.Paint({301, 361, 139, 152});  // leaves row 360 unpainted
  EXPECT_FALSE(window.Complete());
  window.Paint({301, 360, 139, 1});
  EXPECT_TRUE(window.Complete());
}

TEST(PaintCoverage, CountsNoPaintingOutsideItsAreaAndNoPixelTwice) {
  PaintCoverage window({10, 10, 4, 4});
  window.Paint({0, 0, 10, 100});   // left of it
  window.Paint({14, 0, 10, 100});  // right of it
  EXPECT_FALSE(window.Complete());
  // Covers columns 10 and 11, 8 of the 16 pixels. Counting them again in the next call would bring
  // the count to zero too early.
  window.Paint({0, 0, 12, 100});  // the left half, reaching in from outside
  window.Paint({0, 0, 12, 100});  // again: still only half
  EXPECT_FALSE(window.Complete());
  window.Paint({12, 10, 2, 4});
  EXPECT_TRUE(window.Complete());
}

TEST(PaintCoverage, AnAreaWithoutPixelsIsCompleteAtOnce) {
  EXPECT_TRUE(PaintCoverage({5, 5, 0, 0}).Complete());
}

}  // namespace
