#include "qt_native_controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <chrono>

namespace tk {
namespace {
bool ClicksAButton(const QKeyEvent* event) {
  return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
         event->key() == Qt::Key_Enter;
}

// The X server sends a held key's repeat as a release and then a press; the press was seen to
// come up to 6 ms after its release on a busy machine, so a release waits this long for it.
constexpr std::chrono::milliseconds kRepeatGrace{50};

constexpr int kTextMargin = 2;  // Qt's line edit keeps its text this far from its frame

}  // namespace

QtPushButton::QtPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  settle_.setSingleShot(true);
  settle_.setTimerType(Qt::PreciseTimer);
  settle_.setInterval(kRepeatGrace);
  connect(&settle_, &QTimer::timeout, this, &QtPushButton::SettleRelease);
}

// Space and Enter are handled here, not by QPushButton: it trusts isAutoRepeat(), which Qt
// sets only when the repeat's press had already arrived when it read the release.
void QtPushButton::keyPressEvent(QKeyEvent* event) {
  if (ClicksAButton(event)) {
    event->accept();
    if (pressed_.Press(event->key(), event->timestamp())) click();
    setDown(pressed_.Held());
    return;
  }
  QPushButton::keyPressEvent(event);
}

void QtPushButton::keyReleaseEvent(QKeyEvent* event) {
  if (ClicksAButton(event)) {
    event->accept();
    pressed_.Release(event->key(), event->timestamp());
    if (pressed_.ReleasePending()) settle_.start();
    return;
  }
  QPushButton::keyReleaseEvent(event);
}

void QtPushButton::SettleRelease() {
  if (!pressed_.Settle()) return;
  setDown(false);
  click();
}

void QtPushButton::focusOutEvent(QFocusEvent* event) {
  pressed_.Cancel();
  settle_.stop();
  setDown(false);
  QPushButton::focusOutEvent(event);
}

QtLineEdit::QtLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), length_(text.size()) {
  connect(this, &QLineEdit::textEdited, this, &QtLineEdit::Edited);
  connect(this, &QLineEdit::textChanged, this,
          [this](const QString& now) { length_ = now.size(); });
}

void QtLineEdit::Edited(const QString& text) {
  undo_characters_ += length_ + text.size();
  length_ = text.size();
  if (undo_characters_ > kUndoCharacters) emit HistoryOverflowed();
}

void QtLineEdit::ForgetUndoHistory() {
  undo_characters_ = 0;
  const int cursor = cursorPosition();
  const int selection_start = selectionStart();
  const int selection_length = selectionLength();
  setText(text());
  if (selection_start >= 0) {
    setSelection(selection_start, selection_length);
  } else {
    setCursorPosition(cursor);
  }
}

bool QtLineEdit::InUse() const {
  return busy_ > 0 || (since_input_.isValid() && !since_input_.hasExpired(1000));
}

bool QtLineEdit::event(QEvent* event) {
  if (event->isInputEvent()) since_input_.start();
  ++busy_;
  const bool handled = QLineEdit::event(event);
  --busy_;
  return handled;
}

void QtLineEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
    selectAll();
}

void QtLineEdit::paintEvent(QPaintEvent* event) {
  // A report shown while the box has the focus comes before its focus leaves.
  const bool caret_may_show = hasFocus() && QApplication::activeModalWidget() == nullptr;
  if (caret_may_show || length_ < kLongText) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect contents = style()
                             ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                             .marginsRemoved(textMargins())
                             .adjusted(kTextMargin, 0, -kTextMargin, 0);
  painter.setClipRect(contents);
  painter.setPen(palette().color(QPalette::Text));
  // Far more characters than fit, and the caret's end of them in view, as Qt scrolls it.
  const qsizetype fit = 2 * contents.width() / std::max(1, fontMetrics().averageCharWidth()) + 2;
  const QString whole = text();
  const qsizetype caret = cursorPosition();
  if (caret <= fit) {
    painter.drawText(contents, Qt::AlignLeft | Qt::AlignVCenter, whole.left(fit));
  } else {
    painter.drawText(contents, Qt::AlignRight | Qt::AlignVCenter, whole.mid(caret - fit, fit));
  }
}

}  // namespace tk
