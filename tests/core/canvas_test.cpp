/*
 * Draws rectangles on tiny in-memory bitmaps and reads single pixels back to fix the colour byte
 * order, the edge rules, the clipping and when the change callback runs. Colours are given with
 * red in the lowest byte, and tk::ToPixel turns them into opaque words with red above green and
 * blue. A canvas draws straight into the bitmap it was given, so the tests look at that bitmap
 * rather than at the canvas.
 */
#include <gtest/gtest.h>

#include "toolkit/core/bitmap.h"
#include "toolkit/core/canvas.h"

namespace {

constexpr std::uint32_t kRed = tk::ToPixel(0x0000FF);
constexpr std::uint32_t kBlue = tk::ToPixel(0xFF0000);
constexpr std::uint32_t kBlack = tk::ToPixel(tk::clBlack);

TEST(Colors, ConvertTheLowRedByteOrderToPixels) {
  EXPECT_EQ(tk::ToPixel(tk::clPurple), 0xFF800080u);
  EXPECT_EQ(tk::ToPixel(tk::clAqua), 0xFF00FFFFu);
  EXPECT_EQ(kRed, 0xFFFF0000u);
}

TEST(Canvas, RectangleOutlinesWithThePenAndFillsWithTheBrushExcludingRightAndBottom) {
  tk::TBitmap bitmap(6, 5);
  int changes = 0;
  tk::TCanvas canvas(bitmap, [&changes] { ++changes; });
  canvas.Pen.Color = 0x0000FF;
  canvas.Brush.Color = 0xFF0000;
  canvas.Rectangle(1, 1, 5, 4);
  // Right and bottom are excluded, so 1,1,5,4 covers columns 1 to 4 and rows 1 to 3. The outline
  // takes the border of that block and leaves columns 2 and 3 of row 2 for the brush. Black is
  // what the new bitmap held.
  const std::uint32_t expected[5][6] = {
      {kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}, {kBlack, kRed, kRed, kRed, kRed, kBlack},
      {kBlack, kRed, kBlue, kBlue, kRed, kBlack},       {kBlack, kRed, kRed, kRed, kRed, kBlack},
      {kBlack, kBlack, kBlack, kBlack, kBlack, kBlack},
  };
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(bitmap.Pixel(x, y), expected[y][x]) << x << "," << y;
  }
  EXPECT_EQ(changes, 1);
}

// A drawing that leaves every pixel as it was changes nothing to repaint; one changed pixel,
// even in the outline or in one row of many, does.
TEST(Canvas, OnlyADrawingThatChangesAPixelTellsItsOwner) {
  tk::TBitmap bitmap(6, 5);
  int changes = 0;
  tk::TCanvas canvas(bitmap, [&changes] { ++changes; });
  canvas.Pen.Color = 0xFF0000;
  canvas.Brush.Color = 0xFF0000;
  // The outline falls outside the bitmap on all sides, so only the brush reaches it and every
  // pixel turns blue.
  canvas.Rectangle(-5, -5, 5000, 5000);
  EXPECT_EQ(changes, 1);
  canvas.Rectangle(-5, -5, 5000, 5000);
  canvas.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(changes, 1) << "the same colour over the same pixels";
  canvas.Pen.Color = 0x0000FF;
  canvas.Rectangle(1, 1, 5, 4);  // a new outline, the same inside
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(bitmap.Pixel(1, 3), kRed);
  EXPECT_EQ(bitmap.Pixel(2, 2), kBlue);
  canvas.Pen.Color = 0xFF0000;
  // The pixels at 2,2 and 3,2 are already blue; the red ring around them is all that changes. The
  // pixel at 4,3, checked below, is the ring's bottom right corner.
  canvas.Rectangle(-5, -5, 5000, 5000);  // only the outline's pixels differ
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(bitmap.Pixel(4, 3), kBlue);
}

TEST(Canvas, RectangleBeyondTheBitmapIsClippedAndLeavesTheOutlineOutside) {
  tk::TBitmap bitmap(4, 3);
  tk::TCanvas canvas(bitmap, [] {});
  canvas.Pen.Color = 0x0000FF;
  canvas.Brush.Color = 0xFF0000;
  canvas.Rectangle(-5, -5, 5000, 5000);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap.Pixel(x, y), kBlue);
  }
}

TEST(Canvas, ExtremeCoordinatesNeitherOverflowNorTouchPixels) {
  tk::TBitmap bitmap(2, 2);
  tk::TCanvas canvas(bitmap, [] {});
  canvas.Brush.Color = 0xFF0000;
  // The corners come in reversed order and still cover the whole bitmap. The distance between them
  // does not fit in 32 bits, so a width computed in that type would overflow.
  canvas.Rectangle(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
  EXPECT_EQ(bitmap.Pixel(0, 0), kBlue);
  canvas.Brush.Color = 0x0000FF;
  canvas.Rectangle(3, 3, 3, 9);  // empty: nothing drawn
  EXPECT_EQ(bitmap.Pixel(1, 1), kBlue);
}

}  // namespace
