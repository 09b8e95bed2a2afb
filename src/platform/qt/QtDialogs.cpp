/*
 * Implements the Dialogs interface with Qt's standard boxes, each run modally over the currently
 * active window. makeMessageBox builds the plain-text OK box that message and the application's
 * fatal error path both use. Strings go in and out as std::string and are converted with QString's
 * standard-string helpers.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>

namespace q7 {

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, MsgIcon icon, const QString& title,
                                            QWidget* parent) {
  // Any icon other than Error or Warning falls back to Information.
  QMessageBox::Icon qicon = QMessageBox::Information;
  if (icon == MsgIcon::Error) qicon = QMessageBox::Critical;
  if (icon == MsgIcon::Warning) qicon = QMessageBox::Warning;
  // The text is left empty here and set only after the format is fixed to plain, so it is never
  // read as markup.
  auto box = std::make_unique<QMessageBox>(qicon, title, QString(), QMessageBox::Ok, parent);
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  return box;
}

void QtDialogs::message(const std::string& text, MsgIcon icon, const std::string& title) {
  makeMessageBox(QString::fromStdString(text), icon, QString::fromStdString(title),
                 QApplication::activeWindow())
      ->exec();
}

std::string QtDialogs::input(const std::string& prompt, const std::string& title) {
  bool ok = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(title),
                                             QString::fromStdString(prompt), QLineEdit::Normal,
                                             QString(), &ok);
  // A cancelled dialog returns the same empty string as an empty entry, so callers cannot tell the
  // two apart.
  return ok ? text.toStdString() : std::string();
}

bool QtDialogs::confirm(const std::string& text, const std::string& title) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString(), QMessageBox::NoButton,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  // The two answers are added as explicitly labelled buttons rather than the standard Yes and No.
  QPushButton* yes = box.addButton(QString::fromUtf8("はい"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QString::fromUtf8("いいえ"), QMessageBox::NoRole);
  // No is both the default and the Escape button, so Enter or Escape without a choice means no.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  // Any way of closing the box other than the yes button counts as no.
  return box.clickedButton() == yes;
}

std::string QtDialogs::saveFileName(const std::string& proposed, const std::string& title,
                                    const std::string& filter) {
  // Qt's dialog asks before an existing file is overwritten; cancelling returns an empty name.
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(title),
                                      QString::fromStdString(proposed), QString::fromStdString(filter))
      .toStdString();
}

std::string QtDialogs::newFileName(const std::string& proposed, const std::string& title,
                                   const std::string& filter) {
  // This differs from saveFileName only in skipping the overwrite question, so an existing file
  // can be picked without a warning.
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(title),
                                      QString::fromStdString(proposed), QString::fromStdString(filter), nullptr,
                                      QFileDialog::DontConfirmOverwrite)
      .toStdString();
}

void QtDialogs::beep() { QApplication::beep(); }

std::vector<std::string> QtDialogs::openFileNames(const std::string& folder, const std::string& title,
                                                  const std::string& filter) {
  std::vector<std::string> out;
  // A cancelled dialog yields an empty list.
  for (const QString& f : QFileDialog::getOpenFileNames(QApplication::activeWindow(), QString::fromStdString(title),
                                                        QString::fromStdString(folder), QString::fromStdString(filter))) {
    out.push_back(f.toStdString());
  }
  return out;
}

}  // namespace q7
