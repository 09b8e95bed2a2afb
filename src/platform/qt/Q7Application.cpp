/*
 * Catches any exception that escapes event dispatch in notify and hands it to fatal, which shows
 * the error number and text in a modal box and then ends the process.
 */
#include "platform/qt/Q7Application.h"

#include <cstdlib>

#include "platform/RuntimeError.h"
#include "platform/Version.h"
#include "platform/qt/QtDialogs.h"

namespace q7 {

Q7Application::Q7Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Q7Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const RuntimeError& e) {
    fatal(e.number(), QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    fatal(51, QString::fromUtf8(e.what()));
  }
  return true;
}

void Q7Application::fatal(int number, const QString& text) {
  makeMessageBox(QString::fromUtf8("実行時エラー '%1':\n\n%2").arg(number).arg(text), MsgIcon::Error,
                 QString::fromUtf8(kProgramTitle.data(), kProgramTitle.size()), nullptr)
      ->exec();
  // An error number of 0 still exits with 1, so the end reads as a failure.
  std::_Exit(number == 0 ? 1 : number);
}

}  // namespace q7
