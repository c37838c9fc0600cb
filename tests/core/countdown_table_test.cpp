#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logging_fixture.h"
#include "toolkit/core/countdown_table.h"

namespace {

TEST(CountdownTable, TickOfADroppedCountdownNeverReachesTheHandler) {
  LoggingFixture probe;
  int ticks = 0;
  probe.form->on_timer = [&ticks] { ++ticks; };
  tk::CountdownTable table;
  const tk::CountdownId old = table.AddTimer(*probe.form->Timer1);
  const tk::CountdownId current = table.AddTimer(*probe.form->Timer1);
  EXPECT_TRUE(table.Remove(old));
  table.Elapsed(old);  // a late expiry of the countdown just dropped
  EXPECT_EQ(ticks, 0);
  table.Elapsed(current);
  table.Elapsed(current);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(table.Remove(old));
}

TEST(CountdownTable, OneShotRunsOnceAfterTheBackendFreedItsTimer) {
  tk::CountdownTable table;
  std::vector<std::string> log;
  const tk::CountdownId id = table.AddOneShot([&log] { log.push_back("call"); });
  const auto ended = [&log, id](tk::CountdownId freed) {
    log.push_back(freed == id ? "freed" : "freed another");
  };
  table.Elapsed(id, ended);
  table.Elapsed(id, ended);  // a second expiry the platform had queued
  EXPECT_EQ(log, (std::vector<std::string>{"freed", "call"}));
  EXPECT_FALSE(table.Running(id));
  EXPECT_FALSE(table.Remove(id));
}

TEST(CountdownTable, PeriodicCountdownMayStopItselfAndAnotherFromItsTick) {
  tk::CountdownTable table;
  int first_ticks = 0;
  int second_ticks = 0;
  tk::CountdownId first = 0;
  tk::CountdownId second = 0;
  // The capture makes the tick large enough to live outside the std::function, so a tick run
  // from its destroyed entry shows under the sanitizers.
  const std::string padding(64, 'x');
  first = table.AddPeriodic([&, padding](tk::CountdownId id) {
    ++first_ticks;
    EXPECT_EQ(id, first);
    table.Remove(first);
    table.Remove(second);
    EXPECT_EQ(padding.size(), 64u);
  });
  second = table.AddPeriodic([&](tk::CountdownId) { ++second_ticks; });
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  table.Elapsed(first);
  table.Elapsed(second);
  table.Elapsed(first);
  EXPECT_EQ(first_ticks, 1);
  EXPECT_EQ(second_ticks, 0);
  EXPECT_TRUE(table.Ids().empty());
}

}  // namespace
