/*
 * Runs the game's rules from the form's event handlers, with the score kept as the text of Edit1.
 * A hit adds a point, moves the target and restarts the timer; a tick that finds the score
 * unchanged since the last move takes three points off. Both then store the new score in scores
 * for the next tick to compare with.
 */
#include "unit1.h"

#include <cstdlib>
#include <string>

#include "random_draw.h"
#include "toolkit/core/int_text.h"

TForm1* Form1 = nullptr;
std::int32_t scores = 0;

namespace {
constexpr std::int32_t kHitPoints = 1;
constexpr std::int32_t kMissPoints = -3;
constexpr std::uint32_t kTargetPositions = 500;
constexpr std::int32_t kLadderEvery = 10;
constexpr std::int64_t kLadderStep = 400;
constexpr std::uint32_t kLowestInterval = 400;
constexpr std::uint32_t kResetInterval = 3000;
constexpr tk::TColor kFillColor = tk::clPurple;
const std::string kLabelPrefix = "Интервал: ";
}  // namespace

TForm1::TForm1(tk::TApplication& app) : TForm(app, "TForm1") {
  // The stored layout refers to fields and handlers by these strings, so a renamed member must
  // stay in step with it.
  Publish("Button1", Button1);
  Publish("Button2", Button2);
  Publish("Edit1", Edit1);
  Publish("Image1", Image1);
  Publish("Label1", Label1);
  Publish("Timer1", Timer1);
  Publish("Button1Click", &TForm1::Button1Click);
  Publish("Button2Click", &TForm1::Button2Click);
  Publish("Edit1Change", &TForm1::Edit1Change);
  Publish("FormCreate", &TForm1::FormCreate);
  Publish("Image1Click", &TForm1::Image1Click);
  Publish("Timer1Timer", &TForm1::Timer1Timer);
}

// Unreadable text throws tk::EConvertError, which ends the calling handler: a click then neither
// moves the target nor restarts the timer.
std::int32_t TForm1::ReadScore() const { return tk::StrToInt(Edit1->Text()); }

void TForm1::WriteScore(std::int32_t score) { Edit1->SetText(tk::IntToStr(score)); }

void TForm1::MoveTarget() {
  Button1->SetLeft(static_cast<int>(RandomBelow(kTargetPositions)));
  Button1->SetTop(static_cast<int>(RandomBelow(kTargetPositions)));
}

void TForm1::FormCreate(tk::TObject*) { SeedRandom(Application().TickCount()); }

void TForm1::Button1Click(tk::TObject*) {
  WriteScore(tk::WrappingAdd(ReadScore(), kHitPoints));
  MoveTarget();
  scores = ReadScore();
  // A full interval starts now; before the first start this starts the game.
  Timer1->SetEnabled(false);
  Timer1->SetEnabled(true);
}

void TForm1::Timer1Timer(tk::TObject*) {
  // After a first hit both values are 1, so a tick without another hit writes -2. A score edited
  // by hand to another value also escapes the penalty.
  if (ReadScore() == scores) WriteScore(tk::WrappingAdd(ReadScore(), kMissPoints));
  MoveTarget();
  // Read again after the penalty; otherwise the next tick would take the -3 for a change and skip
  // its own.
  scores = ReadScore();
  FillPlayArea();
}

void TForm1::FillPlayArea() {
  Image1->Canvas().Pen.Color = kFillColor;
  Image1->Canvas().Brush.Color = kFillColor;
  Image1->Canvas().Rectangle(-5, -5, 5000, 5000);
}

void TForm1::Edit1Change(tk::TObject*) {
  if (ReadScore() % kLadderEvery != 0) return;  // the remainder keeps the score's sign
  Timer1->SetInterval(static_cast<std::uint32_t>(
      std::llabs(static_cast<std::int64_t>(Timer1->Interval()) - kLadderStep)));
  // From 3000 the steps go down by 400 to 600; the next gives 200, below the lowest interval, and
  // wraps to 3000.
  if (Timer1->Interval() < kLowestInterval) Timer1->SetInterval(kResetInterval);
  Label1->SetCaption(kLabelPrefix + tk::IntToStr(Timer1->Interval()) + " мс");
}

void TForm1::Button2Click(tk::TObject*) {
  Timer1->SetEnabled(true);
  Label1->SetCaption(kLabelPrefix + tk::IntToStr(Timer1->Interval()) + " мс ");
}

void TForm1::Image1Click(tk::TObject*) {}
