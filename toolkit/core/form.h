#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend.h"
#include "component.h"
#include "control.h"

namespace tk {

class TApplication;

// A top-level window built from the stored layout of its class. A derived form publishes
// the fields and handlers its layout names; building fails, naming the line and the reason,
// when the layout creates something the form did not publish, leaves a published field
// empty, names an unknown handler or property, or when no layout is stored for the class.
class TForm : public TComponent {
 public:
  TForm(TApplication& app, std::string class_name);
  ~TForm() override;

  TApplication& Application() const { return app_; }
  const std::string& ClassName() const { return class_name_; }

  const std::string& Caption() const { return caption_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int ClientWidth() const { return client_width_; }
  int ClientHeight() const { return client_height_; }
  TColor Color() const { return color_; }

  // Every component in the order the layout creates them.
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
  // The controls that take the focus, in tab order.
  std::vector<TWinControl*> TabOrderControls() const;

  TNotifyEvent OnCreate;

  // Builds the form from its class's stored layout.
  void Load(std::string_view layout_text);
  // Checks a layout as far as it can be without its form class: the syntax, the component
  // classes, and each property's name and kind of value. Throws ELayoutError.
  static void CheckLayoutSyntax(std::string_view layout_text);
  bool ApplyProperty(std::string_view name, const PropertyValue& value) override;

  // Takes the form's native side and has it add the native controls, bottom to top.
  void AttachPeer(std::unique_ptr<FormPeer> peer);
  FormPeer* Peer() const { return peer_.get(); }
  // The native controls from the bottom to the top: in creation order, each above those
  // created before it, so the target jumping over the score box can still be hit.
  std::vector<TWinControl*> NativeControls() const;
  // Tells the peer what it must do about the change: repaint where a drawn control was and
  // now is, write an edit box's new text, or move a native control, which waits while a
  // handler runs until the application hands the peer the moves with ApplyMoves.
  void ControlChanged(TControl& control, Change what);
  // Hands the peer every native control moved since the last call, each once.
  void ApplyMoves();

  // The primary mouse button went down or up at (x, y) of the surface, or the press was lost.
  // A drawn control is clicked when the press and the release both fall on it, the topmost
  // at each point.
  void PointerDown(int x, int y);
  void PointerUp(int x, int y);
  void PointerCancel() { pressed_ = nullptr; }

  // Shows the window with the focus on its first control in tab order.
  void Show();

  // The user closed the window: it closes without a question and the application ends.
  void CloseRequested();

 protected:
  template <class T>
  void Publish(std::string name, T*& field) {
    fields_[std::move(name)] = [&field](TComponent* c) {
      auto* typed = dynamic_cast<T*>(c);
      field = typed;
      return typed != nullptr;
    };
  }
  template <class F>
  void Publish(std::string name, void (F::*handler)(TObject* sender)) {
    auto* self = static_cast<F*>(this);
    handlers_[std::move(name)] = [self, handler](TObject* sender) { (self->*handler)(sender); };
  }

 private:
  void Adopt(const LayoutNode& node);

  TApplication& app_;
  std::string class_name_;
  std::string caption_;
  int left_ = 0;
  int top_ = 0;
  int client_width_ = 0;
  int client_height_ = 0;
  TColor color_ = clBtnFace;
  std::vector<std::unique_ptr<TComponent>> components_;
  std::map<std::string, std::function<bool(TComponent*)>, std::less<>> fields_;
  std::map<std::string, TNotifyEvent, std::less<>> handlers_;
  PropertyValue::HandlerLookup own_handlers_;  // the published handlers, by name
  std::unique_ptr<FormPeer> peer_;
  std::vector<TWinControl*> moved_;  // by running handlers, in the order they first moved
  std::map<const TGraphicControl*, TRect> drawn_at_;  // where each drawn control last showed
  TGraphicControl* pressed_ = nullptr;                // the drawn control the mouse went down on
};

// A component of a class the layouts may name; nullptr for an unknown class.
std::unique_ptr<TComponent> CreateComponent(std::string_view class_name);

}  // namespace tk
