#pragma once

#include <cstdint>
#include <string>

#include "control.h"
#include "pressed_key.h"
#include "timer.h"

namespace tk {

// The keys that click a focused button. Return and the keypad's Enter are both Enter.
enum class ClickKey { Space, Enter };

class TWinControl;
enum class Key;
struct KeyModifiers;
namespace events {
bool KeyDown(TWinControl& focused, Key key, KeyModifiers modifiers, std::uint64_t time,
             RepeatMark mark);
bool KeyUp(TWinControl& focused, Key key, KeyModifiers modifiers, std::uint64_t time,
           RepeatMark mark);
void FocusLeft(TWinControl& control);
}  // namespace events

// A push button; OnClick comes from the mouse, or from Space or Enter while it has the focus:
// one click for each physical press, on its release, however long the key is held.
class TButton : public TWinControl {
 public:
  // A windowing system that does not mark its repeats may send a held key's repeat as a
  // release and a press, the press arriving a few milliseconds after the release; such an
  // unmarked release waits this long for it.
  static constexpr std::uint32_t kRepeatGraceMs = 50;

  ~TButton() override;

  const std::string& Caption() const { return caption_; }
  // The colour setting; backends whose buttons can take a colour show it on the face.
  TColor Color() const { return color_; }

  bool ApplyProperty(std::string_view name, const PropertyValue& value) override;

 private:
  friend bool events::KeyDown(TWinControl&, Key, KeyModifiers, std::uint64_t, RepeatMark);
  friend bool events::KeyUp(TWinControl&, Key, KeyModifiers, std::uint64_t, RepeatMark);
  friend void events::FocusLeft(TWinControl& control);
  // Space or Enter on the focused button, with the windowing system's timestamp in
  // milliseconds and what it says of the event's auto-repeat.
  void ClickKeyDown(ClickKey key, std::uint64_t time, RepeatMark mark);
  void ClickKeyUp(ClickKey key, std::uint64_t time, RepeatMark mark);
  // The button lost the focus: a key held on it ends without a click.
  void FocusLost();

  void StopSettling();
  void Settle();
  // Shows the native button down while a key is held on it.
  void ShowDown(bool down);

  std::string caption_;
  TColor color_ = clBtnFace;
  PressedKey pressed_;
  CountdownId settling_ = 0;  // the one-shot that ends a release no repeat followed
};

}  // namespace tk
