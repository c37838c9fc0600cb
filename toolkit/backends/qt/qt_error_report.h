#pragma once

#include <QMessageBox>

#include "../../core/backend.h"

namespace tk {

// The error report's message box: the error icon, OK and Cancel, the report's text, and
// "Show Details..." when the core shortened it. Ctrl+C copies the report as the core wrote
// the copy; Qt's own box copies itself on Windows only, and without the whole text.
class QtErrorReport : public QMessageBox {
  Q_OBJECT

 public:
  QtErrorReport(const ErrorReport& report, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString copy_;
};

}  // namespace tk
