// Measures the game from outside, as an X client beside it: start-up against a plain Qt
// window and a bare Xlib window, memory, click-to-move latency against a plain Qt button and a
// bare Xlib window, tick periods against a plain Qt timer, and idle cost against a plain Qt
// window doing the game's visible work at each tick.
// Runs on the display in $DISPLAY, which it expects to have to itself.
#include <cstdio>
#include <exception>
#include <fstream>
#include <set>
#include <string>

#include "child_process.h"
#include "json_writer.h"
#include "play_probe.h"
#include "startup_probe.h"
#include "tick_probe.h"
#include "x_session.h"

namespace {

constexpr int kStartupRounds = 31;                       // odd, so the median is a measured start
constexpr auto kPlayLength = std::chrono::seconds(120);  // some 300 hits
const std::set<std::string> kPhases = {"startup", "play", "ticks"};

int Usage() {
  std::fprintf(stderr,
               "usage: xprobe GAME BASELINE TIMER_BASELINE SCORE_BASELINE FLOOR CLICK_FLOOR "
               "OUT.json LOG "
               "[PHASE...]\n"
               "  PHASE: startup, play or ticks; all three when none is named\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 9) return Usage();
  const std::string game = argv[1];
  const std::string baseline = argv[2];
  const std::string timer_baseline = argv[3];
  const std::string score_baseline = argv[4];
  const std::string floor = argv[5];
  const std::string click_floor = argv[6];
  const std::string out_path = argv[7];
  const std::string log = argv[8];
  std::set<std::string> phases(argv + 9, argv + argc);
  for (const std::string& phase : phases) {
    if (!kPhases.contains(phase)) return Usage();
  }
  if (phases.empty()) phases = kPhases;

  EndChildrenOnSignal();
  try {
    XSession x;
    const Player player(log);
    std::ofstream out(out_path);
    JsonWriter json(out);
    json.BeginObject();
    if (phases.contains("startup")) {
      std::fprintf(stderr, "xprobe: start-up, %d interleaved rounds\n", kStartupRounds);
      json.Key("startup");
      WriteStartup(json,
                   MeasureStartup(x, {{"game", game}, {"baseline", baseline}, {"floor", floor}},
                                  kStartupRounds, log));
    }
    if (phases.contains("play")) {
      std::fprintf(stderr, "xprobe: %lld s of play\n", static_cast<long long>(kPlayLength.count()));
      json.Key("play");
      WritePlay(json,
                MeasurePlay(x, {game, timer_baseline, click_floor}, player, kPlayLength, log));
    }
    if (phases.contains("ticks")) {
      std::fprintf(stderr, "xprobe: ticks at 3000 and 600 ms, idle cost\n");
      json.Key("ticks");
      WriteTicks(json,
                 MeasureTicks(x, {game, baseline, timer_baseline, score_baseline}, player, log));
    }
    json.EndObject();
    out << '\n';
    if (!out) throw std::runtime_error("cannot write " + out_path);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "xprobe: %s\n", failure.what());
    return 1;
  }
  return 0;
}
