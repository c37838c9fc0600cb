/*
 * Builds a critical message box from an error report and answers the copy key itself, leaving
 * other keys to Qt.
 */
#include "qt_error_report.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace tk {

QtErrorReport::QtErrorReport(const ErrorReport& report, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, QString::fromStdString(report.title),
                  QString::fromStdString(report.text), QMessageBox::Ok | QMessageBox::Cancel,
                  parent),
      copy_(QString::fromStdString(report.copy)) {
  // QMessageBox adds its details button only for non-empty detailed text.
  if (!report.details.empty()) setDetailedText(QString::fromStdString(report.details));
}

void QtErrorReport::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(copy_);
    event->accept();
    // Going on to the base class would let Qt's own copy on Windows replace the clipboard text
    // just set.
    return;
  }
  QMessageBox::keyPressEvent(event);
}

}  // namespace tk
