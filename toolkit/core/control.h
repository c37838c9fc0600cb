#pragma once

#include "component.h"

namespace tk {

class TForm;
class TWinControl;
namespace events {
void Click(TWinControl& control);
}  // namespace events

// What a backend's form peer is told about a control after it changed.
enum class Change { Bounds, Text, Picture };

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

  TNotifyEvent OnClick;

 protected:
  // A native control's click comes from its backend, a drawn control's from its form, a
  // button's from its keys too.
  friend void events::Click(TWinControl& control);
  friend class TForm;
  void Click() { Raise(OnClick); }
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
