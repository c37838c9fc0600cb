/*
 * Turns the text of Linux's /proc into CPU and switch figures per thread and memory figures per
 * process. SampleUsage walks the thread directories and parses each thread's files with the
 * helpers here, while SampleMemory reads the process-wide status. The counters are running totals,
 * so a caller takes two samples and subtracts them with UsageBetween, then may join stretches with
 * Accumulate or threads with Total.
 */
#include "proc_stats.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Skips blanks, reads a number and ignores what follows it, so " 5120 kB" gives 5120. Text that
// doesn't start with a number, or a number too large for T, gives nullopt.
template <class T>
std::optional<T> LeadingNumber(std::string_view text) {
  const auto start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (error != std::errc{}) return std::nullopt;
  return value;
}

std::string StatusName(std::string_view status) {
  const std::string_view key = "Name:";
  if (!status.starts_with(key)) return {};
  const auto line_end = status.find('\n');
  // Without a newline line_end is npos, and the length stays huge after the subtraction, so substr
  // takes the rest of the text.
  std::string_view name = status.substr(key.size(), line_end - key.size());
  // For a name that is empty or all blanks the search returns npos; std::min turns that into
  // removing the whole name, since removing more than its size is undefined.
  name.remove_prefix(std::min(name.find_first_not_of(" \t"), name.size()));
  return std::string(name);
}

// Adds the CPU time and switch counts of `more` into `into`.
void AddCounts(ThreadUsage& into, const ThreadUsage& more) {
  into.cpu_ns += more.cpu_ns;
  into.voluntary_switches += more.voluntary_switches;
  into.involuntary_switches += more.involuntary_switches;
}

}  // namespace

std::optional<std::int64_t> StatusField(std::string_view status, std::string_view key) {
  std::size_t line = 0;
  while (line < status.size()) {
    const auto end = std::min(status.find('\n', line), status.size());
    const std::string_view text = status.substr(line, end - line);
    // The colon must follow at once, so that a key doesn't match a longer name it begins: "Vm"
    // doesn't find "VmRSS:".
    if (text.starts_with(key) && text.size() > key.size() && text[key.size()] == ':') {
      return LeadingNumber<std::int64_t>(text.substr(key.size() + 1));
    }
    line = end + 1;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> ScheduledNanoseconds(std::string_view schedstat) {
  return LeadingNumber<std::uint64_t>(schedstat);
}

ProcessUsage SampleUsage(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  ProcessUsage usage;
  std::error_code error;
  // With an error code, a missing directory gives an empty loop instead of an exception, and the
  // check after the loop reports it.
  for (const auto& entry : std::filesystem::directory_iterator(tasks, error)) {
    const auto tid = LeadingNumber<pid_t>(entry.path().filename().string());
    if (!tid) continue;
    try {
      const std::string status = ReadWhole(entry.path() / "status");
      usage[*tid] = {
          .name = StatusName(status),
          .cpu_ns = ScheduledNanoseconds(ReadWhole(entry.path() / "schedstat")).value_or(0),
          .voluntary_switches = StatusField(status, "voluntary_ctxt_switches").value_or(0),
          .involuntary_switches = StatusField(status, "nonvoluntary_ctxt_switches").value_or(0)};
    } catch (const std::runtime_error&) {
      // The thread ended while it was being read.
    }
  }
  if (error || usage.empty())
    throw std::runtime_error("process " + std::to_string(pid) + " is gone");
  return usage;
}

Memory SampleMemory(pid_t pid) {
  const std::string status = ReadWhole("/proc/" + std::to_string(pid) + "/status");
  const auto peak = StatusField(status, "VmHWM");
  const auto resident = StatusField(status, "VmRSS");
  // A process that has exited but hasn't been waited for still has a status file, though without
  // the Vm lines.
  if (!peak || !resident)
    throw std::runtime_error("no memory figures for process " + std::to_string(pid));
  return {*peak, *resident};
}

ProcessUsage UsageBetween(const ProcessUsage& earlier, const ProcessUsage& later) {
  ProcessUsage between;
  for (const auto& [tid, now] : later) {
    const auto before = earlier.find(tid);
    if (before == earlier.end()) {
      between[tid] = now;
      continue;
    }
    between[tid] = {
        .name = now.name,
        .cpu_ns = now.cpu_ns - before->second.cpu_ns,
        .voluntary_switches = now.voluntary_switches - before->second.voluntary_switches,
        .involuntary_switches = now.involuntary_switches - before->second.involuntary_switches};
  }
  return between;
}

void Accumulate(ProcessUsage& sum, const ProcessUsage& more) {
  for (const auto& [tid, thread] : more) {
    // A thread not yet in the sum gets a zeroed entry here; the name is overwritten each time, so
    // the latest one stands.
    ThreadUsage& into = sum[tid];
    into.name = thread.name;
    AddCounts(into, thread);
  }
}

ThreadUsage Total(const ProcessUsage& usage) {
  ThreadUsage total{.name = "all threads"};
  for (const auto& [tid, thread] : usage) AddCounts(total, thread);
  return total;
}
