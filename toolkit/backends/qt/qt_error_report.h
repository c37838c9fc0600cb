#pragma once

#include <QMessageBox>
#include <string>

namespace tk {

// The error report's message box. Ctrl+C copies the whole report as desktop message boxes
// do, title, text, buttons and details between dashed lines, so the user can paste it into a
// bug report; Qt's own box does this on Windows only.
class QtErrorReport : public QMessageBox {
  Q_OBJECT

 public:
  using QMessageBox::QMessageBox;

  // Offers the whole text of a shortened report: its details show `details`, what they can
  // lay out quickly, and Ctrl+C copies all of it.
  void SetWholeText(const std::string& whole, const std::string& details);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // What Ctrl+C puts on the clipboard.
  QString CopyText() const;

  QString whole_text_;
};

}  // namespace tk
