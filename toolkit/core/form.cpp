/*
 * Builds a form from layout text, then stands between its controls and the native peer. Load
 * parses the text, applies the form's own settings, has Adopt create each component and fill its
 * published field, and calls Loaded once everything exists. After AttachPeer, changes to controls
 * arrive in ControlChanged, which repaints, writes text or moves native controls; moves made
 * inside a handler collect in moved_ until ApplyMoves. Pointer presses on the surface are matched
 * to drawn controls here and become clicks.
 */
#include "form.h"

#include <algorithm>
#include <utility>

#include "application.h"
#include "button.h"
#include "drawn_controls.h"
#include "edit.h"
#include "errors.h"
#include "focus.h"
#include "image.h"
#include "label.h"
#include "null_backend.h"
#include "timer.h"

namespace tk {

// Names are compared exactly, case included. A class missing here makes NewComponent fail with the
// layout line.
std::unique_ptr<TComponent> CreateComponent(std::string_view class_name) {
  if (class_name == "TButton") return std::make_unique<TButton>();
  if (class_name == "TEdit") return std::make_unique<TEdit>();
  if (class_name == "TLabel") return std::make_unique<TLabel>();
  if (class_name == "TImage") return std::make_unique<TImage>();
  if (class_name == "TTimer") return std::make_unique<TTimer>();
  return nullptr;
}

namespace {

[[noreturn]] void FailAt(const LayoutNode& node, const std::string& reason) {
  throw ELayoutError("layout line " + std::to_string(node.line) + ": " + reason);
}

void ApplyProperties(TComponent& target, const LayoutNode& node,
                     const PropertyValue::HandlerLookup& handlers) {
  for (const LayoutProperty& property : node.properties) {
    const PropertyValue value(property, handlers);
    // False means that neither the class nor its bases know the name; it becomes an error here,
    // where the property's line is at hand.
    if (!target.ApplyProperty(property.name, value)) {
      value.Fail(node.class_name + " has no such property");
    }
  }
}

// A new component of the class `node` names; components hold no components of their own.
std::unique_ptr<TComponent> NewComponent(const LayoutNode& node) {
  if (!node.children.empty()) {
    FailAt(node, node.name + ": a " + node.class_name + " holds no components");
  }
  std::unique_ptr<TComponent> component = CreateComponent(node.class_name);
  if (!component) FailAt(node, "unknown component class " + node.class_name);
  return component;
}

}  // namespace

TForm::TForm(TApplication& app, std::string class_name)
    : app_(app), class_name_(std::move(class_name)), own_handlers_([this](const std::string& name) {
        // The map is searched when a layout asks for a name, not now, so handlers that a derived
        // constructor publishes later are found.
        const auto found = handlers_.find(name);
        return found == handlers_.end() ? TNotifyEvent() : found->second;
      }) {
  // The form is its own owner, so App() and Raise work for its own events as they do for its
  // components.
  SetForm(this);
}

TForm::~TForm() {
  // The native windows go first, while the controls they show still exist.
  peer_.reset();
  while (!components_.empty()) components_.pop_back();
}

void TForm::Adopt(const LayoutNode& node) {
  std::unique_ptr<TComponent> component = NewComponent(node);
  // The checks run before any setting is applied: the name must be published, not yet used, and of
  // a type that fits the field.
  const auto field = fields_.find(node.name);
  if (field == fields_.end()) FailAt(node, class_name_ + " has no field " + node.name);
  for (const auto& existing : components_) {
    if (existing->Name() == node.name) FailAt(node, node.name + " is created twice");
  }
  // This call also stores the pointer in the derived form's field, or nullptr when the type does
  // not fit.
  if (!field->second(component.get())) {
    FailAt(node, node.name + " is not a " + node.class_name + " in " + class_name_);
  }
  component->SetName(node.name);
  component->SetForm(this);
  ApplyProperties(*component, node, own_handlers_);
  // The component joins the list only after its settings are accepted. The list owns it; the
  // published field merely points to it.
  components_.push_back(std::move(component));
}

void TForm::Load(std::string_view layout_text) {
  const LayoutNode root = ParseLayout(layout_text);
  if (root.class_name != class_name_) {
    FailAt(root, "the layout is for " + root.class_name + ", not " + class_name_);
  }
  SetName(root.name);
  ApplyProperties(*this, root, own_handlers_);
  for (const LayoutNode& child : root.children) Adopt(child);
  // Adopt refuses components without a field; this loop catches the reverse, a field that no
  // component filled.
  for (const auto& field : fields_) {
    const std::string& name = field.first;
    const bool created = std::any_of(components_.begin(), components_.end(),
                                     [&name](const auto& c) { return c->Name() == name; });
    if (!created) throw ELayoutError("the layout of " + class_name_ + " does not create " + name);
  }
  // A separate pass, so that no component leaves the loading state before all of them exist and
  // every field is filled. The form itself comes last.
  for (const auto& component : components_) component->Loaded();
  Loaded();
}

void TForm::CheckLayoutSyntax(std::string_view layout_text) {
  const LayoutNode root = ParseLayout(layout_text);
  // Checking a layout applies settings only: it opens no window and starts no timer.
  NullBackend no_windows;
  const Resources no_resources;
  TApplication app(no_windows, no_resources);
  TForm form(app, root.class_name);
  // Handler() fails on an empty function, so each name gets one that does nothing; handler names
  // thus pass unchecked.
  const auto any_handler = [](const std::string&) -> TNotifyEvent { return [](TObject*) {}; };
  ApplyProperties(form, root, any_handler);
  // Each component lives only for its own check and gets no form. Published fields and repeated
  // names are not looked at.
  for (const LayoutNode& child : root.children)
    ApplyProperties(*NewComponent(child), child, any_handler);
}

bool TForm::ApplyProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Caption") {
    caption_ = value.String();
  } else if (name == "Left") {
    left_ = value.Integer();
  } else if (name == "Top") {
    top_ = value.Integer();
  } else if (name == "ClientWidth") {
    client_width_ = static_cast<int>(value.Unsigned());
  } else if (name == "ClientHeight") {
    client_height_ = static_cast<int>(value.Unsigned());
  } else if (name == "Color") {
    color_ = value.Color();
  } else if (name == "OnCreate") {
    OnCreate = value.Handler();
  } else if (name == "BorderStyle") {
    // Called for its check alone: another identifier fails the layout, and the result is not kept.
    value.Choice({"bsSizeable"});  // the only frame this toolkit offers
  } else if (name == "WindowState") {
    value.Choice({"wsNormal"});
  } else {
    return false;
  }
  return true;
}

std::vector<TWinControl*> TForm::TabOrderControls() const {
  std::vector<TWinControl*> controls;
  for (const auto& component : components_) {
    if (auto* control = dynamic_cast<TWinControl*>(component.get())) controls.push_back(control);
  }
  // Stable, so controls with equal TabOrder keep their creation order: orders 1, 0, 1 give the
  // second, the first, then the third.
  std::stable_sort(
      controls.begin(), controls.end(),
      [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
  return controls;
}

void TForm::AttachPeer(std::unique_ptr<FormPeer> peer) {
  // The peer must be in place before the loop over the drawn controls, because DrawnRect asks it
  // for the size of a caption.
  peer_ = std::move(peer);
  for (TWinControl* control : NativeControls()) peer_->AddNative(*control);
  // Records the starting rectangles, so that the first change already knows which area to paint
  // over.
  for (TGraphicControl* control : DrawnControls(*this)) drawn_at_[control] = DrawnRect(*control);
}

std::vector<TWinControl*> TForm::NativeControls() const {
  std::vector<TWinControl*> controls;
  for (const auto& component : components_) {
    if (auto* control = dynamic_cast<TWinControl*>(component.get())) controls.push_back(control);
  }
  return controls;
}

void TForm::ControlChanged(TControl& control, Change what) {
  if (!peer_) return;
  if (auto* drawn = dynamic_cast<TGraphicControl*>(&control)) {
    // Where it showed before must be painted over as well: a shorter caption, a move.
    const TRect now = DrawnRect(*drawn);
    // A reference into the map, so the assignment below updates the record for the next change.
    TRect& before = drawn_at_[drawn];
    if (before != now) peer_->Invalidate(before);
    peer_->Invalidate(now);
    before = now;
    return;
  }
  auto& native = static_cast<TWinControl&>(control);
  if (what == Change::Text) {
    if (auto* edit = dynamic_cast<TEdit*>(&native)) peer_->WriteText(*edit);
  } else if (what != Change::Bounds) {
    // Other changes to a native control, such as its colour, are not passed to the peer.
    return;
  } else if (app_.InHandler()) {
    // A handler sets Left and then Top: the control moves once, after the handler returns.
    if (std::find(moved_.begin(), moved_.end(), &native) == moved_.end()) {
      // Setting Left and then Top in one handler calls this twice but leaves one entry, and the
      // peer reads the final place.
      moved_.push_back(&native);
    }
  } else {
    TWinControl* const moved[] = {&native};
    peer_->BoundsChanged(moved);
  }
}

void TForm::ApplyMoves() {
  if (moved_.empty() || !peer_) return;
  // The list is emptied before the peer is called, so a move recorded during that call waits for
  // the next ApplyMoves instead of altering the list in use.
  const std::vector<TWinControl*> moved = std::exchange(moved_, {});
  peer_->BoundsChanged(moved);
}

void TForm::PointerDown(int x, int y) { pressed_ = DrawnControlAt(*this, x, y); }

void TForm::PointerUp(int x, int y) {
  // Cleared before the click runs, so each press gives at most one click.
  TGraphicControl* pressed = std::exchange(pressed_, nullptr);
  // The hit test is made afresh at the release, so a control that moved away or was covered in the
  // meantime is not clicked.
  if (pressed != nullptr && pressed == DrawnControlAt(*this, x, y)) pressed->Click();
}

void TForm::Show() {
  if (!peer_) return;
  peer_->Show();
  // A form without native controls has no first one, and the focus is left alone.
  if (TWinControl* first = FirstFocus(*this)) peer_->Focus(*first);
}

void TForm::CloseRequested() { app_.Terminate(); }

}  // namespace tk
