// Renders the documents from their Markdown sources to PDF. The user manual
// gets pictures of the program's own windows, taken as it runs.
//
//   make_docs SOURCE_DIR OUT_DIR DATA_DIR
//
// Writes OUT_DIR/manual/q7sat.pdf, OUT_DIR/R_range.pdf, OUT_DIR/BS.pdf,
// OUT_DIR/orbit2.pdf and OUT_DIR/orbit.pdf.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMarginsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

#include "input/frmParameter.h"
#include "input/frmParameter2.h"
#include "globe/frmVPoint.h"
#include "doc_figures.h"
#include "headless.h"
#include "platform/qt/Fonts.h"
#include "shell/Instruments.h"
#include "shell/Q7App.h"
#include "trace/frmGraph.h"
#include "lesson/frmLesson.h"
#include "shell/frmLaunch.h"
#include "trace/frmSatView.h"
#include "trace/frmTrace.h"

namespace {

/// Width of the text column in the document's pixels: A4 less 18 mm margins
/// at the writer's 110 dots per inch; pictures stay inside it with room to spare.
constexpr int kColumnPixels = 520;

/// Pictures of the windows during a default flight with a further stage.
QMap<QString, QImage> windowPictures(const QString& dataDir) {
  QMap<QString, QImage> pics;
  q7::headless::SilentDialogs dialogs;
  q7::SystemClock clock;
  q7::headless::NoLauncher launcher;
  q7::Q7App app(dialogs, clock, launcher);
  app.globeModelPath = (dataDir + "/planets2.csv").toStdString();
  app.presetsPath = (dataDir + "/orbit_pa.csv").toStdString();
  app.versionListPath = QDir::temp().filePath("q7sat-docs-dim.csv").toStdString();
  app.tleFolder = QDir::tempPath().toStdString();
  app.freeArea = QRect(0, 0, 1920, 1050);  // pictures at the design size
  q7::Instruments instruments(app);
  app.Main();
  for (int i = 0; i < 9; ++i) app.launchWindow().tmrLaunch_Timer();
  pics["frmLaunch.png"] = app.launchWindow().grab().toImage();
  for (QWidget* w : {static_cast<QWidget*>(&app.launchWindow()), static_cast<QWidget*>(&app.satelliteWindow())}) {
    w->hide();
  }
  app.parameterWindow().show();
  pics["frmParameter.png"] = app.parameterWindow().grab().toImage();
  app.parameterWindow().cmdConfirm->click();
  pics["frmVPoint.png"] = app.vpointWindow().grab().toImage();
  app.vpointWindow().cmdClose->click();
  q7::frmTrace& t = q7::headless::flyWithAllViews(app);
  // About one revolution (32129 s at 7.18 s a tick), with the map's own
  // tracks showing: the blue orbit and the red ground track.
  t.chkRange->setChecked(false);
  for (int i = 0; i < 4400; ++i) t.tmrTrace_Timer();
  pics["frmTrace.png"] = t.grab().toImage();
  pics["callouts.png"] = q7::docs::withCallouts(pics["frmTrace.png"]);
  instruments.setVectors(true);
  t.tmrTrace_Timer();
  pics["vectors.png"] = t.pic2D->grab().toImage();
  instruments.setVectors(false);
  instruments.showGraph();
  pics["frmGraph.png"] = instruments.graphWindow()->grab().toImage();
  instruments.graphWindow()->hide();
  t.chkRange->setChecked(true);
  t.tmrTrace_Timer();
  pics["coverage.png"] = t.picMapR->grab().toImage();
  const QImage sat = app.satViewWindow().grab().toImage();
  const QImage zoom = app.zoomWindow().grab().toImage();
  QImage both(sat.width() + zoom.width() + 12, std::max(sat.height(), zoom.height()), QImage::Format_RGB32);
  both.fill(Qt::white);
  {
    QPainter p(&both);
    p.drawImage(0, 0, sat);
    p.drawImage(sat.width() + 12, 0, zoom);
  }
  pics["small.png"] = both;
  t.optStage2[0]->click();
  t.tmrTrace_Timer();
  if (app.hasParameter2Window()) pics["frmParameter2.png"] = app.parameter2Window().grab().toImage();
  instruments.lessonsFolder = (dataDir + "/lessons").toStdString();
  instruments.showLessons();
  q7::frmLesson* lesson = instruments.lessonWindow();
  lesson->txtName->setText(QString::fromUtf8("山田 花子"));
  lesson->cmdStart_Click();
  QCoreApplication::processEvents();
  pics["frmLesson.png"] = lesson->grab().toImage();
  lesson->hide();
  const QMap<QString, QImage> figures = q7::docs::figures();
  for (auto it = figures.begin(); it != figures.end(); ++it) pics[it.key()] = it.value();
  return pics;
}

bool render(const QString& source, const QString& target, const QMap<QString, QImage>& pictures) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(source));
    return false;
  }
  QTextDocument doc;
  QFont font(QString::fromUtf8(q7::kPGothic));
  font.setPointSizeF(10.5);
  doc.setDefaultFont(font);
  doc.setDefaultStyleSheet("h1 { color: #0B3DA0; } h2 { color: #0B3DA0; } td, th { padding: 3px; }");
  doc.setMarkdown(QString::fromUtf8(in.readAll()), QTextDocument::MarkdownDialectGitHub);
  // After the text: setting it clears the document's resources. Every
  // picture is made to fit the text column.
  const auto add = [&doc](const QString& name, const QImage& image) {
    const QImage fitted =
        image.width() > kColumnPixels ? image.scaledToWidth(kColumnPixels, Qt::SmoothTransformation) : image;
    doc.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(fitted));
  };
  for (auto it = pictures.begin(); it != pictures.end(); ++it) add(it.key(), it.value());
  // Pictures kept with the sources, by their path from the sources' folder.
  const QDir kept(QFileInfo(source).absolutePath() + "/pictures");
  for (const QString& name : kept.entryList({"*.png"}, QDir::Files)) {
    add("pictures/" + name, QImage(kept.filePath(name)));
  }
  // Every picture the text names must be there.
  bool complete = true;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString name = format.toImageFormat().name();
      if (doc.resource(QTextDocument::ImageResource, QUrl(name)).isNull()) {
        std::fprintf(stderr, "%s: no picture %s\n", qPrintable(source), qPrintable(name));
        complete = false;
      }
    }
  }
  if (!complete) return false;
  // A heading followed by a picture starts a page, so that the two stay
  // together.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b.blockFormat().headingLevel() == 0 || b == doc.begin()) continue;
    const QTextBlock next = b.next();
    bool picture = false;
    for (auto it = next.begin(); next.isValid() && !it.atEnd(); ++it) {
      picture = picture || it.fragment().charFormat().isImageFormat();
    }
    if (!picture) continue;
    QTextCursor cursor(b);
    QTextBlockFormat format = b.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
  }
  QDir().mkpath(QFileInfo(target).absolutePath());
  QPdfWriter writer(target);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
  writer.setResolution(110);
  writer.setTitle(QFileInfo(source).baseName());
  writer.setCreator("Q7 SAT");
  doc.print(&writer);
  return QFileInfo(target).size() > 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_docs SOURCE_DIR OUT_DIR DATA_DIR\n");
    return 2;
  }
  q7::installFontSubstitutions();
  const QString src = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);
  const QMap<QString, QImage> pictures = windowPictures(QString::fromLocal8Bit(argv[3]));
  bool ok = render(src + "/q7sat.md", out + "/manual/q7sat.pdf", pictures);
  for (const char* name : {"R_range", "BS", "orbit2", "orbit"}) {
    ok = render(src + "/" + name + ".md", out + "/" + name + ".pdf", pictures) && ok;
  }
  return ok ? 0 : 1;
}
