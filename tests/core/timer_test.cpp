/*
 * Drives one form timer through the headless backend's clock and checks when its countdown starts,
 * restarts and stops. A countdown needs an enabled timer with a nonzero interval; a real change to
 * either setting starts a full interval afresh, while setting the same value leaves it alone. The
 * layout supplies a disabled timer of 40 ms.
 */
#include <gtest/gtest.h>

#include "logging_fixture.h"
#include "toolkit/core/errors.h"

namespace {

struct TimerTest : testing::Test {
  LoggingFixture probe;
  tk::HeadlessBackend& backend = probe.backend;
  tk::TTimer& timer = *probe.form->Timer1;
  int ticks = 0;

  void SetUp() override {
    probe.form->on_timer = [this] { ++ticks; };
  }
};

TEST_F(TimerTest, DisabledFromTheLayoutHasNoCountdown) {
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(backend.RunningCountdowns(), 0u);
  backend.Advance(10'000);
  EXPECT_EQ(ticks, 0);
}

TEST_F(TimerTest, TicksEveryIntervalOnceEnabled) {
  timer.SetEnabled(true);
  backend.Advance(39);
  EXPECT_EQ(ticks, 0);
  backend.Advance(1);
  EXPECT_EQ(ticks, 1);
  // 140 ms in all: ticks at 40, 80 and 120, with 20 ms left over.
  backend.Advance(100);
  EXPECT_EQ(ticks, 3);
}

TEST_F(TimerTest, SettingTheSameValueKeepsTheCountdown) {
  timer.SetEnabled(true);
  backend.Advance(24);
  timer.SetEnabled(true);
  timer.SetInterval(40);
  // 24 of the 40 ms are used up; a restart would give 40 here.
  EXPECT_EQ(backend.UntilTick(timer), 16u);
}

TEST_F(TimerTest, ChangingEitherSettingRestartsAFullInterval) {
  timer.SetEnabled(true);
  backend.Advance(24);
  timer.SetInterval(50);
  EXPECT_EQ(backend.UntilTick(timer), 50u);
  // Uses 30 of the 50 ms, so without the restart below 20 would be left.
  backend.Advance(30);
  timer.SetEnabled(false);
  timer.SetEnabled(true);
  EXPECT_EQ(backend.UntilTick(timer), 50u);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(backend.RunningCountdowns(), 1u);
}

TEST_F(TimerTest, DisabledTimerOnlyStoresTheInterval) {
  timer.SetInterval(70);
  EXPECT_EQ(backend.RunningCountdowns(), 0u);
  timer.SetEnabled(true);
  EXPECT_EQ(backend.UntilTick(timer), 70u);
}

TEST_F(TimerTest, ZeroIntervalRunsNoCountdown) {
  timer.SetEnabled(true);
  timer.SetInterval(0);
  EXPECT_EQ(backend.RunningCountdowns(), 0u);
  backend.Advance(1000);
  EXPECT_EQ(ticks, 0);
}

TEST_F(TimerTest, HandlerThatRestartsItsOwnTimerGetsAFullInterval) {
  probe.form->on_timer = [this] {
    ++ticks;
    // Changes the interval from inside the tick: 40 becomes 120, and the new countdown must
    // replace the old one, not run beside it.
    timer.SetInterval(timer.Interval() == 40 ? 120 : 40);
  };
  timer.SetEnabled(true);
  backend.Advance(40);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(backend.UntilTick(timer), 120u);
  EXPECT_EQ(backend.RunningCountdowns(), 1u);
}

TEST_F(TimerTest, RefusedCountdownFailsAndLeavesTheTimerEnabledWithoutOne) {
  backend.RefuseTimers(true);
  try {
    timer.SetEnabled(true);
    FAIL() << "no failure";
  } catch (const tk::EOutOfResources& e) {
    EXPECT_STREQ(e.what(), "No timers available");
  }
  // The setting is stored even though starting the countdown threw.
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Countdown(), 0u);
  // Lifting the refusal starts nothing by itself.
  backend.RefuseTimers(false);
  backend.Advance(1000);
  EXPECT_EQ(ticks, 0);
  timer.SetInterval(30);  // the next change that succeeds starts it again
  backend.Advance(30);
  EXPECT_EQ(ticks, 1);
}

TEST(TimerLifetime, DestroyingTheApplicationStopsEveryCountdown) {
  tk::HeadlessBackend backend;
  const tk::Resources resources{{{"TLoggingForm", kLoggingLayout}}, {}};
  auto app = std::make_unique<tk::TApplication>(backend, resources);
  TLoggingForm* form = nullptr;
  app->CreateForm(form);
  form->Timer1->SetEnabled(true);
  EXPECT_EQ(backend.RunningCountdowns(), 1u);
  // The backend is declared first and outlives the application, so its count can still be read.
  app.reset();
  EXPECT_EQ(backend.RunningCountdowns(), 0u);
}

}  // namespace
