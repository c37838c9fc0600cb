#pragma once

#include <string>
#include <vector>

#include "json_writer.h"
#include "player.h"
#include "proc_stats.h"
#include "x_session.h"

// The clicks on a button that jumps when clicked: from the release of the mouse button to
// the button's move, as the probe read them.
struct ClickLatency {
  std::int64_t clicks = 0;
  std::int64_t clicks_without_move = 0;
  // Clicks that came after a tick had moved the button away from the resting pointer: not
  // timed.
  std::int64_t clicks_after_tick = 0;
  std::vector<double> to_move_ms;
};

struct PlayResults {
  Memory after_startup;
  Memory after_first_fill;  // the play area's picture exists from the first tick on
  Memory after_play;
  double play_seconds = 0;
  std::int64_t ticks = 0;
  ClickLatency game;      // the hits
  ClickLatency baseline;  // the plain Qt button
  ClickLatency floor;     // the bare Xlib window
  // Space pressed on the focused target after each hit, and on the plain Qt button after
  // each click of it: from the key's release.
  ClickLatency game_keys;
  ClickLatency baseline_keys;
};

struct PlayPrograms {
  std::string game;
  std::string jumper;        // a plain Qt window whose one native button jumps when clicked
  std::string floor_jumper;  // a bare Xlib window whose one child window does the same
};

// Plays the game for `length`: clicks the target again and again and, every so many hits,
// lets the timer run out so that misses and fills happen too. After each hit it clicks the
// plain Qt button and the bare Xlib window beside the game's window, the yardstick and the
// floor for the click's latency; after each click of the target and of the plain Qt button,
// which gives it the keyboard focus, Space hits it again.
PlayResults MeasurePlay(XSession& x, const PlayPrograms& programs, const Player& player,
                        Clock::duration length, const std::string& log);

void WritePlay(JsonWriter& json, const PlayResults& results);
