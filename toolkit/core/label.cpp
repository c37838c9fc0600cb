/*
 * Stores a label's caption and colour setting, from code or from a layout.
 */
#include "label.h"

namespace tk {

void TLabel::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed(Change::Text);
}

bool TLabel::ApplyProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Caption") {
    // Set directly, without the Changed call that SetCaption makes.
    caption_ = value.String();
  } else if (name == "ParentColor") {
    parent_color_ = value.Boolean();
  } else {
    return TGraphicControl::ApplyProperty(name, value);
  }
  return true;
}

}  // namespace tk
