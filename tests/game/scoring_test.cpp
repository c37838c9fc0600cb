/*
 * Plays the game on the headless backend and checks how hits, ticks and typed text change the box,
 * the target and the countdown. `scores` holds the value the box had when the target last moved; a
 * tick charges three points only if the box still shows it. Typing therefore spares the player one
 * charge, and some tests set `scores` by hand to undo that.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game_test.h"
#include "random_draw.h"

namespace {

// The 1234 ms before the first hit count for nothing, since the timer is still off. The second hit
// comes with 1000 ms left and must bring back the full 3000.
TEST_F(GameTest, HitScoresMovesTheTargetAndStartsAFullInterval) {
  backend.Advance(1234);
  Hit();
  EXPECT_EQ(Box(), "1");
  EXPECT_EQ(scores, 1);
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_EQ(backend.UntilTick(*form().Timer1), 3000u);
  // The handler sets Left, then Top; the native window moves once, after it returns.
  EXPECT_EQ(backend.NativeMoves(*form().Button1), 1);
  EXPECT_EQ(backend.NativeBounds(*form().Button1),
            (tk::TRect{form().Button1->Left(), form().Button1->Top(), 24, 23}));
  backend.Advance(2000);
  Hit();
  EXPECT_EQ(Box(), "2");
  EXPECT_EQ(backend.UntilTick(*form().Timer1), 3000u);
}

// Typing 0, a multiple of ten, also shortens the interval to 2600 ms, as the rules in
// ReferenceGame put it. Ticks fall at 2600 and 5200, so each advance of 3000 still holds exactly
// one.
TEST_F(GameTest, WholeIntervalWithoutAHitCostsThreePoints) {
  Hit();
  Type("0");
  scores = 0;  // as if the box had read 0 when the target last moved
  backend.Advance(3000);
  EXPECT_EQ(Box(), "-3");
  EXPECT_EQ(scores, -3);
  backend.Advance(3000);
  EXPECT_EQ(Box(), "-6");
}

TEST_F(GameTest, TypingBetweenTicksChargesNothingOnceThenTheNextTickCharges) {
  Hit();
  Type("7");
  Tick();
  EXPECT_EQ(Box(), "7");
  EXPECT_EQ(scores, 7);
  Tick();
  EXPECT_EQ(Box(), "4");
  EXPECT_EQ(scores, 4);
}

// The last two are hexadecimal: $2A is 42, and -0x10 is -16, which a hit raises to -15.
TEST_F(GameTest, ReadsBlanksAndPrefixesBeforeScoring) {
  for (const auto& [text, after_hit] :
       {std::pair{" 42", "43"}, std::pair{"$2A", "43"}, std::pair{"-0x10", "-15"}}) {
    Type(text);
    Hit();
    EXPECT_EQ(Box(), after_hit) << text;
  }
}

// A leading blank is accepted but the trailing one in "42 " is not. Typing gives the first report
// and the hit the second; the hit must stop before it moves the target or touches the countdown.
TEST_F(GameTest, UnreadableScoreReportsAndChangesNothing) {
  for (const std::string text : {"42 ", "abc"}) {
    backend.reports.clear();
    Type(text);  // the change handler already reports it
    ASSERT_EQ(backend.reports.size(), 1u);
    const int left = form().Button1->Left();
    const std::int32_t scores_before = scores;
    const auto countdown = form().Timer1->Countdown();
    Hit();
    ASSERT_EQ(backend.reports.size(), 2u);
    EXPECT_EQ(LastReportMessage(), "\"" + text + "\" is an invalid integer.");
    EXPECT_EQ(backend.reports.back().title, "aimclick");
    EXPECT_EQ(Box(), text);
    EXPECT_EQ(form().Button1->Left(), left);
    EXPECT_EQ(scores, scores_before);
    EXPECT_EQ(form().Timer1->Countdown(), countdown);
    EXPECT_EQ(form().Image1->Picture(), nullptr);
  }
}

TEST_F(GameTest, UnreadableScoreOnATickLeavesEverythingAndTheGameGoesOn) {
  Hit();
  Type("x");
  const int left = form().Button1->Left();
  Tick();
  EXPECT_EQ(LastReportMessage(), "\"x\" is an invalid integer.");
  EXPECT_EQ(form().Button1->Left(), left);
  EXPECT_EQ(form().Image1->Picture(), nullptr);
  EXPECT_EQ(scores, 1);
  Type("5");
  Tick();
  EXPECT_EQ(Box(), "5");  // typed since the target last moved: no charge
  EXPECT_EQ(backend.ExitStatus(), std::nullopt);
}

// Adding 1 to the highest value gives the lowest. On the tick, -2147483647 - 3 is -2147483650,
// which wraps by 2^32 to 2147483646; `scores` is set first, or the typed value would escape the
// charge.
TEST_F(GameTest, ScoreWrapsAtTheThirtyTwoBitLimits) {
  Type("2147483647");
  Hit();
  EXPECT_EQ(Box(), "-2147483648");
  EXPECT_EQ(scores, INT32_MIN);
  Type("-2147483647");
  scores = -2147483647;
  Tick();
  EXPECT_EQ(Box(), "2147483646");
}

// The hit comes first because it starts the timer and takes the target off its starting place,
// which lies outside these bounds.
TEST_F(GameTest, TargetStaysWithinThePlayArea) {
  for (int i = 0; i < 2000; ++i) {
    if (i % 2 == 0) {
      Hit();
    } else {
      Tick();
    }
    ASSERT_GE(form().Button1->Left(), 0);
    ASSERT_LE(form().Button1->Left(), 499);
    ASSERT_GE(form().Button1->Top(), 0);
    ASSERT_LE(form().Button1->Top(), 499);
    ASSERT_EQ(form().Button1->Width(), 24);
    ASSERT_EQ(form().Button1->Height(), 23);
  }
}

// The two known outputs scale to 407 and 67. With 100,000 draws for 500 values, about 200 fall on
// each, so 500 distinct values with 499 the highest mean that 0 to 499 all occur.
TEST(RandomDraw, ScalesTheGeneratorsOutputWithoutBias) {
  // floor(g * n / 2^32): the first outputs of MT19937 seeded with 5489 are known.
  SeedRandom(5489);
  EXPECT_EQ(RandomBelow(500), static_cast<std::uint32_t>((3499211612ull * 500) >> 32));
  EXPECT_EQ(RandomBelow(500), static_cast<std::uint32_t>((581869302ull * 500) >> 32));
  SeedRandom(1);
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 100'000; ++i) seen.insert(RandomBelow(500));
  EXPECT_EQ(seen.size(), 500u);
  EXPECT_EQ(*seen.rbegin(), 499u);
}

}  // namespace
