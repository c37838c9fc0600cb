#pragma once

#include "program_resources.h"
#include "toolkit/backends/headless/headless_backend.h"
#include "toolkit/core/application.h"
#include "unit1.h"

// The game as the program starts it, on the headless backend: no window system, no clock.
struct HeadlessGame {
  HeadlessGame() : app(backend, ProgramResources()) {
    scores = 0;
    app.Initialize();
    app.CreateForm(Form1);
    app.Run();
  }
  ~HeadlessGame() { Form1 = nullptr; }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  tk::HeadlessBackend backend;
  tk::TApplication app;
};
