#include "play_probe.h"

#include <stdexcept>

#include "game_controls.h"
#include "launch.h"
#include "move_watch.h"
#include "stats.h"

namespace {

constexpr int kPlayWidth = 700;  // wide and tall enough to show the whole play area
constexpr int kPlayHeight = 600;
constexpr int kHitsBetweenMisses = 50;
// A player needs this long to see a jump and click; a click that lands within about 20 ms
// of its target's jump can go unseen (so it does in a plain Qt window whose buttons are
// native windows too), which is no measure of the game's latency.
constexpr auto kReactionTime = std::chrono::milliseconds(150);
constexpr auto kLongestInterval = std::chrono::milliseconds(3000);
constexpr auto kGrace = std::chrono::seconds(2);

}  // namespace

PlayResults MeasurePlay(XSession& x, const std::string& game, const Player& player,
                        Clock::duration length, const std::string& log) {
  PlayResults results;
  Launched launched = LaunchAndAwaitFirstFrame(x, {game}, log, std::chrono::seconds(10));
  const pid_t pid = launched.process.Pid();
  if (!AwaitQuiet(pid, std::chrono::milliseconds(200), std::chrono::seconds(5))) {
    throw std::runtime_error("the game did not go quiet after start-up");
  }
  results.after_startup = SampleMemory(pid);

  player.Resize(launched.window, kPlayWidth, kPlayHeight);
  AwaitSize(x, launched.window, kPlayWidth, kPlayHeight, std::chrono::seconds(5));
  const GameControls controls = FindControls(x, launched.window);
  MoveWatch watch(x);
  watch.Follow(controls.target);

  // From here on the probe keeps reading events whatever else it waits for, so each is
  // stamped when it arrives. A move nobody clicked for is a tick.
  const auto read_until = [&](Clock::time_point until) {
    while (const auto seen = watch.Next(until))
      results.ticks += seen->kind == MoveWatch::Kind::Move;
  };
  const auto read_while_running = [&](ChildProcess& helper) {
    const auto deadline = Clock::now() + kGrace;
    while (helper.Running() && Clock::now() < deadline)
      read_until(Clock::now() + std::chrono::milliseconds(5));
    if (helper.Running()) throw std::runtime_error("xdotool hung");
  };
  const auto quiet_memory = [&] {
    if (!AwaitQuiet(pid, std::chrono::milliseconds(200), std::chrono::seconds(5), read_until)) {
      throw std::runtime_error("the game did not go quiet");
    }
    return SampleMemory(pid);
  };
  // Returns when the target moved, or when the click was over without moving it.
  const auto hit = [&] {
    ChildProcess click = player.Click(controls.target, 12, 11);
    std::optional<Clock::time_point> release;
    while (!release) {
      const auto seen = watch.Next(Clock::now() + kGrace);
      if (!seen) throw std::runtime_error("a click on the target never happened");
      if (seen->kind == MoveWatch::Kind::Release) release = seen->at;
      if (seen->kind == MoveWatch::Kind::Move) ++results.ticks;
    }
    ++results.clicks;
    const auto move = watch.NextMoveOf(controls.target, *release + kGrace);
    if (move) {
      results.click_to_move_ms.push_back(Milliseconds(*move - *release));
    } else {
      ++results.clicks_without_move;
    }
    read_while_running(click);
    return move.value_or(Clock::now());
  };
  const auto await_tick = [&] {
    const auto tick = watch.NextMoveOf(controls.target, Clock::now() + kLongestInterval + kGrace);
    if (!tick) throw std::runtime_error("the timer never ran out");
    ++results.ticks;
    return *tick;
  };

  read_until(hit() + kReactionTime);  // the first hit starts the game
  read_until(await_tick() + kReactionTime);
  results.after_first_fill = quiet_memory();

  const auto start = Clock::now();
  while (Clock::now() - start < length) {
    if (results.clicks % kHitsBetweenMisses == 0) read_until(await_tick() + kReactionTime);
    read_until(hit() + kReactionTime);
  }
  results.play_seconds = std::chrono::duration<double>(Clock::now() - start).count();
  results.after_play = quiet_memory();
  Close(x, launched);
  return results;
}

void WritePlay(JsonWriter& json, const PlayResults& results) {
  const auto memory = [&json](std::string_view key, const Memory& memory) {
    json.Key(key);
    json.BeginObject();
    json.Field("peak_rss_kib", memory.peak_kib);
    json.Field("rss_kib", memory.resident_kib);
    json.EndObject();
  };
  json.BeginObject();
  memory("after_startup", results.after_startup);
  memory("after_first_fill", results.after_first_fill);
  memory("after_play", results.after_play);
  json.Field("play_seconds", results.play_seconds);
  json.Field("clicks", results.clicks);
  json.Field("clicks_without_move", results.clicks_without_move);
  json.Field("ticks", results.ticks);
  json.Field("click_to_move_ms", results.click_to_move_ms);
  const Summary latency = Summarize(results.click_to_move_ms);
  json.Field("click_to_move_p50_ms", latency.p50);
  json.Field("click_to_move_p99_ms", latency.p99);
  json.Field("click_to_move_max_ms", latency.max);
  json.EndObject();
}
