#include "backend_events.h"

#include "backend.h"
#include "edit.h"
#include "form.h"

namespace tk::events {

void Click(TControl& control) { control.Click(); }

void UserEdit(TEdit& edit, std::string text) { edit.UserEdited(std::move(text)); }

bool FocusKeyDown(TWinControl& focused, FocusKey key) {
  TForm* form = focused.Form();
  TWinControl* next = form != nullptr ? NextFocus(*form, focused, key) : nullptr;
  if (next == nullptr) return false;
  if (form->Peer() != nullptr) form->Peer()->Focus(*next);
  return true;
}

void CountdownElapsed(TTimer& timer, CountdownId id) { timer.Elapsed(id); }

void CloseRequest(TForm& form) { form.CloseRequested(); }

void Paint(const TForm& form, FormPainter& painter) { PaintDrawnControls(form, painter); }

}  // namespace tk::events
