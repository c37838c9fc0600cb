#pragma once

#include <string>
#include <vector>

#include "json_writer.h"
#include "player.h"
#include "proc_stats.h"
#include "x_session.h"

struct PlayResults {
  Memory after_startup;
  Memory after_first_fill;  // the play area's picture exists from the first tick on
  Memory after_play;
  double play_seconds = 0;
  std::int64_t clicks = 0;
  std::int64_t clicks_without_move = 0;
  std::int64_t ticks = 0;
  // From the release of the mouse button to the target's move, as the probe read them.
  std::vector<double> click_to_move_ms;
};

// Plays the game for `length`: clicks the target again and again and, every so many hits,
// lets the timer run out so that misses and fills happen too.
PlayResults MeasurePlay(XSession& x, const std::string& game, const Player& player,
                        Clock::duration length, const std::string& log);

void WritePlay(JsonWriter& json, const PlayResults& results);
