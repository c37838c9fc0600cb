#pragma once

#include <X11/Xlib.h>

#include <map>
#include <optional>

#include "move_detector.h"
#include "x_session.h"

// What the probe sees of the windows it follows: their moves, and the mouse button and key
// releases that may cause them, each with the moment the probe read it.
class MoveWatch {
 public:
  enum class Kind { Move, Release };
  struct Seen {
    Kind kind;
    Window window;  // the window that moved; 0 for a release
    Clock::time_point at;
  };

  explicit MoveWatch(XSession& x) : x_(x) {}

  // Follows `window` from where it is now.
  void Follow(Window window);

  std::optional<Seen> Next(Clock::time_point deadline);
  // The next move of `window`; anything else seen meanwhile is dropped.
  std::optional<Clock::time_point> NextMoveOf(Window window, Clock::time_point deadline);

 private:
  XSession& x_;
  std::map<Window, MoveDetector> followed_;
};
