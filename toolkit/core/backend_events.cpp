/*
 * Passes a backend's input and paint events on to the forms and controls they concern. Most calls
 * forward directly; the key functions first decide whether the core takes the key, and their
 * result tells the backend whether to withhold it from the native control.
 */
#include "backend_events.h"

#include "backend.h"
#include "button.h"
#include "edit.h"
#include "form.h"

namespace tk::events {

void Click(TWinControl& control) { control.Click(); }

void PointerDown(TForm& form, int x, int y) { form.PointerDown(x, y); }

void PointerUp(TForm& form, int x, int y) { form.PointerUp(x, y); }

void PointerCancel(TForm& form) { form.PointerCancel(); }

void UserEdit(TEdit& edit, std::string text) { edit.UserEdited(std::move(text)); }

bool KeyDown(TWinControl& focused, Key key, KeyModifiers modifiers, std::uint64_t time,
             RepeatMark mark) {
  // Focus keys are tried before click keys, so a key that counts as both moves the focus and never
  // reaches the button.
  if (const std::optional<FocusKey> focus_key = FocusKeyOf(key, modifiers)) {
    TForm* form = focused.Form();
    TWinControl* next = form != nullptr ? NextFocus(*form, focused, *focus_key) : nullptr;
    if (next == nullptr) return false;  // an arrow key in the box moves its caret
    if (form->Peer() != nullptr) form->Peer()->Focus(*next);
    return true;
  }
  auto* button = dynamic_cast<TButton*>(&focused);
  const std::optional<ClickKey> click_key = ClickKeyOf(key);
  if (button == nullptr || !click_key) return false;
  button->ClickKeyDown(*click_key, time, mark);
  return true;
}

// Focus keys are not looked up here: a release is taken only for a click key on a button.
bool KeyUp(TWinControl& focused, Key key, KeyModifiers, std::uint64_t time, RepeatMark mark) {
  auto* button = dynamic_cast<TButton*>(&focused);
  const std::optional<ClickKey> click_key = ClickKeyOf(key);
  if (button == nullptr || !click_key) return false;
  button->ClickKeyUp(*click_key, time, mark);
  return true;
}

void FocusLeft(TWinControl& control) {
  // Other controls keep no pressed key here, so they need nothing.
  if (auto* button = dynamic_cast<TButton*>(&control)) button->FocusLost();
}

void CloseRequest(TForm& form) { form.CloseRequested(); }

void Paint(const TForm& form, FormPainter& painter) { PaintDrawnControls(form, painter); }

}  // namespace tk::events
