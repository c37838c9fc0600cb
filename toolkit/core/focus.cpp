/*
 * Works out where a focus key leads in a form's tab order. StepOf reduces the key to a direction,
 * and NextFocus goes one place that way in the list from TabOrderControls. The functions here only
 * return a control; giving it the focus is left to the caller.
 */
#include "focus.h"

#include <algorithm>

#include "button.h"
#include "form.h"

namespace tk {
namespace {

enum class Step { None, Forwards, Backwards };

Step StepOf(const TWinControl& focused, FocusKey key) {
  const bool button = dynamic_cast<const TButton*>(&focused) != nullptr;
  switch (key) {
    case FocusKey::Tab:
      return Step::Forwards;
    case FocusKey::ShiftTab:
      return Step::Backwards;
    case FocusKey::Right:
    case FocusKey::Down:
      return button ? Step::Forwards : Step::None;
    case FocusKey::Left:
    case FocusKey::Up:
      return button ? Step::Backwards : Step::None;
  }
  return Step::None;
}

}  // namespace

TWinControl* NextFocus(const TForm& form, const TWinControl& focused, FocusKey key) {
  const Step step = StepOf(focused, key);
  if (step == Step::None) return nullptr;
  const std::vector<TWinControl*> order = form.TabOrderControls();
  const auto at = std::find(order.begin(), order.end(), &focused);
  if (at == order.end()) return nullptr;
  const auto index = static_cast<std::size_t>(at - order.begin());
  // One step back is taken as size - 1 steps forwards, which keeps the unsigned index from going
  // below 0: with 3 controls, index 0 goes to (0 + 2) % 3 = 2, the last.
  const std::size_t by = step == Step::Forwards ? 1 : order.size() - 1;
  return order[(index + by) % order.size()];
}

TWinControl* FirstFocus(const TForm& form) {
  const std::vector<TWinControl*> order = form.TabOrderControls();
  return order.empty() ? nullptr : order.front();
}

}  // namespace tk
