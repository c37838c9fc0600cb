#pragma once

#include <QMessageBox>

namespace tk {

// The error report's message box. Ctrl+C copies the whole report as desktop message boxes
// do, title, text, buttons and details between dashed lines, so the user can paste it into a
// bug report; Qt's own box does this on Windows only.
class QtErrorReport : public QMessageBox {
  Q_OBJECT

 public:
  using QMessageBox::QMessageBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // What Ctrl+C puts on the clipboard.
  QString CopyText() const;
};

}  // namespace tk
