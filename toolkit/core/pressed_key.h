#pragma once

#include <cstdint>

namespace tk {

// What the platform says of a key event's auto-repeat.
enum class RepeatMark {
  // It cannot tell: X without XKB's detectable auto-repeat repeats a held key as a release and
  // a press of one timestamp, so a button's release waits a moment for such a press.
  Unmarked,
  // The key's own press or release; the platform marks every repeat, so a release is the end.
  Physical,
  // The platform's repeat of a held key (a press, or the release some platforms pair with it).
  Repeat,
};

// The press of a key that clicks a focused button (Space or Enter), told apart from the
// windowing system's auto-repeat. X repeats a held key as a release and a new press with one
// timestamp, and the new press may still be on its way when the release is read; so an
// unmarked release is held back, and only ends the press once Settle finds that no such press
// followed it. Where the platform marks its repeats, a release ends the press at once.
// One physical press gives one click, on its release, however long the key is held.
class PressedKey {
 public:
  // A press of `key` at `time` (the windowing system's milliseconds). True when a release held
  // back before it turns out to have ended a press, so the button clicks now.
  bool Press(int key, std::uint64_t time, RepeatMark mark) {
    // A marked repeat belongs to the press already held, or to one made before the focus came.
    if (mark == RepeatMark::Repeat) return false;
    if (held_ && release_pending_) {
      release_pending_ = false;
      if (key == key_ && time == released_at_) return false;  // the server's repeat
      key_ = key;  // a new press: the held-back release was the end of the last one
      return true;
    }
    if (!held_) {  // else the key already down repeats, or another key comes while it is held
      held_ = true;
      key_ = key;
    }
    return false;
  }

  // A release of `key` at `time`. True when it ends the held press now, so the button clicks;
  // an unmarked release of the held key waits for Press or Settle instead.
  bool Release(int key, std::uint64_t time, RepeatMark mark) {
    if (!held_ || key != key_ || mark == RepeatMark::Repeat) return false;
    if (mark == RepeatMark::Physical) {
      Cancel();
      return true;
    }
    release_pending_ = true;
    released_at_ = time;
    return false;
  }

  // No repeat followed the held-back release: true when it ended a press, so the button clicks.
  bool Settle() {
    if (!release_pending_) return false;
    Cancel();
    return true;
  }

  // The button lost the focus: the press ends without a click.
  void Cancel() { held_ = release_pending_ = false; }

  // A key is down on the button, or its release is held back.
  bool Held() const { return held_; }
  bool ReleasePending() const { return release_pending_; }

 private:
  bool held_ = false;
  int key_ = 0;
  bool release_pending_ = false;
  std::uint64_t released_at_ = 0;
};

}  // namespace tk
