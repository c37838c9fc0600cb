#pragma once

#include "program_resources.h"
#include "toolkit/core/application.h"
#include "unit1.h"

// The game's start-up as the program's main runs it, up to its event loop, on an application
// over any backend: the title and icon, then the main form from its stored layout. A test
// program starts the game many times, so the score starts from zero as in a fresh process.
inline void StartGame(tk::TApplication& app) {
  scores = 0;
  app.Initialize();
  app.CreateForm(Form1);
}
