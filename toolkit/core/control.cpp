/*
 * Holds a control's place and size and tells its form when code moves it. The setters report
 * through Changed, while ApplyProperty writes the fields directly, so applying a layout sends no
 * reports.
 */
#include "control.h"

#include "form.h"

namespace tk {

void TControl::SetLeft(int left) {
  if (left == left_) return;
  left_ = left;
  Changed(Change::Bounds);
}

void TControl::SetTop(int top) {
  if (top == top_) return;
  top_ = top;
  Changed(Change::Bounds);
}

void TControl::Changed(Change what) {
  // Loading() holds until Loaded has run, so a form still being built hears of no change.
  if (Form() != nullptr && !Loading()) Form()->ControlChanged(*this, what);
}

bool TControl::ApplyProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Left") {
    left_ = value.Integer();
  } else if (name == "Top") {
    top_ = value.Integer();
  } else if (name == "Width") {
    width_ = static_cast<int>(value.Unsigned());
  } else if (name == "Height") {
    height_ = static_cast<int>(value.Unsigned());
  } else if (name == "OnClick") {
    OnClick = value.Handler();
  } else {
    return false;
  }
  return true;
}

bool TWinControl::ApplyProperty(std::string_view name, const PropertyValue& value) {
  if (name == "TabOrder") {
    tab_order_ = static_cast<int>(value.Unsigned());
    return true;
  }
  return TControl::ApplyProperty(name, value);
}

}  // namespace tk
