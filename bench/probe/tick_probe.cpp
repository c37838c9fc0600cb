#include "tick_probe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "deviation_json.h"
#include "game_controls.h"
#include "launch.h"
#include "move_watch.h"

namespace {

constexpr int kPlayWidth = 700;
constexpr int kPlayHeight = 600;
constexpr std::int64_t kSlowestMs = 3000;
constexpr std::int64_t kFastestMs = 600;
// Enough that p99 is not simply the largest period: the second largest of 200.
constexpr std::size_t kPeriodsPerRung = 200;
constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr auto kGrace = std::chrono::seconds(2);
// Half a ladder step: a period further off than this means the timer left the rung.
constexpr double kOffRungMs = 200;
// A miss costs three points, so from 0, or from a typed 7, the score first lands on a
// multiple of ten, and steps the ladder, at the tenth tick. Typing 7 again after every
// ninth tick holds the timer at its rung.
constexpr int kTicksBetweenRetypes = 9;
const std::string kHoldingScore = "7";
// Then back to the start button, which has the focus from the start: in a focused box the
// caret blinks, a cost of the typing, not of the timer.
const std::string kLeaveBox = "shift+Tab";
// The plain scorer's button, the game's target's size.
constexpr int kJumperWidth = 24;
constexpr int kJumperHeight = 23;
// Into the right end of the score box, which the target never covers.
constexpr int kBoxX = 72;
constexpr int kBoxY = 10;

// Reads the watch: the jumps of the baseline's buttons are kept by window, those of the
// game's target are handed back.
class Router {
 public:
  Router(MoveWatch& watch, Window target) : watch_(watch), target_(target) {}

  std::optional<Clock::time_point> NextTargetMove(Clock::time_point deadline) {
    while (const auto seen = watch_.Next(deadline)) {
      if (seen->kind != MoveWatch::Kind::Move) continue;
      if (seen->window == target_) return seen->at;
      jumps_[seen->window].push_back(seen->at);
    }
    return std::nullopt;
  }

  // The jumps of `window` within [from, to].
  std::vector<Clock::time_point> JumpsOf(Window window, Clock::time_point from,
                                         Clock::time_point to) const {
    std::vector<Clock::time_point> within;
    const auto found = jumps_.find(window);
    if (found == jumps_.end()) return within;
    for (const auto at : found->second) {
      if (at >= from && at <= to) within.push_back(at);
    }
    return within;
  }

 private:
  MoveWatch& watch_;
  Window target_;
  std::map<Window, std::vector<Clock::time_point>> jumps_;
};

// The idle cost, summed over stretches in which nothing but the timers runs: what the game,
// the plain window without a timer, the two plain timers and the plain scorer used.
class IdleMeter {
 public:
  IdleMeter(pid_t game, pid_t baseline, pid_t timer_baseline, pid_t timer_twin,
            pid_t score_baseline)
      : pids_{game, baseline, timer_baseline, timer_twin, score_baseline} {}

  bool Measuring() const { return from_.has_value(); }

  void Begin() {
    from_ = Clock::now();
    before_ = Sample();
  }

  void End() {
    const Samples after = Sample();
    for (std::size_t i = 0; i < after.size(); ++i)
      Accumulate(sums_[i], UsageBetween(before_[i], after[i]));
    stretches_.emplace_back(*from_, Clock::now());
    from_.reset();
  }

  // Over the stretches ended so far, with the game's ticks and the plain timers' jumps in them.
  IdleCost Cost(const std::vector<Clock::time_point>& game_ticks, const Router& router,
                Window timer_button, Window twin_button, Window score_button) const {
    IdleCost cost{.game = sums_[0],
                  .baseline = sums_[1],
                  .timer_baseline = sums_[2],
                  .timer_twin = sums_[3],
                  .score_baseline = sums_[4]};
    for (const auto& [from, to] : stretches_) {
      cost.seconds += std::chrono::duration<double>(to - from).count();
      cost.ticks += std::count_if(game_ticks.begin(), game_ticks.end(),
                                  [&](Clock::time_point at) { return at >= from && at <= to; });
      cost.timer_baseline_ticks +=
          static_cast<std::int64_t>(router.JumpsOf(timer_button, from, to).size());
      cost.timer_twin_ticks +=
          static_cast<std::int64_t>(router.JumpsOf(twin_button, from, to).size());
      cost.score_baseline_ticks +=
          static_cast<std::int64_t>(router.JumpsOf(score_button, from, to).size());
    }
    return cost;
  }

 private:
  using Samples = std::array<ProcessUsage, 5>;

  Samples Sample() const {
    Samples samples;
    for (std::size_t i = 0; i < pids_.size(); ++i) samples[i] = SampleUsage(pids_[i]);
    return samples;
  }

  std::array<pid_t, 5> pids_;
  std::optional<Clock::time_point> from_;
  Samples before_;
  Samples sums_;
  std::vector<std::pair<Clock::time_point, Clock::time_point>> stretches_;
};

// The ticks at one rung, and the typing that keeps the ladder there.
class Rung {
 public:
  Rung(Router& router, const Player& player, Window score_box, std::int64_t interval_ms)
      : router_(router),
        player_(player),
        score_box_(score_box),
        interval_(std::chrono::milliseconds(interval_ms)) {
    periods_.interval_ms = interval_ms;
  }

  // Waits for the tick the count starts from.
  void AwaitFirstTick() { OnTick(AwaitTick(), false); }

  // Handles the ticks that come until `until`.
  void RunUntil(Clock::time_point until) {
    while (const auto tick =
               router_.NextTargetMove(std::min(until, last_tick_ + interval_ + kGrace))) {
      OnTick(*tick, true);
    }
    if (Clock::now() < until) throw std::runtime_error("a tick did not come");
  }

  // Handles ticks until the rung has all its periods. With `idle`, measures each stretch
  // between two retypings, when nothing but the timers runs: from half a second after the
  // first tick past a retyping to half a second after the last tick before the next.
  void RunToFullCount(IdleMeter* idle = nullptr) {
    const auto mark_idle = [&] {
      const int since_typing = ticks_since_typing_;
      if (idle == nullptr || (since_typing != 1 && since_typing != kTicksBetweenRetypes - 1))
        return;
      RunUntil(last_tick_ + kSettle);
      if (since_typing == 1) {
        idle->Begin();
      } else if (idle->Measuring()) {
        idle->End();
      }
    };
    mark_idle();
    while (periods_.game_ms.size() < kPeriodsPerRung) {
      OnTick(AwaitTick(), true);
      mark_idle();
    }
    FinishTyping();
  }

  Clock::time_point FirstTick() const { return ticks_.front(); }
  Clock::time_point LastTick() const { return ticks_.back(); }
  const std::vector<Clock::time_point>& Ticks() const { return ticks_; }

  RungPeriods Periods(const Router& router, Window baseline_jumper, Window twin_jumper) const {
    RungPeriods periods = periods_;
    periods.baseline_ms = PeriodsOf(router, baseline_jumper);
    periods.twin_ms = PeriodsOf(router, twin_jumper);
    return periods;
  }

 private:
  std::vector<double> PeriodsOf(const Router& router, Window jumper) const {
    std::vector<double> periods;
    const auto jumps = router.JumpsOf(jumper, FirstTick(), LastTick());
    for (std::size_t i = 1; i < jumps.size(); ++i)
      periods.push_back(Milliseconds(jumps[i] - jumps[i - 1]));
    return periods;
  }

  Clock::time_point AwaitTick() {
    const auto from = ticks_.empty() ? Clock::now() : last_tick_;
    const auto tick = router_.NextTargetMove(from + interval_ + kGrace);
    if (!tick) throw std::runtime_error("a tick did not come");
    return *tick;
  }

  void OnTick(Clock::time_point at, bool counts) {
    if (counts) {
      const double period = Milliseconds(at - last_tick_);
      if (std::abs(period - static_cast<double>(periods_.interval_ms)) > kOffRungMs) {
        throw std::runtime_error("a period of " + std::to_string(period) +
                                 " ms: the timer left the " + std::to_string(periods_.interval_ms) +
                                 " ms rung");
      }
      periods_.game_ms.push_back(period);
    }
    last_tick_ = at;
    ticks_.push_back(at);
    if (++ticks_since_typing_ == kTicksBetweenRetypes) {
      FinishTyping();
      typing_.emplace(player_.TypeScores(score_box_, kBoxX, kBoxY, {kHoldingScore}, kLeaveBox));
      ticks_since_typing_ = 0;
    }
  }

  void FinishTyping() {
    if (typing_ && typing_->WaitForExit(kGrace) != 0)
      throw std::runtime_error("typing into the score box failed");
    typing_.reset();
  }

  Router& router_;
  const Player& player_;
  Window score_box_;
  Clock::duration interval_;
  RungPeriods periods_;
  std::vector<Clock::time_point> ticks_;
  Clock::time_point last_tick_{};
  int ticks_since_typing_ = 0;
  std::optional<ChildProcess> typing_;
};

Launched LaunchQuiet(XSession& x, const std::vector<std::string>& argv, const std::string& log) {
  Launched launched = LaunchAndAwaitFirstFrame(x, argv, log, std::chrono::seconds(10));
  if (!AwaitQuiet(launched.process.Pid(), std::chrono::milliseconds(200),
                  std::chrono::seconds(5))) {
    throw std::runtime_error(argv.at(0) + " did not go quiet");
  }
  return launched;
}

// The child window of `window` with that size; throws unless there is one.
Window ChildSized(const XSession& x, Window window, int width, int height) {
  for (const Window child : x.ChildrenOf(window)) {
    const auto geometry = x.GeometryOf(child);
    if (geometry && geometry->width == width && geometry->height == height) return child;
  }
  throw std::runtime_error("a plain program's window lacks its button");
}

// Waits for a helper while reading the watch, so that no event is stamped late.
void AwaitHelper(ChildProcess& helper, Router& router, const char* what) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (helper.Running() && Clock::now() < deadline)
    router.NextTargetMove(Clock::now() + std::chrono::milliseconds(5));
  if (helper.WaitForExit(kGrace) != 0) throw std::runtime_error(std::string(what) + " failed");
}

}  // namespace

TickResults MeasureTicks(XSession& x, const TickPrograms& programs, const Player& player,
                         const std::string& log) {
  // The jumpers first, beside where the game's window will be; they tick from the start.
  const auto launch_jumper = [&](std::int64_t interval_ms, int top) {
    return LaunchQuiet(
        x, {programs.timer_baseline, std::to_string(interval_ms), "0", std::to_string(top)}, log);
  };
  Launched slow_jumper = launch_jumper(kSlowestMs, 0);
  Launched fast_jumper = launch_jumper(kFastestMs, 140);
  Launched slow_twin = launch_jumper(kSlowestMs, 280);
  Launched fast_twin = launch_jumper(kFastestMs, 420);
  // To the right of the game's widened window.
  Launched scorer =
      LaunchQuiet(x, {programs.score_baseline, std::to_string(kSlowestMs), "1010", "0"}, log);
  Launched plain = LaunchQuiet(x, {programs.baseline}, log);
  Launched game = LaunchAndAwaitFirstFrame(x, {programs.game}, log, std::chrono::seconds(10));
  const pid_t pid = game.process.Pid();
  player.Resize(game.window, kPlayWidth, kPlayHeight);
  AwaitSize(x, game.window, kPlayWidth, kPlayHeight, std::chrono::seconds(5));
  if (!AwaitQuiet(pid, std::chrono::milliseconds(200), std::chrono::seconds(5))) {
    throw std::runtime_error("the game did not go quiet");
  }
  const GameControls controls = FindControls(x, game.window);
  const Window slow_button = OnlyChild(x, slow_jumper.window);
  const Window fast_button = OnlyChild(x, fast_jumper.window);
  const Window slow_twin_button = OnlyChild(x, slow_twin.window);
  const Window fast_twin_button = OnlyChild(x, fast_twin.window);
  const Window scorer_button = ChildSized(x, scorer.window, kJumperWidth, kJumperHeight);
  MoveWatch watch(x);
  for (const Window window : {controls.target, slow_button, fast_button, slow_twin_button,
                              fast_twin_button, scorer_button}) {
    watch.Follow(window);
  }
  Router router(watch, controls.target);

  ChildProcess start = player.Click(controls.start_button, 37, 12);
  AwaitHelper(start, router, "clicking the start button");
  Rung slowest(router, player, controls.score_box, kSlowestMs);
  slowest.AwaitFirstTick();

  TickResults results;
  IdleMeter idle(pid, plain.process.Pid(), slow_jumper.process.Pid(), slow_twin.process.Pid(),
                 scorer.process.Pid());
  slowest.RunToFullCount(&idle);
  results.slowest = slowest.Periods(router, slow_button, slow_twin_button);
  results.idle = idle.Cost(slowest.Ticks(), router, slow_button, slow_twin_button, scorer_button);

  // Six multiples of ten walk the ladder from 3000 down to 600 ms; 7 then holds it there.
  ChildProcess walk =
      player.TypeScores(controls.score_box, kBoxX, kBoxY,
                        {"10", "20", "30", "40", "50", "60", kHoldingScore}, kLeaveBox);
  AwaitHelper(walk, router, "typing the ladder down");
  Rung fastest(router, player, controls.score_box, kFastestMs);
  fastest.AwaitFirstTick();
  fastest.RunToFullCount();
  results.fastest = fastest.Periods(router, fast_button, fast_twin_button);

  for (Launched* launched :
       {&game, &plain, &scorer, &fast_twin, &slow_twin, &fast_jumper, &slow_jumper})
    Close(x, *launched);
  return results;
}

namespace {

void WriteDeviation(JsonWriter& json, std::string_view key, const std::vector<double>& periods,
                    std::int64_t interval) {
  std::vector<double> deviation;
  for (const double period : periods) deviation.push_back(period - static_cast<double>(interval));
  json.Key(key);
  json.BeginObject();
  json.Field("periods_ms", periods);
  WriteDeviationFields(json, deviation);
  json.EndObject();
}

void WriteUsage(JsonWriter& json, std::string_view key, const ProcessUsage& usage) {
  const ThreadUsage total = Total(usage);
  json.Key(key);
  json.BeginObject();
  json.Field("cpu_ms", static_cast<double>(total.cpu_ns) / 1e6);
  json.Field("voluntary_switches", total.voluntary_switches);
  json.Field("involuntary_switches", total.involuntary_switches);
  json.Key("threads");
  json.BeginArray();
  for (const auto& [tid, thread] : usage) {
    json.BeginObject();
    json.Field("name", thread.name);
    json.Field("cpu_ms", static_cast<double>(thread.cpu_ns) / 1e6);
    json.Field("voluntary_switches", thread.voluntary_switches);
    json.Field("involuntary_switches", thread.involuntary_switches);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void WriteRung(JsonWriter& json, std::string_view key, const RungPeriods& rung) {
  json.Key(key);
  json.BeginObject();
  json.Field("interval_ms", rung.interval_ms);
  WriteDeviation(json, "game", rung.game_ms, rung.interval_ms);
  WriteDeviation(json, "baseline", rung.baseline_ms, rung.interval_ms);
  WriteDeviation(json, "twin", rung.twin_ms, rung.interval_ms);
  json.EndObject();
}

}  // namespace

void WriteTicks(JsonWriter& json, const TickResults& results) {
  json.BeginObject();
  WriteRung(json, "slowest_rung", results.slowest);
  WriteRung(json, "fastest_rung", results.fastest);
  json.Key("idle");
  json.BeginObject();
  json.Field("seconds", results.idle.seconds);
  json.Field("ticks", results.idle.ticks);
  WriteUsage(json, "game", results.idle.game);
  WriteUsage(json, "baseline", results.idle.baseline);
  json.Field("timer_baseline_ticks", results.idle.timer_baseline_ticks);
  WriteUsage(json, "timer_baseline", results.idle.timer_baseline);
  json.Field("timer_twin_ticks", results.idle.timer_twin_ticks);
  WriteUsage(json, "timer_twin", results.idle.timer_twin);
  json.Field("score_baseline_ticks", results.idle.score_baseline_ticks);
  WriteUsage(json, "score_baseline", results.idle.score_baseline);
  json.EndObject();
  json.EndObject();
}
