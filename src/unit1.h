#pragma once

#include <cstdint>

#include "toolkit/core/application.h"
#include "toolkit/core/button.h"
#include "toolkit/core/edit.h"
#include "toolkit/core/form.h"
#include "toolkit/core/image.h"
#include "toolkit/core/label.h"
#include "toolkit/core/timer.h"

// The game's one window: a target to click, a score box, a start button, the interval label,
// the play area and the game timer.
class TForm1 : public tk::TForm {
 public:
  explicit TForm1(tk::TApplication& app);

  tk::TButton* Button1 = nullptr;  // the target
  tk::TButton* Button2 = nullptr;  // the start button
  tk::TEdit* Edit1 = nullptr;      // the score box; its text is the score
  tk::TImage* Image1 = nullptr;    // the play area
  tk::TLabel* Label1 = nullptr;    // shows the timer interval
  tk::TTimer* Timer1 = nullptr;    // the game timer

  void Button1Click(tk::TObject* sender);
  void Button2Click(tk::TObject* sender);
  void Edit1Change(tk::TObject* sender);
  void FormCreate(tk::TObject* sender);
  void Image1Click(tk::TObject* sender);
  void Timer1Timer(tk::TObject* sender);

 private:
  std::int32_t ReadScore() const;
  void WriteScore(std::int32_t score);
  void MoveTarget();
  void FillPlayArea();
};

extern TForm1* Form1;
// The score as it stood right after the target last moved.
extern std::int32_t scores;
