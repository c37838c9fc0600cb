#include "qt_form_peer.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <limits>
#include <utility>

#include <malloc.h>

#include "../../core/application.h"
#include "../../core/backend_events.h"
#include "../../core/button.h"
#include "../../core/edit.h"
#include "../../core/keys.h"
#include "qt_native_controls.h"

namespace tk {
namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const TRect& r) { return {r.left, r.top, r.width, r.height}; }

// The key a key event is for the core; Shift+Tab comes as Backtab.
Key KeyOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return Key::Tab;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Down:
      return Key::Down;
    case Qt::Key_Space:
      return Key::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Enter;
    default:
      return Key::Other;
  }
}

KeyModifiers ModifiersOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers();
  return {event.key() == Qt::Key_Backtab || (held & Qt::ShiftModifier) != 0,
          (held & Qt::ControlModifier) != 0, (held & Qt::AltModifier) != 0};
}

// Draws the core's drawn controls with a QPainter clipped to the region being repainted.
class QtFormPainter : public FormPainter {
 public:
  QtFormPainter(QPainter& painter, QRegion region, const QtFormPeer& window)
      : painter_(painter), region_(std::move(region)), window_(window) {}

  void DrawPicture(int left, int top, const TBitmap& picture) override {
    const QImage pixels(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(),
                        picture.Height(), QImage::Format_RGB32);
    painter_.drawImage(QPoint(left, top), pixels);
  }
  void DrawCaption(const TRect& where, const std::string& caption, TColor color) override {
    // The clip would hide it, but only after the text was laid out: most repaints are the
    // target's old place, away from the label.
    if (!region_.intersects(ToQRect(where))) return;
    painter_.setPen(color == clWindowText ? window_.palette().color(QPalette::WindowText)
                                          : QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    painter_.drawText(ToQRect(where), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      ToQString(caption));
  }

 private:
  QPainter& painter_;
  // The painter's clip as set; QPainter::clipRegion() would rebuild it on every call, and in
  // device pixels on a scaled screen.
  const QRegion region_;
  const QtFormPeer& window_;
};

}  // namespace

QtFormPeer::QtFormPeer(TForm& form, UnrepeatedKeys& unrepeated)
    : form_(form), unrepeated_(unrepeated) {
  setWindowTitle(ToQString(form.Caption()));
  // Task bars and window lists name the application, not the window (on X11 they read the
  // icon name; on Wayland the app id and the desktop entry say it).
  setWindowIconText(ToQString(form.Application().Title()));
  QPalette background = palette();
  background.setColor(QPalette::Window, ToQColor(form.Color()));
  setPalette(background);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
  resize(form.ClientWidth(), form.ClientHeight());
  move(form.Left(), form.Top());  // the outer corner, frame included
}

QtFormPeer::~QtFormPeer() {
  // The native windows die with this widget; none may call into the form meanwhile.
  for (auto& [control, native] : natives_) {
    native->disconnect(this);
    native->removeEventFilter(this);
  }
}

QWidget* QtFormPeer::CreateNative(TWinControl& control) {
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

// Only a new box lets go of the old one's undo list. It takes the old one's text, caret,
// selection, focus and place among the native windows, and the memory goes back to the system.
// Input on its way to the old box's window would be lost, so this waits until the user has
// left it alone for a moment and its text is short again; until then the list is only emptied.
void QtFormPeer::RenewEditBox(TEdit& edit) {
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
  box->stackUnder(old);  // its place among the native windows
  // Also while a report has the focus: the window gives it back to its focus widget.
  if (focusWidget() == old) box->setFocus(Qt::OtherFocusReason);
  if (old->hasSelectedText()) {
    box->setSelection(old->selectionStart(), old->selectionLength());
  } else {
    box->setCursorPosition(old->cursorPosition());
  }
  old->disconnect(this);
  controls_.erase(old);
  delete old;
  malloc_trim(0);  // glibc keeps freed heap pages otherwise
}

void QtFormPeer::PlaceNative(const TControl& control, QWidget& native) const {
  // An edit box's height follows its font.
  const int height = dynamic_cast<const TEdit*>(&control) != nullptr ? native.sizeHint().height()
                                                                     : control.Height();
  native.setGeometry(control.Left(), control.Top(), control.Width(), height);
}

QWidget* QtFormPeer::NativeOf(const TControl& control) const {
  const auto found = natives_.find(&control);
  return found == natives_.end() ? nullptr : found->second;
}

TWinControl* QtFormPeer::ControlOf(const QObject* native) const {
  const auto found = controls_.find(native);
  return found == controls_.end() ? nullptr : found->second;
}

QColor QtFormPeer::ToQColor(TColor color) const {
  if (color == clBtnFace) return palette().color(QPalette::Button);
  if (color == clWindowText) return palette().color(QPalette::WindowText);
  return {RedOf(color), GreenOf(color), BlueOf(color)};
}

void QtFormPeer::AddNative(TWinControl& control) { CreateNative(control); }

// The native windows are made here, in the core's order, so each lies above those added
// before it: Qt would otherwise make a native child's window when it first needs it, which
// may be after later siblings'.
void QtFormPeer::Show() {
  for (const TWinControl* control : form_.NativeControls()) {
    if (QWidget* native = NativeOf(*control)) native->winId();
  }
  show();
}

// Drawn controls lie beneath every native window, so what a native window covers is left out:
// Qt would repaint the native window too, and the score box measures all of its text on every
// paint (seconds for a huge paste), which made every tick repaint it.
void QtFormPeer::Invalidate(const TRect& area) {
  QRegion region(ToQRect(area));
  for (const auto& [control, native] : natives_) {
    if (native->isVisible()) region -= native->geometry();
  }
  update(region);
}

void QtFormPeer::WriteText(TEdit& edit) {
  if (auto* line = qobject_cast<QLineEdit*>(NativeOf(edit))) line->setText(ToQString(edit.Text()));
}

void QtFormPeer::BoundsChanged(std::span<TWinControl* const> controls) {
  for (TWinControl* control : controls) {
    if (QWidget* native = NativeOf(*control)) PlaceNative(*control, *native);
  }
}

void QtFormPeer::ShowButtonDown(TButton& button, bool down) {
  if (auto* push = qobject_cast<QPushButton*>(NativeOf(button))) push->setDown(down);
}

void QtFormPeer::Focus(TWinControl& control) {
  QWidget* native = NativeOf(control);
  native->setFocus(Qt::TabFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(native)) line->selectAll();
}

TSize QtFormPeer::TextExtent(std::string_view text) const {
  if (measured_extent_ && text == measured_text_) return *measured_extent_;
  const QFontMetrics metrics(font());
  measured_text_ = text;
  measured_extent_ = TSize{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
  return *measured_extent_;
}

void QtFormPeer::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setClipRegion(event->region());
  QtFormPainter drawn(painter, event->region(), *this);
  events::Paint(form_, drawn);
}

void QtFormPeer::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) events::PointerDown(form_, at.x(), at.y());
}

void QtFormPeer::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) events::PointerUp(form_, at.x(), at.y());
}

void QtFormPeer::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) measured_extent_.reset();
  QWidget::changeEvent(event);
}

void QtFormPeer::closeEvent(QCloseEvent* event) {
  event->accept();
  events::CloseRequest(form_);
}

// Space and Enter on a button are not left to QPushButton, which clicks once per press only
// when Qt has marked the repeats; on X11 without detectable auto-repeat it marks a repeat
// only when the repeat's press had already arrived when it read the release.
bool QtFormPeer::eventFilter(QObject* watched, QEvent* event) {
  const bool down = event->type() == QEvent::KeyPress;
  if (!down && event->type() != QEvent::KeyRelease) return false;
  TWinControl* control = ControlOf(watched);
  if (control == nullptr) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  const RepeatMark mark = key.isAutoRepeat() ? RepeatMark::Repeat : unrepeated_.Mark();
  return down ? events::KeyDown(*control, KeyOf(key), ModifiersOf(key), key.timestamp(), mark)
              : events::KeyUp(*control, KeyOf(key), ModifiersOf(key), key.timestamp(), mark);
}

}  // namespace tk
