#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "colors.h"
#include "layout.h"

namespace tk {

class TApplication;
class TForm;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// An event handler; it receives the object that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

// Typed access to one layout property; a value of the wrong kind fails with its line.
class PropertyValue {
 public:
  using HandlerLookup = std::function<TNotifyEvent(const std::string& name)>;

  PropertyValue(const LayoutProperty& property, HandlerLookup handlers)
      : property_(property), handlers_(std::move(handlers)) {}

  std::int32_t Integer() const;
  std::uint32_t Unsigned() const;
  const std::string& String() const;
  bool Boolean() const;
  TColor Color() const;
  TNotifyEvent Handler() const;
  // The identifier, which must be one of `allowed`.
  const std::string& Choice(std::initializer_list<std::string_view> allowed) const;

  [[noreturn]] void Fail(const std::string& reason) const;

 private:
  const LayoutValue& Expect(LayoutValue::Kind kind, const char* what) const;

  const LayoutProperty& property_;
  HandlerLookup handlers_;
};

// Anything a form owns: controls and the timer.
class TComponent : public TObject {
 public:
  TComponent() = default;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The form that owns this component, or nullptr while it stands alone.
  TForm* Form() const { return form_; }
  void SetForm(TForm* form) { form_ = form; }

  // Applies one setting read from a layout; false when this class has no such property.
  virtual bool ApplyProperty(std::string_view name, const PropertyValue& value);
  // Runs once every setting of the layout has been applied.
  virtual void Loaded() { loading_ = false; }
  bool Loading() const { return loading_; }

 protected:
  // Every handler call goes through the application's dispatch point.
  void Raise(const TNotifyEvent& handler);
  TApplication* App() const;

 private:
  std::string name_;
  TForm* form_ = nullptr;
  bool loading_ = true;
};

}  // namespace tk
