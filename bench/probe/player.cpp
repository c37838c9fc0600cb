#include "player.h"

#include <stdexcept>

namespace {

// How long the pointer rests on a button before it presses, as a hand's would: Qt answers the
// pointer's arrival in a window with round trips of its own, which belong to the arrival, not
// to the click.
constexpr const char* kRestBeforeClick = "0.05";  // seconds, in xdotool's "sleep"

std::vector<std::string> MoveAndClick(Window window, int x, int y) {
  return {"xdotool",         "mousemove",
          "--window",        std::to_string(window),
          std::to_string(x), std::to_string(y),
          "sleep",           kRestBeforeClick,
          "click",           "1"};
}

}  // namespace

void Player::Resize(Window window, int width, int height) const {
  RunToEnd({"xdotool", "windowsize", std::to_string(window), std::to_string(width),
            std::to_string(height)},
           log_, std::chrono::seconds(10));
}

ChildProcess Player::Click(Window window, int x, int y) const {
  return ChildProcess(MoveAndClick(window, x, y), log_);
}

ChildProcess Player::PressKey(const std::string& key) const {
  return ChildProcess({"xdotool", "key", key}, log_);
}

ChildProcess Player::TypeScores(Window box, int x, int y, const std::vector<std::string>& texts,
                                const std::string& leave_key) const {
  // One "key" command with a key name per character: xdotool's "type" would take every
  // argument after it as more text to type.
  std::vector<std::string> argv = MoveAndClick(box, x, y);
  argv.emplace_back("key");
  for (const std::string& text : texts) {
    argv.emplace_back("ctrl+a");
    for (const char digit : text) {
      if (digit < '0' || digit > '9')
        throw std::invalid_argument("only digits can be typed: " + text);
      argv.emplace_back(1, digit);  // a digit's key name is the digit
    }
  }
  argv.push_back(leave_key);
  return ChildProcess(argv, log_);
}
