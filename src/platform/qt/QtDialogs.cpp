#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace q7 {

void QtDialogs::message(const std::string& text, MsgIcon icon, const std::string& title) {
  QMessageBox::Icon qicon = QMessageBox::Information;
  if (icon == MsgIcon::Error) qicon = QMessageBox::Critical;
  if (icon == MsgIcon::Warning) qicon = QMessageBox::Warning;
  QMessageBox box(qicon, QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

std::string QtDialogs::input(const std::string& prompt, const std::string& title) {
  bool ok = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(title),
                                             QString::fromStdString(prompt), QLineEdit::Normal,
                                             QString(), &ok);
  return ok ? text.toStdString() : std::string();
}

void QtDialogs::beep() { QApplication::beep(); }

}  // namespace q7
