#pragma once

#include <QWidget>
#include <map>
#include <set>

#include "../../core/edit.h"
#include "../../core/form.h"
#include "../../core/label.h"

namespace tk {

// A form's window. Edit boxes and buttons are native child windows, so they always lie above
// what the window draws itself: the images, then the labels, which stay readable on top of
// a picture.
class QtFormWindow : public QWidget, public FormPeer {
  Q_OBJECT

 public:
  explicit QtFormWindow(TForm& form);
  ~QtFormWindow() override;

  void ControlChanged(TControl& control, Change what) override;
  void Show() override;

  // The native window of a windowed control, for tests and tools.
  QWidget* NativeOf(const TControl& control) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* CreateNative(TWinControl& control);
  void ApplyTabOrder();
  void RenewEditBox(TEdit& edit);
  void PlaceNative(const TControl& control, QWidget& native) const;
  void PlacePendingNatives();
  QRect DrawnRect(const TControl& control) const;
  void UpdateDrawn(const QRect& rect);
  TControl* DrawnControlAt(QPoint point) const;
  QColor ToQColor(TColor color) const;

  TForm& form_;
  std::map<const TControl*, QWidget*> natives_;
  TControl* pressed_ = nullptr;
  std::set<const TControl*> pending_placement_;
};

}  // namespace tk
