#include "play_probe.h"

#include <stdexcept>
#include <tuple>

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
// Beside the game's window; the plain Qt button has no timer, so it jumps only when clicked.
const std::vector<std::string> kJumperArguments = {"0", "1100", "0"};
const std::vector<std::string> kFloorJumperArguments = {"1100", "140"};

// `program` and its arguments.
std::vector<std::string> Command(const std::string& program,
                                 const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

// `what`: "click" for the mouse's, "key" for the keyboard's.
void WriteClicks(JsonWriter& json, const ClickLatency& clicks, const std::string& what) {
  json.Field(what + "s", clicks.clicks);
  json.Field(what + "s_without_move", clicks.clicks_without_move);
  json.Field(what + "s_after_tick", clicks.clicks_after_tick);
  json.Field(what + "_to_move_ms", clicks.to_move_ms);
  const Summary latency = Summarize(clicks.to_move_ms);
  json.Field(what + "_to_move_p50_ms", latency.p50);
  json.Field(what + "_to_move_p99_ms", latency.p99);
  json.Field(what + "_to_move_max_ms", latency.max);
}

}  // namespace

PlayResults MeasurePlay(XSession& x, const PlayPrograms& programs, const Player& player,
                        Clock::duration length, const std::string& log) {
  PlayResults results;
  Launched jumper = LaunchAndAwaitFirstFrame(x, Command(programs.jumper, kJumperArguments), log,
                                             std::chrono::seconds(10));
  Launched floor_jumper = LaunchAndAwaitFirstFrame(
      x, Command(programs.floor_jumper, kFloorJumperArguments), log, std::chrono::seconds(10));
  const Window jumper_button = OnlyChild(x, jumper.window);
  const Window floor_button = OnlyChild(x, floor_jumper.window);
  Launched launched = LaunchAndAwaitFirstFrame(x, {programs.game}, log, std::chrono::seconds(10));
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
  watch.Follow(jumper_button);
  watch.Follow(floor_button);

  // From here on the probe keeps reading events whatever else it waits for, so each is
  // stamped when it arrives. A move nobody clicked for is a tick.
  const auto read_until = [&](Clock::time_point until) {
    while (const auto seen = watch.Next(until))
      results.ticks += seen->kind == MoveWatch::Kind::Move && seen->window == controls.target;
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
  // Has `player` hit `button`, which moves when clicked, and returns when it moved, or when
  // the click was over without moving it; timed from the button's or the key's release.
  const auto press = [&](Window button, ChildProcess clicking, ClickLatency& clicked) {
    std::optional<Clock::time_point> release;
    bool moved_away = false;  // by a tick, while the pointer rested on it
    while (!release) {
      const auto seen = watch.Next(Clock::now() + kGrace);
      if (!seen) throw std::runtime_error("a click never happened");
      if (seen->kind == MoveWatch::Kind::Release) release = seen->at;
      if (seen->kind == MoveWatch::Kind::Move && seen->window == controls.target) ++results.ticks;
      if (seen->kind == MoveWatch::Kind::Move && seen->window == button) moved_away = true;
    }
    ++clicked.clicks;
    if (moved_away) {
      ++clicked.clicks_after_tick;
      read_while_running(clicking);
      return Clock::now();
    }
    const auto move = watch.NextMoveOf(button, *release + kGrace);
    if (move) {
      clicked.to_move_ms.push_back(Milliseconds(*move - *release));
    } else {
      ++clicked.clicks_without_move;
    }
    read_while_running(clicking);
    return move.value_or(Clock::now());
  };
  const auto click = [&](Window button, int at_x, int at_y, ClickLatency& clicked) {
    return press(button, player.Click(button, at_x, at_y), clicked);
  };
  // Space on `button`, which has the keyboard focus since it was clicked.
  const auto key = [&](Window button, ClickLatency& clicked) {
    return press(button, player.PressKey("space"), clicked);
  };
  const auto hit = [&] { return click(controls.target, 12, 11, results.game); };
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
    if (results.game.clicks % kHitsBetweenMisses == 0) read_until(await_tick() + kReactionTime);
    read_until(hit() + kReactionTime);
    read_until(key(controls.target, results.game_keys) + kReactionTime);
    read_until(click(jumper_button, 12, 11, results.baseline) + kReactionTime);
    read_until(key(jumper_button, results.baseline_keys) + kReactionTime);
    read_until(click(floor_button, 12, 11, results.floor) + kReactionTime);
  }
  results.play_seconds = std::chrono::duration<double>(Clock::now() - start).count();
  results.after_play = quiet_memory();
  for (Launched* program : {&launched, &jumper, &floor_jumper}) Close(x, *program);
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
  json.Field("ticks", results.ticks);
  WriteClicks(json, results.game, "click");
  WriteClicks(json, results.game_keys, "key");
  for (const auto& [key, clicks, keys] :
       {std::tuple{"baseline", &results.baseline, &results.baseline_keys},
        std::tuple{"floor", &results.floor, static_cast<const ClickLatency*>(nullptr)}}) {
    json.Key(key);
    json.BeginObject();
    WriteClicks(json, *clicks, "click");
    if (keys != nullptr) WriteClicks(json, *keys, "key");
    json.EndObject();
  }
  json.EndObject();
}
