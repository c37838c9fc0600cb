#pragma once

#include <optional>

#include "button.h"
#include "focus.h"

namespace tk {

// A key as a backend hands it to the core, translated from the platform's key code. Return
// and the keypad's Enter are both Enter; Shift+Tab is Tab with Shift.
enum class Key { Tab, Left, Right, Up, Down, Space, Enter, Other };

struct KeyModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

// The focus key that `key` is, if any. Ctrl or Alt with Tab is none: desktops keep those for
// switching windows and pages.
std::optional<FocusKey> FocusKeyOf(Key key, KeyModifiers modifiers);

// The key that `key` is on a focused button, if it clicks one.
std::optional<ClickKey> ClickKeyOf(Key key);

}  // namespace tk
