#include "qt_form_window.h"

#include <QCloseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <limits>

#include <malloc.h>

#include "../../core/button.h"
#include "../../core/edit.h"
#include "../../core/image.h"
#include "qt_native_controls.h"

namespace tk {
namespace {

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtFormWindow::QtFormWindow(TForm& form) : form_(form) {
  setWindowTitle(ToQString(form.Caption()));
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
  for (auto& [control, native] : natives_) native->disconnect(this);
}

QWidget* QtFormWindow::CreateNative(TWinControl& control) {
  QWidget* native = nullptr;
  if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    auto* line = new QtLineEdit(ToQString(edit->Text()), this);
    // No length limit: Qt's default of 32767 characters would cut a long paste short.
    line->setMaxLength(std::numeric_limits<int>::max());
    connect(line, &QLineEdit::textEdited, this,
            [edit](const QString& text) { edit->UserEdited(text.toStdString()); });
    connect(
        line, &QtLineEdit::HistoryOverflowed, this, [this, edit] { RenewEditBox(*edit); },
        Qt::QueuedConnection);
    native = line;
  } else if (auto* button = dynamic_cast<TButton*>(&control)) {
    auto* push = new QtPushButton(ToQString(button->Caption()), this);
    if (!IsSystemColor(button->Color())) {
      QPalette face = push->palette();
      face.setColor(QPalette::Button, ToQColor(button->Color()));
      push->setPalette(face);
    }
    connect(push, &QPushButton::clicked, this, [button] { button->Click(); });
    native = push;
  } else {
    native = new QWidget(this);
  }
  native->setObjectName(ToQString(control.Name()));
  native->setAttribute(Qt::WA_NativeWindow);
  native->setFocusPolicy(Qt::StrongFocus);
  natives_[&control] = native;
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
  delete old;
  malloc_trim(0);  // glibc keeps freed heap pages otherwise
}

void QtFormWindow::PlaceNative(const TControl& control, QWidget& native) const {
  // An edit box's height follows its font.
  const int height = dynamic_cast<const TEdit*>(&control) != nullptr ? native.sizeHint().height()
                                                                     : control.Height();
  native.setGeometry(control.Left(), control.Top(), control.Width(), height);
}

void QtFormWindow::PlacePendingNatives() {
  for (const TControl* control : std::exchange(pending_placement_, {})) {
    PlaceNative(*control, *NativeOf(*control));
  }
}

QWidget* QtFormWindow::NativeOf(const TControl& control) const {
  const auto found = natives_.find(&control);
  return found == natives_.end() ? nullptr : found->second;
}

QColor QtFormWindow::ToQColor(TColor color) const {
  if (color == clBtnFace) return palette().color(QPalette::Button);
  if (color == clWindowText) return palette().color(QPalette::WindowText);
  return {RedOf(color), GreenOf(color), BlueOf(color)};
}

QRect QtFormWindow::DrawnRect(const TControl& control) const {
  if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    const QFontMetrics metrics(font());
    return {control.Left(), control.Top(), metrics.horizontalAdvance(ToQString(label->Caption())),
            metrics.height()};
  }
  if (const auto* image = dynamic_cast<const TImage*>(&control);
      image != nullptr && image->Picture() != nullptr) {
    return {control.Left(), control.Top(), image->Picture()->Width(), image->Picture()->Height()};
  }
  return {control.Left(), control.Top(), control.Width(), control.Height()};
}

void QtFormWindow::ControlChanged(TControl& control, Change what) {
  if (QWidget* native = NativeOf(control)) {
    switch (what) {
      case Change::Bounds:
        // A handler sets Left and then Top; the native window moves once, after it returns,
        // so it is never seen or clicked halfway.
        if (pending_placement_.insert(&control).second && pending_placement_.size() == 1) {
          QMetaObject::invokeMethod(this, &QtFormWindow::PlacePendingNatives, Qt::QueuedConnection);
        }
        break;
      case Change::Text:
        if (auto* line = qobject_cast<QLineEdit*>(native)) {
          const QString text = ToQString(static_cast<TEdit&>(control).Text());
          // The user's own edit is already on screen; setting it again would lose the caret.
          if (line->text() != text) line->setText(text);
        }
        break;
      case Change::Color:
      case Change::Picture:
        native->update();
        break;
    }
    return;
  }
  // Drawn controls: repaint where they were and where they are now, after the handler returns.
  UpdateDrawn(DrawnRect(control));
  if (what == Change::Text) {
    // The label's size follows its caption; the old caption may have been longer.
    UpdateDrawn(QRect(control.Left(), control.Top(), width() - control.Left(),
                      QFontMetrics(font()).height()));
  }
}

// Drawn controls lie beneath every native window, so what a native window covers is left out:
// Qt would repaint the native window too, and the score box lays out all of its text on every
// paint (seconds for a huge paste), which made every tick repaint it.
void QtFormWindow::UpdateDrawn(const QRect& rect) {
  QRegion region(rect);
  for (const auto& [control, native] : natives_) {
    if (native->isVisible()) region -= native->geometry();
  }
  update(region);
}

void QtFormWindow::Show() {
  show();
  const auto order = form_.TabOrderControls();
  if (!order.empty()) {
    QWidget* first = NativeOf(*order.front());
    first->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(first)) line->selectAll();
  }
}

void QtFormWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setClipRegion(event->region());
  for (const auto& component : form_.Components()) {
    const auto* image = dynamic_cast<const TImage*>(component.get());
    if (image == nullptr || image->Picture() == nullptr) continue;
    const TBitmap& picture = *image->Picture();
    const QImage pixels(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(),
                        picture.Height(), QImage::Format_RGB32);
    painter.drawImage(QPoint(image->Left(), image->Top()), pixels);
  }
  painter.setPen(ToQColor(clWindowText));
  for (const auto& component : form_.Components()) {
    if (const auto* label = dynamic_cast<const TLabel*>(component.get())) {
      painter.drawText(DrawnRect(*label), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       ToQString(label->Caption()));
    }
  }
}

TControl* QtFormWindow::DrawnControlAt(QPoint point) const {
  // Labels lie above images; later controls above earlier ones.
  TControl* hit = nullptr;
  bool hit_is_label = false;
  for (const auto& component : form_.Components()) {
    auto* control = dynamic_cast<TGraphicControl*>(component.get());
    if (control == nullptr || !DrawnRect(*control).contains(point)) continue;
    const bool is_label = dynamic_cast<TLabel*>(control) != nullptr;
    if (hit == nullptr || is_label || !hit_is_label) {
      hit = control;
      hit_is_label = is_label;
    }
  }
  return hit;
}

void QtFormWindow::mousePressEvent(QMouseEvent* event) {
  pressed_ =
      event->button() == Qt::LeftButton ? DrawnControlAt(event->position().toPoint()) : nullptr;
}

void QtFormWindow::mouseReleaseEvent(QMouseEvent* event) {
  TControl* pressed = std::exchange(pressed_, nullptr);
  if (event->button() == Qt::LeftButton && pressed != nullptr &&
      pressed == DrawnControlAt(event->position().toPoint())) {
    pressed->Click();
  }
}

void QtFormWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  form_.CloseRequested();
}

}  // namespace tk
