#include "qt_form_window.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <malloc.h>

#include "../../core/application.h"
#include "../../core/backend_events.h"
#include "../../core/button.h"
#include "../../core/edit.h"
#include "qt_native_controls.h"

namespace tk {
namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const TRect& r) { return {r.left, r.top, r.width, r.height}; }

// The focus key a key press is, if any; Ctrl or Alt with Tab is not one, as in Qt's widgets.
std::optional<FocusKey> FocusKeyOf(const QKeyEvent& key) {
  const bool plain_tab = (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
  switch (key.key()) {
    case Qt::Key_Tab:
      return plain_tab ? std::optional(FocusKey::Tab) : std::nullopt;
    case Qt::Key_Backtab:
      return plain_tab ? std::optional(FocusKey::ShiftTab) : std::nullopt;
    case Qt::Key_Left:
      return FocusKey::Left;
    case Qt::Key_Right:
      return FocusKey::Right;
    case Qt::Key_Up:
      return FocusKey::Up;
    case Qt::Key_Down:
      return FocusKey::Down;
    default:
      return std::nullopt;
  }
}

// Draws the core's drawn controls with a QPainter.
class QtFormPainter : public FormPainter {
 public:
  QtFormPainter(QPainter& painter, const QtFormWindow& window)
      : painter_(painter), window_(window) {}

  void DrawPicture(int left, int top, const TBitmap& picture) override {
    const QImage pixels(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(),
                        picture.Height(), QImage::Format_RGB32);
    painter_.drawImage(QPoint(left, top), pixels);
  }
  void DrawCaption(const TRect& where, const std::string& caption, TColor color) override {
    painter_.setPen(color == clWindowText ? window_.palette().color(QPalette::WindowText)
                                          : QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    painter_.drawText(ToQRect(where), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      ToQString(caption));
  }

 private:
  QPainter& painter_;
  const QtFormWindow& window_;
};

}  // namespace

QtFormWindow::QtFormWindow(TForm& form) : form_(form) {
  setWindowTitle(ToQString(form.Caption()));
  // Task bars and window lists name the application, not the window (on X11 they read the
  // icon name; on Wayland the app id and the desktop entry say it).
  setWindowIconText(ToQString(form.Application().Title()));
  QPalette background = palette();
  background.setColor(QPalette::Window, ToQColor(form.Color()));
  setPalette(background);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);

  for (TWinControl* control : form.TabOrderControls()) CreateNative(*control);
  ApplyTabOrder();
  resize(form.ClientWidth(), form.ClientHeight());
  move(form.Left(), form.Top());  // the outer corner, frame included
}

QtFormWindow::~QtFormWindow() {
  // The native windows die with this widget; none may call into the form meanwhile.
  for (auto& [control, native] : natives_) {
    native->disconnect(this);
    native->removeEventFilter(this);
  }
}

QWidget* QtFormWindow::CreateNative(TWinControl& control) {
  QWidget* native = nullptr;
  if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    auto* line = new QtLineEdit(ToQString(edit->Text()), this);
    // No length limit: Qt's default of 32767 characters would cut a long paste short.
    line->setMaxLength(std::numeric_limits<int>::max());
    connect(line, &QLineEdit::textEdited, this,
            [edit](const QString& text) { events::UserEdit(*edit, text.toStdString()); });
    connect(
        line, &QtLineEdit::HistoryOverflowed, this, [this, edit] { RenewEditBox(*edit); },
        Qt::QueuedConnection);
    native = line;
  } else if (auto* button = dynamic_cast<TButton*>(&control)) {
    auto* push = new QtPushButton(*button, ToQString(button->Caption()), this);
    if (!IsSystemColor(button->Color())) {
      QPalette face = push->palette();
      face.setColor(QPalette::Button, ToQColor(button->Color()));
      push->setPalette(face);
    }
    connect(push, &QPushButton::clicked, this, [button] { events::Click(*button); });
    native = push;
  } else {
    native = new QWidget(this);
  }
  native->setObjectName(ToQString(control.Name()));
  native->setAttribute(Qt::WA_NativeWindow);
  native->setFocusPolicy(Qt::StrongFocus);
  native->installEventFilter(this);
  natives_[&control] = native;
  controls_[native] = &control;
  PlaceNative(control, *native);
  return native;
}

void QtFormWindow::ApplyTabOrder() {
  QWidget* previous = nullptr;
  for (TWinControl* control : form_.TabOrderControls()) {
    QWidget* native = NativeOf(*control);
    if (previous != nullptr) setTabOrder(previous, native);
    previous = native;
  }
}

// Only a new box lets go of the old one's undo list. It takes the old one's text, caret,
// selection, focus and place among the native windows, and the memory goes back to the system.
// Input on its way to the old box's window would be lost, so this waits until the user has
// left it alone for a moment and its text is short again; until then the list is only emptied.
void QtFormWindow::RenewEditBox(TEdit& edit) {
  auto* old = qobject_cast<QtLineEdit*>(NativeOf(edit));
  if (old == nullptr) return;
  if (old->InUse()) {  // say, an error report opened from its edit is still open
    QTimer::singleShot(250, this, [this, &edit] { RenewEditBox(edit); });
    return;
  }
  if (old->text().size() > QtLineEdit::kUndoCharacters) {
    old->ForgetUndoHistory();
    return;
  }
  auto* box = static_cast<QtLineEdit*>(CreateNative(edit));
  box->setText(old->text());
  box->setVisible(old->isVisible());
  box->stackUnder(old);
  // Also while a report has the focus: the window gives it back to its focus widget.
  if (focusWidget() == old) box->setFocus(Qt::OtherFocusReason);
  if (old->hasSelectedText()) {
    box->setSelection(old->selectionStart(), old->selectionLength());
  } else {
    box->setCursorPosition(old->cursorPosition());
  }
  ApplyTabOrder();
  old->disconnect(this);
  controls_.erase(old);
  delete old;
  malloc_trim(0);  // glibc keeps freed heap pages otherwise
}

void QtFormWindow::PlaceNative(const TControl& control, QWidget& native) const {
  // An edit box's height follows its font.
  const int height = dynamic_cast<const TEdit*>(&control) != nullptr ? native.sizeHint().height()
                                                                     : control.Height();
  native.setGeometry(control.Left(), control.Top(), control.Width(), height);
}

QWidget* QtFormWindow::NativeOf(const TControl& control) const {
  const auto found = natives_.find(&control);
  return found == natives_.end() ? nullptr : found->second;
}

TWinControl* QtFormWindow::ControlOf(const QObject* native) const {
  const auto found = controls_.find(native);
  return found == controls_.end() ? nullptr : found->second;
}

QColor QtFormWindow::ToQColor(TColor color) const {
  if (color == clBtnFace) return palette().color(QPalette::Button);
  if (color == clWindowText) return palette().color(QPalette::WindowText);
  return {RedOf(color), GreenOf(color), BlueOf(color)};
}

void QtFormWindow::Show() { show(); }

void QtFormWindow::ControlChanged(TControl& control, Change what) {
  QWidget* native = NativeOf(control);
  if (native == nullptr) {
    // A drawn control: repaint from the event loop. A label's size follows its caption, and
    // the old caption may have been longer.
    const QRect now = ToQRect(DrawnRect(static_cast<TGraphicControl&>(control)));
    UpdateDrawn(what == Change::Text
                    ? now.united(QRect(now.left(), now.top(), width(), now.height()))
                    : now);
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(native); line != nullptr && what == Change::Text) {
    const QString text = ToQString(static_cast<TEdit&>(control).Text());
    // The user's own edit is already on screen; setting it again would lose the caret.
    if (line->text() != text) line->setText(text);
    return;
  }
  native->update();
}

void QtFormWindow::BoundsChanged(std::span<TControl* const> controls) {
  for (TControl* control : controls) {
    if (QWidget* native = NativeOf(*control)) {
      PlaceNative(*control, *native);
    } else {
      UpdateDrawn(rect());  // a drawn control left a place that needs painting too
    }
  }
}

// Drawn controls lie beneath every native window, so what a native window covers is left out:
// Qt would repaint the native window too, and the score box measures all of its text on every
// paint (seconds for a huge paste), which made every tick repaint it.
void QtFormWindow::UpdateDrawn(const QRect& rect) {
  QRegion region(rect);
  for (const auto& [control, native] : natives_) {
    if (native->isVisible()) region -= native->geometry();
  }
  update(region);
}

void QtFormWindow::Focus(TWinControl& control) {
  QWidget* native = NativeOf(control);
  native->setFocus(Qt::TabFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(native)) line->selectAll();
}

TSize QtFormWindow::TextExtent(std::string_view text) const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

void QtFormWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setClipRegion(event->region());
  QtFormPainter drawn(painter, *this);
  events::Paint(form_, drawn);
}

void QtFormWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  pressed_ = event->button() == Qt::LeftButton ? DrawnControlAt(form_, at.x(), at.y()) : nullptr;
}

void QtFormWindow::mouseReleaseEvent(QMouseEvent* event) {
  TControl* pressed = std::exchange(pressed_, nullptr);
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && pressed != nullptr &&
      pressed == DrawnControlAt(form_, at.x(), at.y())) {
    events::Click(*pressed);
  }
}

void QtFormWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  events::CloseRequest(form_);
}

bool QtFormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const std::optional<FocusKey> key = FocusKeyOf(*static_cast<QKeyEvent*>(event));
  TWinControl* control = key ? ControlOf(watched) : nullptr;
  return control != nullptr && events::FocusKeyDown(*control, *key);
}

}  // namespace tk
