#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "support/reference_score_reader.h"

// The game's rules put as plainly as possible, with a clock of their own, for the soak test
// to hold the real game against after every step. It shares no code with the game: the score
// is read by the reference reader, the timer is one due time, and the target's places come
// from a second generator seeded like the game's.
class ReferenceGame {
 public:
  // `think_ms(n)`: how long the user takes to answer the n-th error report (from 1).
  ReferenceGame(std::uint32_t seed, std::function<std::uint64_t(std::uint64_t)> think_ms)
      : generator_(seed), think_ms_(std::move(think_ms)) {}

  std::string box = "0";
  std::int32_t scores = 0;
  std::uint32_t interval = 3000;
  bool enabled = false;
  std::uint64_t due = 0;  // when the timer next ticks, while enabled
  std::string label = "Интервал: ";
  int left = 512;
  int top = 504;
  std::uint64_t moves = 0;
  bool filled = false;
  std::uint64_t now = 0;
  std::uint64_t ticks = 0;
  std::uint64_t reports = 0;
  std::string last_report;

  void Hit() {
    const auto score = reference::ReadScore(box);
    if (!score) return Fail();
    SetBox(Plus(*score, 1));
    Move();
    scores = *reference::ReadScore(box);
    SetEnabled(false);
    SetEnabled(true);
  }

  void Start() {
    SetEnabled(true);
    label = "Интервал: " + std::to_string(interval) + " мс ";
  }

  void Edit(const std::string& text) { SetBox(text); }

  // Runs every tick due up to now + ms; an answer given late may leave the clock later.
  void Advance(std::uint64_t ms) {
    const std::uint64_t end = now + ms;
    while (enabled && due <= end) {
      now = due;
      due += interval;
      ++ticks;
      Tick();
    }
    now = std::max(now, end);
  }

 private:
  static std::string Plus(std::int32_t score, std::int64_t points) {
    // Two's complement wrap-around, spelt out.
    std::int64_t sum = score + points;
    if (sum > INT32_MAX) sum -= 4294967296LL;
    if (sum < INT32_MIN) sum += 4294967296LL;
    return std::to_string(sum);
  }

  void Tick() {
    const auto score = reference::ReadScore(box);
    if (!score) return Fail();
    if (*score == scores) SetBox(Plus(*score, -3));
    Move();
    scores = *reference::ReadScore(box);
    filled = true;
  }

  void SetBox(const std::string& text) {
    if (text == box) return;
    box = text;
    const auto score = reference::ReadScore(box);
    if (!score) return Fail();
    if (*score % 10 != 0) return;
    const std::int64_t stepped = static_cast<std::int64_t>(interval) - 400;
    SetInterval(static_cast<std::uint32_t>(stepped < 0 ? -stepped : stepped));
    if (interval < 400) SetInterval(3000);
    label = "Интервал: " + std::to_string(interval) + " мс";
  }

  void SetInterval(std::uint32_t value) {
    if (value == interval) return;
    interval = value;
    if (enabled) due = now + interval;
  }

  void SetEnabled(bool value) {
    if (value == enabled) return;
    enabled = value;
    if (enabled) due = now + interval;
  }

  void Move() {
    ++moves;
    left = Draw();
    top = Draw();
  }

  int Draw() { return static_cast<int>((static_cast<std::uint64_t>(generator_()) * 500) >> 32); }

  // The box's text could not be read: a report comes up unless one is open, and ticks go on
  // while the user reads it.
  void Fail() {
    if (report_open_) return;
    ++reports;
    last_report = "\"" + box +
                  "\" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\n"
                  "Press Cancel to kill the program.";
    report_open_ = true;
    Advance(think_ms_(reports));
    report_open_ = false;
  }

  std::mt19937 generator_;
  std::function<std::uint64_t(std::uint64_t)> think_ms_;
  bool report_open_ = false;
};
