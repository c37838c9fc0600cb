#pragma once

#include <QLineEdit>
#include <QPushButton>

namespace tk {

// A push button that also clicks on the release of Enter while focused. The arrow keys that
// move the focus away from it reach the core through its window.
class QtPushButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool enter_down_ = false;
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
