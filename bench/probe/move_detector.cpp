/*
 * Groups position changes into moves by the time since the last change.
 */
#include "move_detector.h"

MoveDetector::MoveDetector(int x, int y, Clock::duration quiet) : x_(x), y_(y), quiet_(quiet) {}

bool MoveDetector::Configure(int x, int y, Clock::time_point at) {
  if (x == x_ && y == y_) return false;
  x_ = x;
  y_ = y;
  // Each change renews the spell: with 20 ms of quiet, changes at 0, 15 and 30 ms are one move.
  const bool starts = !moved_ || at - last_change_ >= quiet_;
  moved_ = true;
  last_change_ = at;
  return starts;
}
