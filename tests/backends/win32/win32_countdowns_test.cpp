// The Win32 backend's countdowns under a real message loop. No assertion here is about time:
// each waits, within a generous guard, for the events it needs, and checks counts and order.
#include "toolkit/backends/win32/win32_countdowns.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "win32_test_support.h"

namespace tk {
namespace {

// Dispatches this thread's messages until `done` holds; false when the guard ran out first.
bool PumpUntil(const std::function<bool()>& done) {
  constexpr ULONGLONG kGuardMs = 20'000;
  const ULONGLONG give_up = GetTickCount64() + kGuardMs;
  while (!done()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= give_up) return false;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(give_up - now), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    MSG message;
    while (!done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

// Keeps the GUI thread away from its queue long enough for countdowns of a few milliseconds
// to fall due, and checks that an expiry is waiting there.
void LetExpiriesQueueUp() {
  Sleep(200);
  // A timer's expiry shows as QS_TIMER, one posted by a thread as QS_POSTMESSAGE.
  ASSERT_TRUE(HIWORD(GetQueueStatus(QS_TIMER | QS_POSTMESSAGE)) & (QS_TIMER | QS_POSTMESSAGE))
      << "no expiry was queued: the test proves nothing";
}

// A periodic countdown that only counts, to measure "a while" in ticks instead of time.
struct Reference {
  explicit Reference(Win32Countdowns& countdowns, std::uint32_t interval_ms = 5) {
    countdowns.StartPeriodic(interval_ms, [this](CountdownId) { ++ticks; });
  }
  int ticks = 0;
};

TEST(Win32Countdowns, PeriodicTicksKeepComingWithTheirId) {
  Win32Countdowns countdowns;
  std::vector<CountdownId> seen;
  const CountdownId id =
      countdowns.StartPeriodic(5, [&](CountdownId tick) { seen.push_back(tick); });
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(PumpUntil([&] { return seen.size() >= 5; }));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), id), static_cast<std::ptrdiff_t>(seen.size()));
}

TEST(Win32Countdowns, OneShotRunsOnceAfterItsDelay) {
  Win32Countdowns countdowns;
  Reference reference(countdowns, 5);
  int calls = 0;
  int reference_ticks_before = -1;
  ASSERT_NE(countdowns.StartOneShot(200,
                                    [&] {
                                      ++calls;
                                      reference_ticks_before = reference.ticks;
                                    }),
            0u);
  ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
  ASSERT_TRUE(PumpUntil([&] { return reference.ticks >= reference_ticks_before + 20; }));
  EXPECT_EQ(calls, 1);
  // Forty 5 ms periods fit in its delay; a one-shot that ran at once would see hardly any.
  EXPECT_GE(reference_ticks_before, 5);
}

TEST(Win32Countdowns, StopDropsExpiriesAlreadyQueued) {
  Win32Countdowns countdowns;
  int periodic_calls = 0;
  int one_shot_calls = 0;
  const CountdownId periodic = countdowns.StartPeriodic(1, [&](CountdownId) { ++periodic_calls; });
  const CountdownId one_shot = countdowns.StartOneShot(1, [&] { ++one_shot_calls; });
  LetExpiriesQueueUp();
  countdowns.Stop(periodic);
  countdowns.Stop(one_shot);
  Reference reference(countdowns);
  ASSERT_TRUE(PumpUntil([&] { return reference.ticks >= 10; }));
  EXPECT_EQ(periodic_calls, 0);
  EXPECT_EQ(one_shot_calls, 0);
}

TEST(Win32Countdowns, APeriodicCountdownStoppedInItsOwnCallbackNeverRunsAgain) {
  Win32Countdowns countdowns;
  int calls = 0;
  CountdownId id = 0;
  id = countdowns.StartPeriodic(1, [&](CountdownId) {
    ++calls;
    countdowns.Stop(id);
  });
  LetExpiriesQueueUp();
  Reference reference(countdowns);
  ASSERT_TRUE(PumpUntil([&] { return reference.ticks >= 10; }));
  EXPECT_EQ(calls, 1);
}

TEST(Win32Countdowns, ACallbackStopsAnotherWhoseExpiryIsQueuedBehindIt) {
  Win32Countdowns countdowns;
  std::vector<int> ran;
  CountdownId ids[2] = {};
  for (int n = 0; n < 2; ++n) {
    ids[n] = countdowns.StartOneShot(1, [&, n] {
      ran.push_back(n);
      countdowns.Stop(ids[1 - n]);
    });
  }
  LetExpiriesQueueUp();
  Reference reference(countdowns);
  ASSERT_TRUE(PumpUntil([&] { return reference.ticks >= 10; }));
  EXPECT_EQ(ran.size(), 1u);
}

// A restart is a Stop and a Start with the new interval, as the timer component does it.
struct RestartCase {
  const char* name;
  std::uint32_t from_ms;
  std::uint32_t to_ms;
  bool new_one_ticks;  // before the 20 ms reference has ticked ten times
};

class Restart : public testing::TestWithParam<RestartCase> {};

TEST_P(Restart, TheNewIntervalAppliesAndTheOldExpiriesAreDropped) {
  const RestartCase& c = GetParam();
  Win32Countdowns countdowns;
  std::vector<CountdownId> seen;
  const auto record = [&](CountdownId id) { seen.push_back(id); };
  const CountdownId old_id = countdowns.StartPeriodic(c.from_ms, record);
  if (c.from_ms < 100) LetExpiriesQueueUp();
  countdowns.Stop(old_id);
  const CountdownId new_id = countdowns.StartPeriodic(c.to_ms, record);
  ASSERT_NE(new_id, old_id);
  Reference reference(countdowns, 20);
  ASSERT_TRUE(PumpUntil([&] { return reference.ticks >= 10; }));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), old_id), 0);
  if (c.new_one_ticks) {
    EXPECT_GE(std::count(seen.begin(), seen.end(), new_id), 3);
  } else {
    EXPECT_EQ(seen.size(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Win32Countdowns, Restart,
                         testing::Values(RestartCase{"ShortToLong", 1, 600'000, false},
                                         RestartCase{"LongToShort", 600'000, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Win32Countdowns, ABusyGuiThreadGetsOneLateTickNotABurst) {
  Win32Countdowns countdowns;
  int ticks = 0;
  countdowns.StartPeriodic(2, [&](CountdownId) { ++ticks; });
  LetExpiriesQueueUp();  // about a hundred periods
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_GE(ticks, 1);
  EXPECT_LE(ticks, 3);
}

TEST(Win32Countdowns, ExpiriesQueuedWhenTheCountdownsAreDestroyedNeverRun) {
  int calls = 0;
  {
    Win32Countdowns doomed;
    doomed.StartPeriodic(1, [&](CountdownId) { ++calls; });
    doomed.StartOneShot(1, [&] { ++calls; });
    LetExpiriesQueueUp();
  }
  Win32Countdowns countdowns;
  Reference reference(countdowns);
  ASSERT_TRUE(PumpUntil([&] { return reference.ticks >= 10; }));
  EXPECT_EQ(calls, 0);
}

// A thread timer's callback (a named function: a lambda cannot take the system's calling
// convention, stdcall on 32-bit Windows): cancels the open box.
void CALLBACK CancelOpenMessageBox(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND box = OpenMessageBox()) EndDialog(box, IDCANCEL);
}

// The game's error report: a tick's handler opens a modal box, and the same timer's ticks must
// go on inside the box's own message loop. A one-shot started from a tick closes the box; a
// thread timer closes it as well if the ticks never come, so that the test fails, not hangs.
TEST(Win32Countdowns, TicksGoOnInsideAMessageBoxOpenedByATick) {
  Win32Countdowns countdowns;
  constexpr int kTicksInBox = 5;
  int ticks_in_box = 0;
  bool in_box = false;
  int answer = 0;
  const auto close_box = [] {
    if (HWND box = OpenMessageBox()) EndDialog(box, IDOK);
  };
  countdowns.StartPeriodic(10, [&](CountdownId) {
    if (answer != 0) return;
    if (!in_box) {
      in_box = true;
      answer = MessageBoxW(nullptr, L"Ticks go on while this box is open.",
                           L"win32_countdowns_tests", MB_OK | MB_ICONERROR);
      in_box = false;
    } else if (ticks_in_box < kTicksInBox && ++ticks_in_box == kTicksInBox) {
      countdowns.StartOneShot(1, close_box);
    }
  });
  const UINT_PTR watchdog = SetTimer(nullptr, 0, 15'000, &CancelOpenMessageBox);
  ASSERT_TRUE(PumpUntil([&] { return answer != 0; }));
  KillTimer(nullptr, watchdog);
  EXPECT_EQ(answer, IDOK) << "the ticks stopped while the box was open";
  EXPECT_EQ(ticks_in_box, kTicksInBox);
}

}  // namespace
}  // namespace tk
