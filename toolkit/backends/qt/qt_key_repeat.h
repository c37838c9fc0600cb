#pragma once

#include <cstdint>

#include "../../core/pressed_key.h"

struct xcb_connection_t;

namespace tk {

// What a key event that Qt did not mark as a repeat means on this display. Qt marks the
// repeats of Wayland, Windows and macOS itself. On X11 the server repeats a held key as a
// release and a press, and Qt marks the pair only when the press has arrived by the time it
// reads the release; so this asks the server for XKB's detectable auto-repeat (a held key
// repeats as presses alone), and only a server that refuses leaves releases unmarked.
// The request goes out when this is made, after the QApplication; its answer is read at the
// first key, so start-up never waits for the server.
class UnrepeatedKeys {
 public:
  UnrepeatedKeys();
  ~UnrepeatedKeys();
  UnrepeatedKeys(const UnrepeatedKeys&) = delete;
  UnrepeatedKeys& operator=(const UnrepeatedKeys&) = delete;

  RepeatMark Mark();

 private:
  xcb_connection_t* connection_ = nullptr;
  unsigned int request_ = 0;  // the sequence number of the unanswered request, or 0
  RepeatMark mark_ = RepeatMark::Physical;
};

}  // namespace tk
