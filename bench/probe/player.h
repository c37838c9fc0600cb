#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "child_process.h"

// The player, played by xdotool: every action goes through the X server's test input, as a
// real pointer and keyboard would.
class Player {
 public:
  explicit Player(std::string log) : log_(std::move(log)) {}

  // Returns once the resize request is sent.
  void Resize(Window window, int width, int height) const;
  // Moves the pointer to (x, y) inside `window` and clicks there once it has rested a moment;
  // the click is under way when this returns.
  ChildProcess Click(Window window, int x, int y) const;
  // Presses and releases `key` (an xdotool key name) on whatever has the keyboard focus.
  ChildProcess PressKey(const std::string& key) const;
  // Clicks into the score box at (x, y), for each text, made of digits, selects all and types
  // it, and then presses `leave_key` (an xdotool key name).
  ChildProcess TypeScores(Window box, int x, int y, const std::vector<std::string>& texts,
                          const std::string& leave_key) const;

 private:
  std::string log_;
};
