#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "x_session.h"

// A program started on the probe's display, with its main window.
struct Launched {
  ChildProcess process;
  Window window = 0;
  // From just before the process was created to the moment the last unpainted pixel of its
  // window was reported painted.
  Clock::duration to_first_frame{};
  // From the same start to the moment the window was seen to carry an icon; nothing while it
  // carries none. When the icon came before the probe could watch the window, it is the
  // moment the probe found it there, so never earlier than the truth.
  std::optional<Clock::duration> to_icon{};
  // CPU time by then: the program's own, and the X server's since just before the start.
  std::uint64_t cpu_to_first_frame_ns = 0;
  std::uint64_t server_cpu_to_first_frame_ns = 0;
};

// Starts a program and waits, at most `timeout`, until its first top-level window is mapped
// and every visible pixel of it has been painted. Throws when that does not happen, or when
// the window turns out not to be the program's.
Launched LaunchAndAwaitFirstFrame(XSession& x, const std::vector<std::string>& argv,
                                  const std::string& log, Clock::duration timeout);

void SleepUntil(Clock::time_point until);

// Reads the display's events until `until`, noting when the launched window gets its icon,
// for programs that give it one after their first frame.
void FollowIcon(XSession& x, Launched& launched, Clock::time_point until);

// Waits, at most `timeout`, until the process has used less than a millisecond of CPU over
// `quiet`; false when it never did. Between looks it waits with `wait_until`, which by
// default sleeps; a probe that follows X events passes one that keeps reading them, so that
// no event waits unread and is stamped late.
bool AwaitQuiet(pid_t pid, Clock::duration quiet, Clock::duration timeout,
                const std::function<void(Clock::time_point)>& wait_until = SleepUntil);

// Waits, at most `timeout`, until a top-level window has the given size.
void AwaitSize(XSession& x, Window window, int width, int height, Clock::duration timeout);

// Ends the program and waits until the server has destroyed its window.
void Close(XSession& x, Launched& launched);
