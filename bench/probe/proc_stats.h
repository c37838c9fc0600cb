#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// What one thread has used so far: time on a CPU and how often it was switched out, by its
// own wish (it waited: each such switch is a wake-up later) or by the scheduler.
struct ThreadUsage {
  std::string name;
  std::uint64_t cpu_ns = 0;
  std::int64_t voluntary_switches = 0;
  std::int64_t involuntary_switches = 0;
};

// A process's threads by id.
using ProcessUsage = std::map<pid_t, ThreadUsage>;

struct Memory {
  std::int64_t peak_kib = 0;      // VmHWM: the most resident memory the process ever had
  std::int64_t resident_kib = 0;  // VmRSS: what it has now
};

// Reads /proc; throws std::runtime_error when the process is gone.
ProcessUsage SampleUsage(pid_t pid);
Memory SampleMemory(pid_t pid);

// What each thread used between two samples. A thread that started in between counts from
// zero; one that ended in between is missing from `later` and so from the result.
ProcessUsage UsageBetween(const ProcessUsage& earlier, const ProcessUsage& later);
ThreadUsage Total(const ProcessUsage& usage);
// Adds `more`, a UsageBetween() of a later stretch, into `sum` thread by thread.
void Accumulate(ProcessUsage& sum, const ProcessUsage& more);

// The number after "key:" in a /proc status text (units are not converted).
std::optional<std::int64_t> StatusField(std::string_view status, std::string_view key);
// The first field of a /proc schedstat text: nanoseconds spent on a CPU.
std::optional<std::uint64_t> ScheduledNanoseconds(std::string_view schedstat);
