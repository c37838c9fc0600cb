#pragma once

#include "component.h"

namespace tk {

// What a backend's form peer is told about a control after it changed.
enum class Change { Bounds, Text, Color, Picture };

// A component with a place in its form's client area.
class TControl : public TComponent {
 public:
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left);
  void SetTop(int top);

  bool ApplyProperty(std::string_view name, const PropertyValue& value) override;

  // Raised by the backend when the user clicks the control.
  void Click() { Raise(OnClick); }
  TNotifyEvent OnClick;

 protected:
  void Changed(Change what);

 private:
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// A control the windowing system shows as a native child window; it can take the focus,
// and it always lies above the drawn controls.
class TWinControl : public TControl {
 public:
  int TabOrder() const { return tab_order_; }
  bool ApplyProperty(std::string_view name, const PropertyValue& value) override;

 private:
  int tab_order_ = 0;
};

// A control drawn onto its form's own surface, in creation order.
class TGraphicControl : public TControl {};

}  // namespace tk
