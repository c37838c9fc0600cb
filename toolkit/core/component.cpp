/*
 * Turns the raw values of a parsed layout into typed settings and passes component events on to
 * the application. The typed readers of PropertyValue check a value's kind and, where one applies,
 * its range; a mismatch ends in Fail, which throws with the layout line and the property name.
 * Raise finds the application through the owning form and sends the handler to its dispatch point.
 */
#include "component.h"

#include <array>
#include <utility>

#include "application.h"
#include "errors.h"
#include "form.h"

namespace tk {
namespace {

struct NamedColor {
  std::string_view name;
  TColor color;
};
constexpr std::array kNamedColors{
    NamedColor{"clBlack", clBlack},           NamedColor{"clAqua", clAqua},
    NamedColor{"clPurple", clPurple},         NamedColor{"clBtnFace", clBtnFace},
    NamedColor{"clWindowText", clWindowText},
};

}  // namespace

void PropertyValue::Fail(const std::string& reason) const {
  throw ELayoutError("layout line " + std::to_string(property_.line) + ": " + property_.name +
                     ": " + reason);
}

const LayoutValue& PropertyValue::Expect(LayoutValue::Kind kind, const char* what) const {
  // Fail does not return, so a caller can read the member that matches `kind` without a check of
  // its own.
  if (property_.value.kind != kind) Fail(std::string("expected ") + what);
  return property_.value;
}

std::int32_t PropertyValue::Integer() const {
  const std::int64_t n = Expect(LayoutValue::Kind::Integer, "a whole number").integer;
  if (n > 0x7FFFFFFF) Fail("number out of range");
  return static_cast<std::int32_t>(n);
}

std::uint32_t PropertyValue::Unsigned() const {
  const std::int64_t n = Expect(LayoutValue::Kind::Integer, "a whole number").integer;
  if (n < 0) Fail("expected a number of at least 0");
  return static_cast<std::uint32_t>(n);
}

const std::string& PropertyValue::String() const {
  return Expect(LayoutValue::Kind::String, "a string").text;
}

bool PropertyValue::Boolean() const { return Choice({"False", "True"}) == "True"; }

TColor PropertyValue::Color() const {
  if (property_.value.kind == LayoutValue::Kind::Integer) {
    const std::int64_t n = property_.value.integer;
    // With 24 bits at most, a number cannot carry kSystemColorFlag: 0x01000000 is refused, and
    // clBtnFace can be reached by name only.
    if (n < 0 || n > 0xFFFFFF) Fail("a colour number runs from 0 to 0xFFFFFF");
    return static_cast<TColor>(n);
  }
  const std::string& name = Expect(LayoutValue::Kind::Identifier, "a colour").text;
  for (const NamedColor& c : kNamedColors) {
    if (c.name == name) return c.color;
  }
  Fail("unknown colour " + name);
}

TNotifyEvent PropertyValue::Handler() const {
  const std::string& name = Expect(LayoutValue::Kind::Identifier, "a handler name").text;
  // A missing lookup and an unknown name both end as an empty function, so the one test below
  // covers both.
  TNotifyEvent handler = handlers_ ? handlers_(name) : TNotifyEvent();
  if (!handler) Fail("the form has no handler " + name);
  return handler;
}

const std::string& PropertyValue::Choice(std::initializer_list<std::string_view> allowed) const {
  const std::string& ident = Expect(LayoutValue::Kind::Identifier, "a name").text;
  std::string choices;
  for (const std::string_view option : allowed) {
    if (ident == option) return ident;
    // The list grows with each option that misses, so it is complete when the loop ends: Boolean
    // reading `Maybe` fails with "expected one of False, True".
    choices += (choices.empty() ? "" : ", ") + std::string(option);
  }
  Fail("expected one of " + choices);
}

bool TComponent::ApplyProperty(std::string_view, const PropertyValue&) { return false; }

TApplication* TComponent::App() const { return form_ ? &form_->Application() : nullptr; }

void TComponent::Raise(const TNotifyEvent& handler) {
  // A component without a form has no application to dispatch through, so its event is dropped.
  if (TApplication* app = App()) app->Dispatch(handler, this);
}

}  // namespace tk
