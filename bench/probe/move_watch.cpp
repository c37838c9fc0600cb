/*
 * Reduces the session's event stream to button or key releases and the moves of followed windows,
 * with one detector for each window.
 */
#include "move_watch.h"

#include <stdexcept>

void MoveWatch::Follow(Window window) {
  const auto geometry = x_.GeometryOf(window);
  if (!geometry) throw std::runtime_error("a window to follow is gone");
  // Both halves of a jump are sent together; ticks and clicks come far further apart.
  followed_.insert_or_assign(window,
                             MoveDetector(geometry->x, geometry->y, std::chrono::milliseconds(20)));
  x_.WatchStructure(window);
}

// Configurations reported through a parent are skipped, so that one change is not taken twice.
std::optional<MoveWatch::Seen> MoveWatch::Next(Clock::time_point deadline) {
  while (auto stamped = x_.Next(deadline)) {
    const XEvent& e = stamped->event;
    if (x_.IsRelease(e)) return Seen{Kind::Release, 0, stamped->at};
    if (e.type != ConfigureNotify || e.xconfigure.event != e.xconfigure.window) continue;
    const auto followed = followed_.find(e.xconfigure.window);
    if (followed != followed_.end() &&
        followed->second.Configure(e.xconfigure.x, e.xconfigure.y, stamped->at)) {
      return Seen{Kind::Move, followed->first, stamped->at};
    }
  }
  return std::nullopt;
}

// Other windows' moves are dropped here, but still pass through their detectors, whose positions
// stay current.
std::optional<Clock::time_point> MoveWatch::NextMoveOf(Window window, Clock::time_point deadline) {
  while (auto seen = Next(deadline)) {
    if (seen->kind == Kind::Move && seen->window == window) return seen->at;
  }
  return std::nullopt;
}
