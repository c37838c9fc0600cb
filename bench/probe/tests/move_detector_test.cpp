#include "move_detector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::milliseconds;

TEST(MoveDetector, TheTwoHalvesOfAJumpMakeOneMoveAndAStillConfigurationNone) {
  struct Step {
    int x, y, at_ms;
    bool starts_move;
  };
  const std::vector<Step> steps = {
      {512, 504, 0, false},    // configured where it already is
      {17, 504, 1000, true},   // Left changes: a move starts
      {17, 233, 1000, false},  // then Top, in the same instant
      {17, 233, 1050, false},  // configured again in place
      {90, 233, 1600, true},   // a jump whose Top happens to stay the same
      {90, 40, 1619, false},   // Top inside the quiet spell still belongs to it
      {90, 41, 1638, false},   // the spell runs from the last change, not from the move's start
      {5, 5, 1659, true},      // 20 ms after the last change: a new move
  };
  MoveDetector detector(512, 504, milliseconds(20));
  const Clock::time_point zero{};
  for (const Step& step : steps) {
    EXPECT_EQ(detector.Configure(step.x, step.y, zero + milliseconds(step.at_ms)), step.starts_move)
        << "at " << step.at_ms << " ms";
  }
}

TEST(MoveDetector, TheVeryFirstChangeIsAMoveWhenever) {
  MoveDetector detector(0, 0, milliseconds(20));
  EXPECT_TRUE(detector.Configure(1, 0, Clock::time_point{}));
}

}  // namespace
