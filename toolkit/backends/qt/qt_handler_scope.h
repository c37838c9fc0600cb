#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace tk {

// Marks a handler run from Qt. A native window that the handler moves or resizes is placed
// once, when the handler returns (or before it opens the error report), not at every
// change: a jump sets Left and then Top, and each placement of a native window costs a
// round trip to the X server and one more configure of the window.
class QtHandlerScope {
 public:
  QtHandlerScope() { ++depth_; }
  ~QtHandlerScope();
  QtHandlerScope(const QtHandlerScope&) = delete;
  QtHandlerScope& operator=(const QtHandlerScope&) = delete;

  // Runs `place` for `native` at once outside a handler, otherwise holds it; a later
  // placement of the same window replaces the one held.
  static void Place(QWidget* native, std::function<void()> place);
  // Runs every held placement now.
  static void ApplyHeld();

 private:
  static int depth_;
};

}  // namespace tk
