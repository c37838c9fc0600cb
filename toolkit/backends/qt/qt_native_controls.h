#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "../../core/pressed_key.h"

namespace tk {

// A push button that clicks once for each press of Space or Enter while focused, on the key's
// release however long it is held, and moves the focus with the arrow keys: Right and Down
// forwards, Left and Up backwards.
class QtPushButton : public QPushButton {
  Q_OBJECT

 public:
  QtPushButton(const QString& text, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void SettleRelease();

  PressedKey pressed_;
  QTimer settle_;  // runs while a release waits for the repeat's press
};

// A one-line edit box that selects its whole text whenever it receives the focus from the
// keyboard or from its window, so typing replaces the score.
class QtLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

}  // namespace tk
