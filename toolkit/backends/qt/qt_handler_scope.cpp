#include "qt_handler_scope.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tk {
namespace {

struct Held {
  QPointer<QWidget> native;
  std::function<void()> place;
};

// Qt runs every handler on the GUI thread.
std::vector<Held>& HeldPlacements() {
  static std::vector<Held> held;
  return held;
}

}  // namespace

int QtHandlerScope::depth_ = 0;

QtHandlerScope::~QtHandlerScope() {
  --depth_;
  // Every scope applies what is held: an inner one runs inside a nested event loop (the
  // error report's), whose window must show what its handlers did.
  ApplyHeld();
}

void QtHandlerScope::Place(QWidget* native, std::function<void()> place) {
  if (depth_ == 0) {
    place();
    return;
  }
  auto& held = HeldPlacements();
  const auto same = std::find_if(held.begin(), held.end(),
                                 [native](const Held& h) { return h.native == native; });
  if (same != held.end()) {
    same->place = std::move(place);
  } else {
    held.push_back({native, std::move(place)});
  }
}

void QtHandlerScope::ApplyHeld() {
  std::vector<Held> held = std::exchange(HeldPlacements(), {});
  for (Held& h : held) {
    if (h.native) h.place();
  }
}

}  // namespace tk
