#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json_writer.h"
#include "player.h"
#include "proc_stats.h"
#include "x_session.h"

// The periods between consecutive jumps at one interval: of the game's target, and over the
// same span of time of the jumpers in two plain Qt windows whose timers have that interval.
// How far the two plain windows differ is how far any two programs can differ by chance.
struct RungPeriods {
  std::int64_t interval_ms = 0;
  std::vector<double> game_ms;
  std::vector<double> baseline_ms;
  std::vector<double> twin_ms;
};

// What the game used while it waited, and beside it, over the same time, the plain Qt window
// with the same controls (no timer), the two plain Qt windows whose buttons jump every
// 3000 ms, and the plain Qt window that also writes a new number into its line edit then.
struct IdleCost {
  double seconds = 0;
  std::int64_t ticks = 0;
  ProcessUsage game;
  ProcessUsage baseline;
  std::int64_t timer_baseline_ticks = 0;
  ProcessUsage timer_baseline;
  std::int64_t timer_twin_ticks = 0;
  ProcessUsage timer_twin;
  std::int64_t score_baseline_ticks = 0;
  ProcessUsage score_baseline;
};

struct TickResults {
  RungPeriods slowest;
  RungPeriods fastest;
  IdleCost idle;
};

struct TickPrograms {
  std::string game;
  std::string baseline;        // the plain window with the game's controls
  std::string timer_baseline;  // the plain window whose button jumps at each tick
  std::string score_baseline;  // the plain window whose box counts down and button jumps
};

// Starts the game with its start button and never hits the target, so every move is a tick:
// first at the ladder's top rung, then at its bottom one. The first seconds at the top rung,
// with no input at all, also give the idle cost.
TickResults MeasureTicks(XSession& x, const TickPrograms& programs, const Player& player,
                         const std::string& log);

void WriteTicks(JsonWriter& json, const TickResults& results);
