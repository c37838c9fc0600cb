#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "probe_clock.h"

// A program the probe started, looked up on PATH and given the probe's environment, with its
// output appended to a log. It is ended when the object goes, and also when the probe is
// interrupted (see EndChildrenOnSignal).
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::string& log_path);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The moment just before the process was created.
  Clock::time_point StartedAt() const { return started_at_; }
  bool Running();

  // The exit status once the process has ended by itself, within `timeout`.
  std::optional<int> WaitForExit(Clock::duration timeout);
  // Asks the process to end (SIGTERM) and kills it if it has not within a second.
  void End();

 private:
  std::string name_;
  pid_t pid_ = -1;
  Clock::time_point started_at_;
  std::optional<int> status_;
};

// Runs a helper program to its end, at most `timeout`; throws when it fails or hangs.
void RunToEnd(const std::vector<std::string>& argv, const std::string& log_path,
              Clock::duration timeout);

// On SIGINT, SIGTERM or SIGHUP the probe ends every child still running, then itself.
void EndChildrenOnSignal();
