#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "../core/application.h"
#include "../core/form.h"

namespace tk {

// Makes a form of one of a program's form classes.
using FormMaker = std::function<std::unique_ptr<TForm>(TApplication&)>;

template <class T>
std::unique_ptr<TForm> MakeForm(TApplication& app) {
  return std::make_unique<T>(app);
}

// The whole of a program's build-time layout checker, whose arguments are layout files: loads
// each into the form class it is stored for, as the program does when it starts, so that a
// component, field or handler the class does not publish fails the build. Prints
// "FILE: layout line N: reason" (or "FILE: reason" when no line is at fault) for each layout
// that does not load, and returns 1 if any did not, 2 without arguments, else 0.
// With "--first-frame LAYOUT PAGE_IN PAGE_OUT STYLE_IN STYLE_OUT" it loads the one layout and
// writes the web page with the form's first look in place of the line kFirstFrameMarker,
// and the style sheet with the rules that place it added (see first_frame.h).
inline constexpr const char* kFirstFrameMarker = "<!-- the window's first look -->";
int CheckLayouts(int argc, char** argv, const std::vector<FormMaker>& form_classes);

}  // namespace tk
