#include "qt_native_controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <utility>

#include "../../core/backend_events.h"

namespace tk {
namespace {

constexpr int kTextMargin = 2;  // Qt's line edit keeps its text this far from its frame

}  // namespace

QtPushButton::QtPushButton(TButton& button, const QString& text, QWidget* parent)
    : QPushButton(text, parent), button_(button) {}

void QtPushButton::focusOutEvent(QFocusEvent* event) {
  events::FocusLeft(button_);
  QPushButton::focusOutEvent(event);
}

void QtPushButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
    event->ignore();
    return;
  }
  pressed_ = true;
  setDown(true);  // painted later, unlike QAbstractButton's repaint
  event->accept();
}

void QtPushButton::mouseMoveEvent(QMouseEvent* event) {
  QPushButton::mouseMoveEvent(event);  // the hover look of some styles
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
  setDown(hitButton(event->position().toPoint()));
  event->accept();
}

void QtPushButton::mouseReleaseEvent(QMouseEvent* event) {
  // Taking the flag also ends the press, so a release with no press accepted here never clicks.
  if (event->button() != Qt::LeftButton || !std::exchange(pressed_, false)) {
    event->ignore();
    return;
  }
  // Read before setDown(false) clears it; a press whose down state was withdrawn meanwhile gives
  // no click.
  const bool clicks = isDown() && hitButton(event->position().toPoint());
  setDown(false);
  event->accept();
  if (clicks) emit clicked();
}

QtLineEdit::QtLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), length_(text.size()) {
  // Its I-beam comes when the pointer first enters it (event): a native window's cursor is
  // loaded from the cursor theme and made by the server as the window is made, a cost of
  // the start for a box that does not show before the window is widened.
  unsetCursor();
  connect(this, &QLineEdit::textEdited, this, &QtLineEdit::Edited);
  connect(this, &QLineEdit::textChanged, this,
          [this](const QString& now) { length_ = now.size(); });
}

// Each edit counts the old and the new length: one character typed into 1000 adds 1000 + 1001 =
// 2001. length_ must still hold the old length on entry, so this has to run before the textChanged
// handler.
void QtLineEdit::Edited(const QString& text) {
  undo_characters_ += length_ + text.size();
  length_ = text.size();
  if (undo_characters_ > kUndoCharacters) emit HistoryOverflowed();
}

void QtLineEdit::ForgetUndoHistory() {
  undo_characters_ = 0;
  // Saved first, because setText drops the selection and moves the caret as well as clearing Qt's
  // undo list.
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

// A running event counts as use, since deleting the box then would destroy it beneath its own
// event call.
bool QtLineEdit::InUse() const {
  return busy_ > 0 || (since_input_.isValid() && !since_input_.hasExpired(1000));
}

bool QtLineEdit::event(QEvent* event) {
  if (event->type() == QEvent::Enter && !testAttribute(Qt::WA_SetCursor))
    setCursor(Qt::IBeamCursor);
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
    // With contents 200 wide and an average character of 8, fit is 52, so a caret at 1000 draws
    // characters 948 to 999, flush right.
    painter.drawText(contents, Qt::AlignRight | Qt::AlignVCenter, whole.mid(caret - fit, fit));
  }
}

}  // namespace tk
