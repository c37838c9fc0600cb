#pragma once

#include "control.h"

namespace tk {

class TForm;

// The keys that move the focus between a form's native controls.
enum class FocusKey { Tab, ShiftTab, Left, Right, Up, Down };

// The control that `key` moves the focus to from `focused`, or nullptr when the key is not a
// focus key there. Tab walks the tab order forwards and Shift+Tab backwards, wrapping round;
// on a button the arrow keys do the same (Right and Down forwards, Left and Up backwards),
// while in an edit box they belong to the box and move its caret.
TWinControl* NextFocus(const TForm& form, const TWinControl& focused, FocusKey key);

// The control that takes the focus when the form is first shown: the first in tab order.
TWinControl* FirstFocus(const TForm& form);

}  // namespace tk
