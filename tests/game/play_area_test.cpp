#include <gtest/gtest.h>

#include "game_test.h"

namespace {

TEST_F(GameTest, FirstTickGivesThePlayAreaAPurpleBitmapOfItsSize) {
  Hit();
  EXPECT_EQ(form().Image1->Picture(), nullptr);
  const int repaints_before = backend.ChangesSeen(*form().Image1, tk::Change::Picture);
  Tick();
  const tk::TBitmap* picture = form().Image1->Picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 690);
  EXPECT_EQ(picture->Height(), 544);
  for (int y = 0; y < picture->Height(); ++y) {
    for (int x = 0; x < picture->Width(); ++x) {
      ASSERT_EQ(picture->Pixel(x, y), 0xFF800080u) << x << "," << y;
    }
  }
  EXPECT_GT(backend.ChangesSeen(*form().Image1, tk::Change::Picture), repaints_before);
  tk::TCanvas* canvas = &form().Image1->Canvas();
  Tick();
  EXPECT_EQ(&form().Image1->Canvas(), canvas);
  EXPECT_EQ(form().Image1->Picture(), picture);
}

TEST_F(GameTest, ClickingThePlayAreaChangesNothing) {
  Hit();
  const int left = form().Button1->Left();
  const int top = form().Button1->Top();
  const auto until = backend.UntilTick(*form().Timer1);
  backend.Click(*form().Image1);
  backend.Click(*form().Label1);
  EXPECT_EQ(Box(), "1");
  EXPECT_EQ(scores, 1);
  EXPECT_EQ(form().Button1->Left(), left);
  EXPECT_EQ(form().Button1->Top(), top);
  EXPECT_EQ(backend.UntilTick(*form().Timer1), until);
  EXPECT_EQ(form().Image1->Picture(), nullptr);
  EXPECT_TRUE(backend.reports.empty());
}

}  // namespace
