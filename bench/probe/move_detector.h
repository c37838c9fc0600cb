#pragma once

#include "probe_clock.h"

// Turns the configure events of the target's window into moves. A jump sets Left and then
// Top, which reaches the server as two configurations; so a change of position starts a move
// only after a quiet spell, and changes within it belong to the move already started.
class MoveDetector {
 public:
  MoveDetector(int x, int y, Clock::duration quiet);

  // Whether the window's configuration to (x, y) at `at` starts a new move.
  bool Configure(int x, int y, Clock::time_point at);

 private:
  int x_;
  int y_;
  Clock::duration quiet_;
  Clock::time_point last_change_{};
  bool moved_ = false;
};
