#include <QDir>
#include <QIcon>
#include <QUrl>

#include "platform/Settings.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Q7Application.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtLauncher.h"
#include "shell/Q7App.h"

int main(int argc, char** argv) {
  q7::Q7Application application(argc, argv);
  q7::installFontSubstitutions();
  QApplication::setWindowIcon(QIcon(":/pictures/q7sat.png"));
  q7::QtDialogs dialogs;
  q7::SystemClock clock;
  q7::QtLauncher launcher;
  q7::Q7App app(dialogs, clock, launcher);
  const QString programDir = QCoreApplication::applicationDirPath();
  app.fetchProgram = QDir(programDir).filePath("q7fetch").toStdString();
  // Without a list address there is nothing to fetch and nothing to check.
  app.versionCheck = !q7::setting("version_list_url").empty();
  // The documents are installed beside the program unless a site is set.
  app.docSite = q7::setting("doc_site");
  if (app.docSite.empty()) {
    const QString installed = QDir(programDir).filePath("../../share/q7sat/doc");
    const QString built = QDir(programDir).filePath("doc");
    const QString dir = QDir(installed).exists() ? installed : built;
    app.docSite = QUrl::fromLocalFile(QDir(dir).absolutePath()).toString().toStdString();
  }
  app.Main();
  return q7::Q7Application::exec();
}
