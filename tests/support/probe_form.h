/*
 * Gives toolkit tests a form whose events can be watched and scripted without a window system. The
 * layout names the controls and handlers, the form's constructor publishes the same names, and the
 * fixture brings the two together and runs the application. An event then reaches a handler, which
 * logs it and calls the test's function.
 */
#pragma once

#include <string>
#include <vector>

#include "toolkit/backends/headless/headless_backend.h"
#include "toolkit/core/application.h"
#include "toolkit/core/button.h"
#include "toolkit/core/edit.h"
#include "toolkit/core/form.h"
#include "toolkit/core/label.h"
#include "toolkit/core/timer.h"

// A small form for toolkit tests: a box, a button, a label and a timer whose handlers run
// whatever the test puts into the matching std::function, and log their names.
class TProbeForm : public tk::TForm {
 public:
  // These names must match the ones in the layout, for controls and handlers alike.
  explicit TProbeForm(tk::TApplication& app) : TForm(app, "TProbeForm") {
    Publish("Edit1", Edit1);
    Publish("Button1", Button1);
    Publish("Label1", Label1);
    Publish("Timer1", Timer1);
    Publish("Edit1Change", &TProbeForm::Edit1Change);
    Publish("Button1Click", &TProbeForm::Button1Click);
    Publish("Timer1Timer", &TProbeForm::Timer1Timer);
    Publish("FormCreate", &TProbeForm::FormCreate);
  }

  tk::TEdit* Edit1 = nullptr;
  tk::TButton* Button1 = nullptr;
  tk::TLabel* Label1 = nullptr;
  tk::TTimer* Timer1 = nullptr;

  std::function<void()> on_change, on_click, on_timer;
  std::vector<std::string> log;

  void Edit1Change(tk::TObject*) { Run("Edit1Change:" + Edit1->Text(), on_change); }
  void Button1Click(tk::TObject*) { Run("Button1Click", on_click); }
  void Timer1Timer(tk::TObject*) { Run("Timer1Timer", on_timer); }
  void FormCreate(tk::TObject*) { log.push_back("FormCreate:" + Edit1->Text()); }

 private:
  void Run(std::string entry, const std::function<void()>& action) {
    // Logged before the action runs, so an event raised inside the action appears after the one
    // that caused it.
    log.push_back(std::move(entry));
    // An empty function would throw when called, so tests may leave any of them unset.
    if (action) action();
  }
};

inline const char* const kProbeLayout = R"(form Probe: TProbeForm {
  Caption = "Probe"
  OnCreate = FormCreate
  Edit1: TEdit {
    Text = "0"
    TabOrder = 0
    OnChange = Edit1Change
  }
  Button1: TButton {
    Caption = "Go"
    TabOrder = 1
    OnClick = Button1Click
  }
  Label1: TLabel {
    Caption = "idle"
  }
  Timer1: TTimer {
    Enabled = False
    Interval = 100
    OnTimer = Timer1Timer
  }
}
)";

// The probe form on the headless backend, built and shown.
struct ProbeFixture {
  explicit ProbeFixture(const char* layout = kProbeLayout)
      : resources{{{"TProbeForm", layout}}, {}}, app(backend, resources) {
    app.Initialize();
    app.CreateForm(form);
    app.Run();
  }

  // The application is built from the backend and resources, so it must stay declared after them;
  // members are constructed in this order and destroyed in reverse.
  tk::HeadlessBackend backend;
  tk::Resources resources;
  tk::TApplication app;
  TProbeForm* form = nullptr;
};
