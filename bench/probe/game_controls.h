#pragma once

#include <X11/Xlib.h>

#include "x_session.h"

// The game's native child windows, told apart in the window tree by the sizes its stored
// layout gives them (the one the game embeds): the target's and the start button's width and
// height, the score box's width.
struct GameControls {
  Window score_box = 0;
  Window target = 0;
  Window start_button = 0;
};

// Throws when the game's window lacks one of them.
GameControls FindControls(const XSession& x, Window game_window);

// The one child window of a window; throws unless there is exactly one.
Window OnlyChild(const XSession& x, Window window);
