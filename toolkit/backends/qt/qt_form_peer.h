#pragma once

#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "../../core/edit.h"
#include "../../core/form.h"
#include "../../core/pressed_key.h"
#include "qt_key_repeat.h"

namespace tk {

// A form's window. Edit boxes and buttons are native child windows, so they always lie above
// what the window draws itself; the core decides what that is, its order, what to repaint,
// what the box shows, where a click on it goes, where the focus moves and when a control
// moves. Mouse presses on the surface and every key on a native control go to the core.
class QtFormPeer : public QWidget, public FormPeer {
  Q_OBJECT

 public:
  // `unrepeated`: what a key event Qt did not mark as a repeat is on this display.
  QtFormPeer(TForm& form, UnrepeatedKeys& unrepeated);
  ~QtFormPeer() override;

  void AddNative(TWinControl& control) override;
  void Show() override;
  void Invalidate(const TRect& area) override;
  void WriteText(TEdit& edit) override;
  void BoundsChanged(std::span<TWinControl* const> controls) override;
  void Focus(TWinControl& control) override;
  void ShowButtonDown(TButton& button, bool down) override;
  TSize TextExtent(std::string_view text) const override;

  // The native window of a windowed control, for tests and tools.
  QWidget* NativeOf(const TControl& control) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Sends the keys of the native controls to the core, which takes those it decides on.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateNative(TWinControl& control);
  void RenewEditBox(TEdit& edit);
  void PlaceNative(const TControl& control, QWidget& native) const;
  TWinControl* ControlOf(const QObject* native) const;
  QColor ToQColor(TColor color) const;

  TForm& form_;
  UnrepeatedKeys& unrepeated_;
  std::map<const TControl*, QWidget*> natives_;
  std::map<const QObject*, TWinControl*> controls_;  // the same pairs, by native window
  // The last text measured and its extent: every paint and hit test asks for the label's,
  // and shaping it anew each time was a twentieth of the program's CPU in play.
  mutable std::string measured_text_;
  mutable std::optional<TSize> measured_extent_;
};

}  // namespace tk
