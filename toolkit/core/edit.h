#pragma once

#include <string>

#include "control.h"

namespace tk {

class TEdit;
namespace events {
void UserEdit(TEdit& edit, std::string text);
}  // namespace events

// A one-line edit box. OnChange runs once for every change of the text, whether code or the
// user made it, and never for a write of the text it already holds.
class TEdit : public TWinControl {
 public:
  const std::string& Text() const { return text_; }

  // Runs OnChange to its end before returning. A failure inside OnChange goes to the error
  // report and does not reach the caller, which goes on with its next step.
  void SetText(std::string text);

  TNotifyEvent OnChange;

  bool ApplyProperty(std::string_view name, const PropertyValue& value) override;

 private:
  // An editing action of the user changed the text (events::UserEdit). The box already
  // shows it, so it is not written back, which would lose the caret; and what the box reports
  // while the core writes to it is not the user's.
  friend void events::UserEdit(TEdit& edit, std::string text);
  void UserEdited(std::string text);

  void Store(std::string& text);

  std::string text_;
  bool writing_ = false;  // the native box is being given the text
};

}  // namespace tk
