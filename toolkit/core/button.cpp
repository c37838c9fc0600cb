#include "button.h"

#include "application.h"
#include "backend.h"
#include "form.h"

namespace tk {

TButton::~TButton() { StopSettling(); }

void TButton::ClickKeyDown(ClickKey key, std::uint64_t time, RepeatMark mark) {
  const bool ended_a_press = pressed_.Press(static_cast<int>(key), time, mark);
  StopSettling();  // no release waits any more
  ShowDown(pressed_.Held());
  if (ended_a_press) Click();
}

void TButton::ClickKeyUp(ClickKey key, std::uint64_t time, RepeatMark mark) {
  if (mark == RepeatMark::Repeat) return;
  // Up at once, though an unmarked release's click waits: a repeat's press puts it down again
  // before a repaint.
  ShowDown(false);
  if (pressed_.Release(static_cast<int>(key), time, mark)) {
    Click();
    return;
  }
  if (!pressed_.ReleasePending()) return;
  StopSettling();
  if (TApplication* app = App()) {
    settling_ = app->GetBackend().StartOneShot(kRepeatGraceMs, [this] {
      settling_ = 0;
      Settle();
    });
  }
  // Without a timer the release cannot wait for a repeat: it ends the press at once.
  if (settling_ == 0) Settle();
}

void TButton::FocusLost() {
  pressed_.Cancel();
  StopSettling();
  ShowDown(false);
}

void TButton::ShowDown(bool down) {
  if (Form() != nullptr && Form()->Peer() != nullptr) Form()->Peer()->ShowButtonDown(*this, down);
}

void TButton::StopSettling() {
  if (settling_ == 0) return;
  if (TApplication* app = App()) app->GetBackend().StopCountdown(settling_);
  settling_ = 0;
}

void TButton::Settle() {
  if (pressed_.Settle()) Click();
}

bool TButton::ApplyProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Caption") {
    caption_ = value.String();
  } else if (name == "Color") {
    color_ = value.Color();
  } else {
    return TWinControl::ApplyProperty(name, value);
  }
  return true;
}

}  // namespace tk
