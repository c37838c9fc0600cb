/*
 * Checks the usage readings from the inside out: first the parsing of kernel text, then the
 * arithmetic on usages keyed by thread id, and last a sample of the running test process itself.
 * The first two work on fixed literals, so they expect exact numbers. The live sample can only be
 * held to lower bounds, which the test secures beforehand by burning CPU and then sleeping.
 */
#include "proc_stats.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <stdexcept>
#include <thread>

namespace {

// Holds the awkward cases side by side: values padded with a tab and spaces, units after the
// number, a key that ends in another key's name, and a value that is text.
constexpr std::string_view kStatus =
    "Name:\tQXcbEventQueue\n"
    "State:\tS (sleeping)\n"
    "VmHWM:\t   52344 kB\n"
    "VmRSS:\t   51012 kB\n"
    "voluntary_ctxt_switches:\t118\n"
    "nonvoluntary_ctxt_switches:\t7\n";

TEST(StatusField, ReadsTheNumberOfExactlyTheKeyNamed) {
  EXPECT_EQ(StatusField(kStatus, "VmHWM"), 52344);
  EXPECT_EQ(StatusField(kStatus, "VmRSS"), 51012);
  EXPECT_EQ(StatusField(kStatus, "voluntary_ctxt_switches"), 118);  // not the "non" line
  EXPECT_EQ(StatusField(kStatus, "nonvoluntary_ctxt_switches"), 7);
  EXPECT_EQ(StatusField(kStatus, "Vm"), std::nullopt);  // a prefix of a key is no key
  EXPECT_EQ(StatusField(kStatus, "VmSwap"), std::nullopt);
  EXPECT_EQ(StatusField(kStatus, "State"), std::nullopt);  // no number there
  // The key is there but the text ends before a value: the answer is nothing, not 0.
  EXPECT_EQ(StatusField("VmHWM:", "VmHWM"), std::nullopt);
}

TEST(ScheduledNanoseconds, IsTheFirstField) {
  EXPECT_EQ(ScheduledNanoseconds("188415221 49690 5\n"), 188415221u);
  EXPECT_EQ(ScheduledNanoseconds(""), std::nullopt);
}

TEST(UsageBetween, SubtractsByThreadCountsNewThreadsFromZeroAndDropsEndedOnes) {
  // Thread 100 is in both samples, 101 only in the earlier one and 102 only in the later one. So
  // 101 must vanish, and 102 must count in full, as if it had started from zero.
  const ProcessUsage earlier = {{100, {"aimclick", 5'000'000, 10, 1}},
                                {101, {"QXcbEventQueue", 1'000'000, 4, 0}}};
  const ProcessUsage later = {{100, {"aimclick", 7'500'000, 16, 2}},
                              {102, {"QDBusConnection", 300, 2, 0}}};
  const ProcessUsage between = UsageBetween(earlier, later);
  ASSERT_EQ(between.size(), 2u);
  // 7'500'000 - 5'000'000 ns; the switches below are 16 - 10 and 2 - 1.
  EXPECT_EQ(between.at(100).cpu_ns, 2'500'000u);
  EXPECT_EQ(between.at(100).voluntary_switches, 6);
  EXPECT_EQ(between.at(100).involuntary_switches, 1);
  EXPECT_EQ(between.at(102).cpu_ns, 300u);
  EXPECT_EQ(between.at(102).voluntary_switches, 2);
  // Sums over the threads left in the difference: 2'500'000 + 300 ns, 6 + 2 voluntary switches and
  // 1 + 0 involuntary ones.
  const ThreadUsage total = Total(between);
  EXPECT_EQ(total.cpu_ns, 2'500'300u);
  EXPECT_EQ(total.voluntary_switches, 8);
  EXPECT_EQ(total.involuntary_switches, 1);
}

TEST(Accumulate, AddsStretchesThreadByThreadAndKeepsThreadsSeenInOnlyOne) {
  ProcessUsage sum;
  // The sum starts out empty, so this call has to create its entries; the next adds to 100,
  // creates 102 and must leave 101 untouched.
  Accumulate(sum, {{100, {"aimclick", 2'000'000, 6, 1}}, {101, {"QXcbEventQueue", 500, 3, 0}}});
  Accumulate(sum, {{100, {"aimclick", 1'000'000, 4, 0}}, {102, {"QDBusConnection", 300, 2, 1}}});
  ASSERT_EQ(sum.size(), 3u);
  EXPECT_EQ(sum.at(100).name, "aimclick");
  EXPECT_EQ(sum.at(100).cpu_ns, 3'000'000u);
  EXPECT_EQ(sum.at(100).voluntary_switches, 10);
  EXPECT_EQ(sum.at(100).involuntary_switches, 1);
  EXPECT_EQ(sum.at(101).cpu_ns, 500u);
  EXPECT_EQ(sum.at(102).involuntary_switches, 1);
}

TEST(Sampling, ReadsALiveProcessAndRefusesOneThatIsGone) {
  // Work for at least 10 ms of CPU, then sleep: the kernel books a thread's CPU time when it
  // is switched out, as the probe's subjects are whenever they wait.
  const auto thread_cpu_ns = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
  };
  // 10 ms in nanoseconds, on this thread's own CPU clock: time spent preempted does not count, so
  // a busy machine cannot shorten the work.
  const auto busy_until = thread_cpu_ns() + 10'000'000;
  while (thread_cpu_ns() < busy_until) {
  }
  // Sleeping gives up the CPU by choice, which also provides the one voluntary switch expected
  // below.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));

  const ProcessUsage usage = SampleUsage(getpid());
  // On Linux the main thread's id equals the process id, so this entry is the thread that did the
  // work above.
  ASSERT_TRUE(usage.contains(getpid()));
  EXPECT_FALSE(usage.at(getpid()).name.empty());
  EXPECT_GE(usage.at(getpid()).cpu_ns, 10'000'000u);
  EXPECT_GE(usage.at(getpid()).voluntary_switches, 1);
  const Memory memory = SampleMemory(getpid());
  EXPECT_GT(memory.resident_kib, 0);
  EXPECT_GE(memory.peak_kib, memory.resident_kib);

  const pid_t no_such_process = INT_MAX;  // above any pid_max the kernel allows
  EXPECT_THROW(SampleUsage(no_such_process), std::runtime_error);
  EXPECT_THROW(SampleMemory(no_such_process), std::runtime_error);
}

}  // namespace
