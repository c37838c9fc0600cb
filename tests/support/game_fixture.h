#pragma once

#include <cstdint>
#include <string>

#include "program_resources.h"
#include "support/game_start.h"
#include "toolkit/backends/headless/headless_backend.h"
#include "toolkit/core/application.h"
#include "unit1.h"

// The game as the program starts it, on the headless backend: no window system, and a virtual
// clock that starts `boot_tick_count` ms after boot. The tests' fixture and the
// micro-benchmarks both play on it.
struct HeadlessGame {
  explicit HeadlessGame(std::uint32_t boot_tick_count = 1000)
      : backend("/usr/games/aimclick", boot_tick_count), app(backend, ProgramResources()) {
    StartGame(app);
    app.Run();  // shows the form; the headless loop returns at once
  }
  ~HeadlessGame() { Form1 = nullptr; }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  TForm1& form() { return *Form1; }
  const std::string& Box() { return Form1->Edit1->Text(); }
  const std::string& Label() { return Form1->Label1->Caption(); }
  std::uint32_t Interval() { return Form1->Timer1->Interval(); }
  void Hit() { backend.Click(*Form1->Button1); }
  void Type(const std::string& text) { backend.Edit(*Form1->Edit1, text); }
  // Lets the timer run out once, from the last restart.
  void Tick() { backend.Advance(*backend.UntilTick(*Form1->Timer1)); }
  std::string LastReportMessage() {
    const std::string& text = backend.reports.back().text;
    return text.substr(0, text.find("\n\n"));
  }

  tk::HeadlessBackend backend;
  tk::TApplication app;
};
