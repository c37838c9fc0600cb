/*
 * Narrows backend keys to those that move the focus or click a button, with an empty result for
 * the rest.
 */
#include "keys.h"

namespace tk {

std::optional<FocusKey> FocusKeyOf(Key key, KeyModifiers modifiers) {
  switch (key) {
    case Key::Tab:
      if (modifiers.control || modifiers.alt) return std::nullopt;
      return modifiers.shift ? FocusKey::ShiftTab : FocusKey::Tab;
    case Key::Left:
      // Modifiers are looked at only for Tab; an arrow key counts whichever of them are held.
      return FocusKey::Left;
    case Key::Right:
      return FocusKey::Right;
    case Key::Up:
      return FocusKey::Up;
    case Key::Down:
      return FocusKey::Down;
    default:
      return std::nullopt;
  }
}

std::optional<ClickKey> ClickKeyOf(Key key) {
  switch (key) {
    case Key::Space:
      return ClickKey::Space;
    case Key::Enter:
      return ClickKey::Enter;
    default:
      return std::nullopt;
  }
}

}  // namespace tk
