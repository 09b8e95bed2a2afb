// Shows one error message in a box, for the launcher, which runs without a
// terminal when started from the desktop and has no other way to say why it
// cannot start the program.
//
//   q7notice TEXT
#include <QApplication>
#include <QIcon>

#include "platform/qt/Fonts.h"
#include "platform/qt/Translations.h"
#include "platform/qt/QtDialogs.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  QApplication application(argc, argv);
  q7::installFontSubstitutions();
  q7::installQtTranslations(application);
  QApplication::setWindowIcon(QIcon(":/pictures/q7sat.png"));
  q7::makeMessageBox(QString::fromLocal8Bit(argv[1]), q7::MsgIcon::Error, "Q7 SAT", nullptr)->exec();
  return 0;
}
