/*
 * Starts programs with posix_spawnp and keeps each pid in a fixed table of atomics from its spawn
 * until it is reaped, so that a signal handler can kill whatever still runs. Running() is the one
 * place that reaps a child: waiting, ending and destruction all go through it. It stores the exit
 * status and frees the table slot, so later calls answer without touching a pid the system may
 * have reused.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// The children still running, for the signal handler, which may only read plain memory.
constexpr std::size_t kMaxChildren = 16;
std::array<std::atomic<pid_t>, kMaxChildren> running_children{};

void Register(pid_t pid) {
  for (auto& slot : running_children) {
    // A failed exchange writes the slot's current pid into its first argument, so the expected
    // value has to be set afresh for each slot.
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return;
  }
  throw std::runtime_error("too many child processes");
}

void Unregister(pid_t pid) {
  for (auto& slot : running_children) {
    pid_t expected = pid;
    if (slot.compare_exchange_strong(expected, 0)) return;
  }
}

// Runs inside a signal handler, so it keeps to lock-free loads, kill and _exit, and runs no
// destructors. SIGINT, number 2, makes the probe exit with 130.
void EndChildrenAndExit(int signal_number) {
  for (auto& slot : running_children) {
    const pid_t pid = slot.load();
    if (pid > 0) kill(pid, SIGKILL);
  }
  _exit(128 + signal_number);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& log_path)
    : name_(argv.at(0)) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // The spawned program finds the end of its arguments by this null pointer.
  args.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log_path.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  // File actions run in the order they were added, so standard error joins the log only after
  // standard output has been opened on it.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  // Read before the spawn, so that times measured from it include the creation of the process.
  started_at_ = Clock::now();
  const int error = posix_spawnp(&pid_, args[0], &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (error != 0) throw std::runtime_error("cannot start " + name_);
  Register(pid_);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : name_(std::move(other.name_)),
      pid_(other.pid_),
      started_at_(other.started_at_),
      status_(other.status_) {
  // With -1 here the moved-from object's destructor finds nothing running and leaves the child
  // alone; the table entry holds only the pid, so it stays valid.
  other.pid_ = -1;
}

ChildProcess::~ChildProcess() { End(); }

bool ChildProcess::Running() {
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  // WNOHANG makes waitpid return 0 at once while the child is alive.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  // Death by signal is told as a shell does it: a child killed by SIGKILL, number 9, gets 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  Unregister(pid_);
  return false;
}

std::optional<int> ChildProcess::WaitForExit(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Running()) {
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status_;
}

void ChildProcess::End() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // Tests whether there is a status, not its value, so an exit with 0 also counts as ended.
  if (WaitForExit(std::chrono::seconds(1))) return;
  kill(pid_, SIGKILL);
  WaitForExit(std::chrono::seconds(5));
}

void RunToEnd(const std::vector<std::string>& argv, const std::string& log_path,
              Clock::duration timeout) {
  ChildProcess helper(argv, log_path);
  const auto status = helper.WaitForExit(timeout);
  if (!status) throw std::runtime_error(argv.at(0) + " did not finish in time");
  if (*status != 0)
    throw std::runtime_error(argv.at(0) + " failed with status " + std::to_string(*status));
}

void EndChildrenOnSignal() {
  struct sigaction action {};
  action.sa_handler = EndChildrenAndExit;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal_number, &action, nullptr);
}
