#pragma once

#include <string>

#include "control.h"

namespace tk {

// One line of text drawn on the form with a transparent background; its size follows the
// caption, so Width and Height are only where it starts.
class TLabel : public TGraphicControl {
 public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // The stored layout's setting, kept as read. A label has no colour of its own: its caption
  // is painted in the window text colour on whatever lies below, so this changes nothing shown.
  bool ParentColor() const { return parent_color_; }

  bool ApplyProperty(std::string_view name, const PropertyValue& value) override;

 private:
  std::string caption_;
  bool parent_color_ = true;
};

}  // namespace tk
