#pragma once

#include <string>

#include "control.h"

namespace tk {

// A push button; OnClick comes from the mouse, or from Space or Enter while it has the focus.
class TButton : public TWinControl {
 public:
  const std::string& Caption() const { return caption_; }
  // The colour setting; backends whose buttons can take a colour show it on the face.
  TColor Color() const { return color_; }

  bool ApplyProperty(std::string_view name, const PropertyValue& value) override;

 private:
  std::string caption_;
  TColor color_ = clBtnFace;
};

}  // namespace tk
