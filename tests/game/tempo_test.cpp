/*
 * Pins down how the score drives the timer's interval, called the ladder here. A score that lands
 * on a multiple of ten shortens the interval by 400 ms, whether it came from a hit, a miss or
 * typing, and the label follows. The tests compare the stored interval with the time left until
 * the next tick, since the interval can change while no countdown runs.
 */
#include <gtest/gtest.h>

#include "game_test.h"

namespace {

TEST_F(GameTest, StartButtonStartsTheClockAndShowsTheIntervalWithAFinalSpace) {
  backend.Click(*form().Button2);
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_EQ(Label(), "Интервал: 3000 мс ");
  EXPECT_EQ(backend.UntilTick(*form().Timer1), 3000u);
}

TEST_F(GameTest, SevenRungsFromTheStartValue) {
  std::vector<std::uint32_t> rungs;
  for (int i = 1; i <= 7; ++i) {
    Type(std::to_string(i * 10));
    rungs.push_back(Interval());
  }
  // Six steps of 400 lead from 3000 down to 600, and the seventh returns to 3000 instead of going
  // to 200.
  EXPECT_EQ(rungs, (std::vector<std::uint32_t>{2600, 2200, 1800, 1400, 1000, 600, 3000}));
  EXPECT_EQ(Label(), "Интервал: 3000 мс");
}

TEST_F(GameTest, TenHitsFromZeroStepOnceWithoutAFinalSpace) {
  for (int i = 0; i < 10; ++i) Hit();
  EXPECT_EQ(Box(), "10");
  EXPECT_EQ(Interval(), 2600u);
  EXPECT_EQ(Label(), "Интервал: 2600 мс");
  EXPECT_EQ(backend.UntilTick(*form().Timer1), 2600u);
}

TEST_F(GameTest, MissesLandingOnMultiplesOfTenStep) {
  for (const auto& [from, to] : {std::pair{"13", "10"}, std::pair{"3", "0"}}) {
    Hit();
    Type(from);
    // The tick counts down from this variable, so it is set to match the typed text: 13 - 3 = 10,
    // then 3 - 3 = 0.
    scores = std::stoi(from);
    const std::uint32_t before = Interval();
    Tick();
    EXPECT_EQ(Box(), to);
    EXPECT_EQ(Interval(), before - 400);
    EXPECT_EQ(backend.UntilTick(*form().Timer1), before - 400)
        << "the countdown restarted with the new interval";
  }
}

TEST_F(GameTest, StartPressedWhileRunningKeepsTheCountdown) {
  Hit();
  backend.Advance(1000);
  backend.Click(*form().Button2);
  // 3000 less the 1000 already elapsed; a restarted countdown would give 3000.
  EXPECT_EQ(backend.UntilTick(*form().Timer1), 2000u);
  EXPECT_EQ(Label(), "Интервал: 3000 мс ");
}

TEST_F(GameTest, TypingWhileStoppedStoresTheIntervalForTheStart) {
  Type("2");
  EXPECT_EQ(Interval(), 3000u);
  EXPECT_EQ(Label(), "Интервал: ");
  Type("20");
  EXPECT_EQ(Interval(), 2600u);
  EXPECT_EQ(Label(), "Интервал: 2600 мс");
  EXPECT_EQ(backend.RunningCountdowns(), 0u);
  backend.Click(*form().Button2);
  EXPECT_EQ(backend.UntilTick(*form().Timer1), 2600u);
}

TEST_F(GameTest, OnlyMultiplesOfTenStep) {
  // Includes both ends of the 32-bit range, and $2A, which is hexadecimal for 42.
  for (const std::string text : {"7", "-13", "-2147483648", "2147483647", "$2A"}) {
    Type(text);
    EXPECT_EQ(Interval(), 3000u) << text;
    EXPECT_EQ(Label(), "Интервал: ") << text;
  }
  // Five steps go from 3000 to 1000, short of the return to 3000, so subtracting 400 holds for
  // each text.
  for (const std::string text : {"0", "-10", "-20", "$A", "%1010"}) {
    const std::uint32_t before = Interval();
    Type(text);
    EXPECT_EQ(Interval(), before - 400) << text;
  }
}

TEST_F(GameTest, EmptyBoxOrLoneMinusReportsAtOnceAndKeepsIntervalAndLabel) {
  // Moves the interval off 3000 first, so that a reset to the start value would show up below.
  Type("20");
  for (const std::string text : {"", "-"}) {
    Type(text);
    EXPECT_EQ(LastReportMessage(), "\"" + text + "\" is an invalid integer.");
    EXPECT_EQ(Interval(), 2600u);
    EXPECT_EQ(Label(), "Интервал: 2600 мс");
  }
}

TEST_F(GameTest, RefusedTimerIsReportedAndTheTimerCountsAsEnabled) {
  backend.RefuseTimers(true);
  backend.Click(*form().Button2);
  EXPECT_EQ(LastReportMessage(), "No timers available.");
  EXPECT_TRUE(form().Timer1->Enabled());
  EXPECT_EQ(form().Timer1->Countdown(), 0u);
  EXPECT_EQ(Label(), "Интервал: ");  // the click ended at the failure
  // The hit scored and moved before its timer restart failed.
  Hit();
  EXPECT_EQ(Box(), "1");
  EXPECT_EQ(scores, 1);
  EXPECT_EQ(backend.reports.size(), 2u);
  // Once timers are available again, the next ladder step starts the countdown.
  backend.RefuseTimers(false);
  Type("10");
  EXPECT_EQ(backend.UntilTick(*form().Timer1), 2600u);
}

}  // namespace
