#include <gtest/gtest.h>

#include "game_test.h"
#include "toolkit/core/drawn_controls.h"

namespace {

bool AllPurple(const tk::TBitmap& picture) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) != 0xFF800080u) return false;
    }
  }
  return true;
}

TEST_F(GameTest, FirstTickGivesThePlayAreaAPurpleBitmapOfItsSize) {
  Hit();
  EXPECT_EQ(form().Image1->Picture(), nullptr);
  const std::size_t repaints_before = backend.Invalidated().size();
  Tick();
  const tk::TBitmap* picture = form().Image1->Picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 690);
  EXPECT_EQ(picture->Height(), 544);
  // ASSERT rather than EXPECT, so that a wrong fill stops at its first pixel instead of reporting
  // up to 375,360 of them.
  for (int y = 0; y < picture->Height(); ++y) {
    for (int x = 0; x < picture->Width(); ++x) {
      ASSERT_EQ(picture->Pixel(x, y), 0xFF800080u) << x << "," << y;
    }
  }
  // The play area is repainted where it lies, from its own top-left corner off the window.
  ASSERT_GT(backend.Invalidated().size(), repaints_before);
  EXPECT_EQ(backend.Invalidated().back(), (tk::TRect{-32, 0, 690, 544}));
  // The second tick must paint on the same canvas and bitmap, not on new ones.
  tk::TCanvas* canvas = &form().Image1->Canvas();
  Tick();
  EXPECT_EQ(&form().Image1->Canvas(), canvas);
  EXPECT_EQ(form().Image1->Picture(), picture);
}

// A tick fills the whole play area whatever it showed, not just the first time: what was drawn
// on it since is painted over at the next tick, at every tick.
TEST_F(GameTest, EveryTickFillsThePlayAreaAgain) {
  Hit();
  Tick();
  tk::TCanvas& canvas = form().Image1->Canvas();
  for (int tick = 2; tick <= 4; ++tick) {
    SCOPED_TRACE(tick);
    canvas.Pen.Color = tk::clAqua;
    canvas.Brush.Color = tk::clAqua;
    canvas.Rectangle(10 * tick, 20, 10 * tick + 50, 80);
    ASSERT_FALSE(AllPurple(*form().Image1->Picture()));
    Tick();
    EXPECT_TRUE(AllPurple(*form().Image1->Picture()));
  }
}

TEST_F(GameTest, ClickingThePlayAreaChangesNothing) {
  Hit();
  const int left = form().Button1->Left();
  const int top = form().Button1->Top();
  const auto until = backend.UntilTick(*form().Timer1);
  // Inside the label's rectangle, then on the play area beside it, away from the target.
  const tk::TRect label = tk::DrawnRect(*form().Label1);
  backend.ClickAt(label.left + 1, label.top + 1);
  // Picks the side away from the target, which is 24 by 23: at left 300 it ends before 324, so 400
  // misses it, and from 301 on 100 does.
  const int x = left > 300 ? 100 : 400;
  const int y = top > 300 ? 100 : 400;
  backend.ClickAt(x, y);
  EXPECT_EQ(Box(), "1");
  EXPECT_EQ(scores, 1);
  EXPECT_EQ(form().Button1->Left(), left);
  EXPECT_EQ(form().Button1->Top(), top);
  EXPECT_EQ(backend.UntilTick(*form().Timer1), until);
  EXPECT_EQ(form().Image1->Picture(), nullptr);
  EXPECT_TRUE(backend.reports.empty());
}

}  // namespace
