#pragma once

#include <X11/Xlib.h>

#include "x_session.h"

// The game's native child windows, told apart in the window tree by the sizes its layout
// gives them: the target is 24 × 23, the start button 75 × 25, the score box 80 wide.
struct GameControls {
  Window score_box = 0;
  Window target = 0;
  Window start_button = 0;
};

// Throws when the game's window lacks one of them.
GameControls FindControls(const XSession& x, Window game_window);

// The one child window of a window; throws unless there is exactly one.
Window OnlyChild(const XSession& x, Window window);
