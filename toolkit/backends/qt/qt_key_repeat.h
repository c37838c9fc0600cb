#pragma once

#include "../../core/pressed_key.h"

namespace tk {

// What a key event that Qt did not mark as a repeat means on this display. Qt marks the
// repeats of Wayland, Windows and macOS itself. On X11 the server repeats a held key as a
// release and a press, and Qt marks the pair only when the press has arrived by the time it
// reads the release; so this asks the server for XKB's detectable auto-repeat (a held key
// repeats as presses alone), and only a server that refuses leaves releases unmarked.
// Call once, after the QApplication exists.
RepeatMark UnrepeatedKeyMark();

}  // namespace tk
