#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QIcon>
#include <QUrl>
#include <algorithm>

#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Translations.h"
#include "platform/qt/Q7Application.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtLauncher.h"
#include "platform/qt/RunningCopy.h"
#include "shell/Instruments.h"
#include "shell/Q7App.h"
#include "shell/placement.h"

namespace {

/// Chooses the scale of every window before the application starts: the
/// setting ui_scale, 1 or more (larger for projectors), but never so large
/// that the trace window, the largest, leaves the screen's free area (panels
/// and taskbars excluded). It multiplies a scale the desktop asks for
/// through QT_SCALE_FACTOR. Windows too large for a small screen scroll
/// instead: widgets cannot be drawn below scale 1.
void chooseScale(char** argv) {
  const std::string text = q7::setting("ui_scale");
  if (!q7::isNumeric(text)) return;
  const double wanted = std::clamp(q7::leadingNumber(text), 1.0, q7::kLargestUiScale);
  if (wanted == 1) return;
  bool set = false;
  double desktop = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
  if (!set || desktop <= 0) desktop = 1;
  q7::ScreenRect free;
  {
    // A first look at the screen, at the desktop's own scale.
    int probeArgc = 1;
    QGuiApplication probe(probeArgc, argv);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect r = screen->availableGeometry();
      free = {r.x(), r.y(), r.width(), r.height()};
    }
  }
  const double scale =
      std::max(1.0, q7::scaleToFit(wanted, free, q7::kLargestWindowOuter.w, q7::kLargestWindowOuter.h));
  if (scale != 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(desktop * scale, 'g', 6));
}

}  // namespace

int main(int argc, char** argv) {
  chooseScale(argv);
  q7::Q7Application application(argc, argv);
  q7::installFontSubstitutions();
  q7::installQtTranslations(application);
  QApplication::setWindowIcon(QIcon(":/pictures/q7sat.png"));
  q7::QtDialogs dialogs;
  // One copy per working folder: a second one would overwrite the first's
  // files. It offers to bring the running copy to the front and ends.
  q7::RunningCopy copy;
  if (q7::RunningCopy::secondCopyLeaves(copy, QDir::currentPath(), dialogs)) return 0;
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
  copy.listen([&app] { app.bringToFront(); });
  q7::Instruments instruments(app);
  app.Main();
  return q7::Q7Application::exec();
}
