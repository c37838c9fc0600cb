#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include "../../core/button.h"

namespace tk {

// A push button that tells the core when it loses the focus, which ends a key held on it.
// Its keys reach the core through its window, which decides when they click.
//
// The mouse clicks it as it clicks any Qt button: pressed on it with the left button, released
// on it, shown down while held over it. But QAbstractButton paints the button at once on the
// press and again before it reports the click, and each paint first waits for the X server to
// finish the last one, so what the click moves waited for two paints and their round trips.
// Here the look follows at the next paint, after the click has done its work.
class QtPushButton : public QPushButton {
  Q_OBJECT

 public:
  QtPushButton(TButton& button, const QString& text, QWidget* parent);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TButton& button_;
  bool pressed_ = false;  // by the left mouse button, on the button
};

// A one-line edit box that selects its whole text whenever it receives the focus from the
// keyboard or from its window, so typing replaces the score.
//
// Qt's line edit keeps one undo entry for every character an edit inserts or removes, some
// 24 bytes each, in a list that setting the text empties but never shrinks; with no length
// limit a huge paste would keep hundreds of MiB. Each edit adds at most the old and the new
// length to that list; once they add up to more than kUndoCharacters, HistoryOverflowed asks
// the owner to empty it, or, once the text is short again, to put a fresh box in its place.
// So a huge edit cannot be undone, but ordinary ones can.
//
// Qt's line edit also measures its whole text on every paint, seconds for a paste of some
// MiB, and it is repainted whenever it loses the focus, say to an error report, or a window
// over it moves. Without the focus, which is when no caret blinks, a long text is therefore
// painted here: the frame, and the text that fits about the caret.
class QtLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr qsizetype kUndoCharacters = 64 * 1024;
  static constexpr qsizetype kLongText = 4096;  // characters from which the box paints itself

  QtLineEdit(const QString& text, QWidget* parent);

  // Whether one of its own event handlers is running, so that it must not be destroyed, or the
  // user acted on it within the last second, so that more input may be on its way to it.
  bool InUse() const;
  // Empties the undo list; the caret and the selection stay.
  void ForgetUndoHistory();

 signals:
  void HistoryOverflowed();

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Edited(const QString& text);

  qsizetype length_ = 0;  // of the text before the edit
  qsizetype undo_characters_ = 0;
  int busy_ = 0;
  QElapsedTimer since_input_;
};

}  // namespace tk
