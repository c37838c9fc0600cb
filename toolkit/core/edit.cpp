#include "edit.h"

namespace tk {

void TEdit::SetText(std::string text) {
  if (text == text_) return;
  // Swapped, not moved: a short text moved in would be copied into the old buffer, and a huge
  // paste's buffer would stay for good. The old text goes with the argument.
  text_.swap(text);
  Changed(Change::Text);
  Raise(OnChange);
}

bool TEdit::ApplyProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Text") {
    text_ = value.String();  // building from the layout raises no OnChange
  } else if (name == "OnChange") {
    OnChange = value.Handler();
  } else {
    return TWinControl::ApplyProperty(name, value);
  }
  return true;
}

}  // namespace tk
