#include "edit.h"

namespace tk {

// Swapped, not moved: a short text moved in would be copied into the old buffer, and a huge
// paste's buffer would stay for good. The old text goes with the argument.
void TEdit::Store(std::string& text) { text_.swap(text); }

void TEdit::SetText(std::string text) {
  if (text == text_) return;
  Store(text);
  writing_ = true;
  {
    struct Written {
      bool& writing;
      ~Written() { writing = false; }
    } written{writing_};
    Changed(Change::Text);
  }
  Raise(OnChange);
}

void TEdit::UserEdited(std::string text) {
  if (writing_ || text == text_) return;
  Store(text);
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
