#include "button.h"

namespace tk {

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
