#pragma once

#include <gtest/gtest.h>

#include <string>

#include "program_resources.h"
#include "toolkit/backends/headless/headless_backend.h"
#include "unit1.h"

// The game as the program starts it, on the headless backend with the virtual clock.
struct GameTest : testing::Test {
  explicit GameTest(std::uint32_t boot_tick_count = 1000)
      : backend("/usr/games/aimclick", boot_tick_count), app(backend, ProgramResources()) {
    scores = 0;
    app.Initialize();
    app.CreateForm(Form1);
    app.Run();
  }
  ~GameTest() override { Form1 = nullptr; }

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
