#include "qt_native_controls.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace tk {
namespace {
bool IsEnter(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
}  // namespace

void QtPushButton::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event)) {
    if (!event->isAutoRepeat()) enter_down_ = true;
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void QtPushButton::keyReleaseEvent(QKeyEvent* event) {
  if (IsEnter(event)) {
    event->accept();
    if (!event->isAutoRepeat() && enter_down_) {
      enter_down_ = false;
      click();
    }
    return;
  }
  QPushButton::keyReleaseEvent(event);
}

void QtPushButton::focusOutEvent(QFocusEvent* event) {
  enter_down_ = false;
  QPushButton::focusOutEvent(event);
}

void QtLineEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
    selectAll();
}

}  // namespace tk
