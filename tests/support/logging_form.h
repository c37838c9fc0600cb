#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/application.h"
#include "toolkit/core/button.h"
#include "toolkit/core/edit.h"
#include "toolkit/core/form.h"
#include "toolkit/core/image.h"
#include "toolkit/core/label.h"
#include "toolkit/core/timer.h"

// The form every backend is held to (tests/conformance), and the one the core's own tests
// drive: a box and two buttons in tab order, a label created before the image it lies on (as
// in the game), and a timer. Each handler logs its name and runs whatever the test put into
// the matching std::function.
class TLoggingForm : public tk::TForm {
 public:
  explicit TLoggingForm(tk::TApplication& app) : TForm(app, "TLoggingForm") {
    Publish("Edit1", Edit1);
    Publish("Button1", Button1);
    Publish("Button2", Button2);
    Publish("Label1", Label1);
    Publish("Image1", Image1);
    Publish("Timer1", Timer1);
    Publish("Edit1Change", &TLoggingForm::Edit1Change);
    Publish("Button1Click", &TLoggingForm::Button1Click);
    Publish("Button2Click", &TLoggingForm::Button2Click);
    Publish("Label1Click", &TLoggingForm::Label1Click);
    Publish("Image1Click", &TLoggingForm::Image1Click);
    Publish("Timer1Timer", &TLoggingForm::Timer1Timer);
    Publish("FormCreate", &TLoggingForm::FormCreate);
  }

  tk::TEdit* Edit1 = nullptr;
  tk::TButton* Button1 = nullptr;
  tk::TButton* Button2 = nullptr;
  tk::TLabel* Label1 = nullptr;
  tk::TImage* Image1 = nullptr;
  tk::TTimer* Timer1 = nullptr;

  std::function<void()> on_change, on_click1, on_click2, on_timer;
  std::vector<std::string> log;

  void Edit1Change(tk::TObject*) { Run("Edit1Change:" + Edit1->Text(), on_change); }
  void Button1Click(tk::TObject*) { Run("Button1Click", on_click1); }
  void Button2Click(tk::TObject*) { Run("Button2Click", on_click2); }
  void Label1Click(tk::TObject*) { log.emplace_back("Label1Click"); }
  void Image1Click(tk::TObject*) { log.emplace_back("Image1Click"); }
  void Timer1Timer(tk::TObject*) { Run("Timer1Timer", on_timer); }
  void FormCreate(tk::TObject*) { log.push_back("FormCreate:" + Edit1->Text()); }

 private:
  void Run(std::string entry, const std::function<void()>& action) {
    log.push_back(std::move(entry));
    if (action) action();
  }
};

// Its stored layout. The play area (Image1) spans x 0..239, y 40..159; the label starts at
// (20, 60) on it; the native controls lie above y 40.
inline constexpr const char* kLoggingLayout = R"(form Probe: TLoggingForm {
  Caption = "Conformance"
  Left = 40
  Top = 40
  ClientWidth = 300
  ClientHeight = 200
  OnCreate = FormCreate
  Edit1: TEdit {
    Left = 10
    Top = 8
    Width = 80
    Height = 21
    Text = "0"
    TabOrder = 0
    OnChange = Edit1Change
  }
  Button1: TButton {
    Left = 100
    Top = 8
    Width = 60
    Height = 25
    Caption = "One"
    TabOrder = 1
    OnClick = Button1Click
  }
  Button2: TButton {
    Left = 170
    Top = 8
    Width = 60
    Height = 25
    Caption = "Two"
    TabOrder = 2
    OnClick = Button2Click
  }
  Label1: TLabel {
    Left = 20
    Top = 60
    Width = 40
    Height = 13
    Caption = "Label1 caption"
    OnClick = Label1Click
  }
  Image1: TImage {
    Left = 0
    Top = 40
    Width = 240
    Height = 120
    OnClick = Image1Click
  }
  Timer1: TTimer {
    Enabled = False
    Interval = 40
    OnTimer = Timer1Timer
  }
}
)";
