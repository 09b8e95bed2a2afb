// Renders the documents from their Markdown sources to PDF. The user manual
// gets pictures of the program's own windows, taken as it runs.
//
//   make_docs SOURCE_DIR OUT_DIR DATA_DIR
//
// Writes OUT_DIR/manual/q7sat.pdf, OUT_DIR/R_range.pdf, OUT_DIR/BS.pdf,
// OUT_DIR/orbit2.pdf, OUT_DIR/orbit.pdf, OUT_DIR/worksheets.pdf and
// OUT_DIR/worksheet_keys.pdf.
//
// Layout rules, so that a printed page reads well and what is copied from it
// works: pictures carry a numbered caption and are embedded without loss at
// print resolution; a code block never wraps (its font shrinks to fit the
// column, and a line that cannot fit stops the build) and never splits over
// two pages; a heading, a picture and a line ending in "：" stay on the page
// of what follows them; a table row is never split, and a table repeats its
// header row on every page; the
// paragraph "[目次]" becomes a table of contents with page numbers.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <cstdio>

#include "doc_figures.h"
#include "globe/frmVPoint.h"
#include "headless.h"
#include "input/frmParameter.h"
#include "input/frmParameter2.h"
#include "lesson/frmLesson.h"
#include "platform/qt/Fonts.h"
#include "shell/Instruments.h"
#include "shell/Q7App.h"
#include "shell/frmLaunch.h"
#include "state/SurfaceSizes.h"
#include "trace/frmGraph.h"
#include "trace/frmSatView.h"
#include "trace/frmTrace.h"

namespace {

using q7::docs::Label;

/// Layout pixels (96 per inch) per millimetre.
constexpr double kMm = 96 / 25.4;
const QSizeF kPage(210 * kMm, 297 * kMm);
constexpr double kLeft = 18 * kMm;
constexpr double kTop = 16 * kMm;
constexpr double kBottom = 20 * kMm;  // the page number sits in it
const QSizeF kBody(kPage.width() - 2 * kLeft, kPage.height() - kTop - kBottom);

/// Faces: Latin and Greek letters from DejaVu, Japanese from the IPA fonts,
/// whose glyphs map back to the right characters when text is copied from
/// the PDF. Code blocks alone use DejaVu Sans Mono, so that a reader (and a
/// test) tells their lines from the text; code inside a sentence uses the
/// monospaced IPA face.
const QStringList kText = {QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic")};
const QStringList kCode = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("IPAGothic")};
const QStringList kInlineCode = {QStringLiteral("IPAGothic")};

QFont face(const QStringList& families, double points) {
  QFont f;
  f.setFamilies(families);
  f.setPointSizeF(points);
  return f;
}
constexpr double kTextPoints = 10.5;
constexpr double kCodePoints = 9.5;
constexpr double kCodeSmallest = 6.5;

/// Marks a block that must stay on the page of the block after it.
constexpr int kKeepWithNext = QTextFormat::UserProperty + 1;
/// Marks the lines of a code block.
constexpr int kCodeLine = QTextFormat::UserProperty + 2;

QPointF centreIn(const QWidget* w, const QWidget* window) {
  return QRectF(QPointF(w->mapTo(window, QPoint(0, 0))), QSizeF(w->size())).center();
}

QPointF originIn(const QWidget* w, const QWidget* window) { return QPointF(w->mapTo(window, QPoint(0, 0))); }

QImage grabOf(QWidget* w) { return w->grab().toImage(); }

/// The 3D and 2D views of the orbit window with every colour and dot named.
QImage viewsFigure(q7::Q7App& app, q7::frmTrace& t) {
  const q7::SimState& s = app.state();
  const double b = q7::PictureBox::kBorder;
  const double c = s.view3d_c;
  const double rad = M_PI / 180;
  const double vlon = -s.view_lon * rad;
  const double vlat = s.view_lat * rad;
  const auto in3D = [&](double x, double y) { return QPointF(x + b, y + b); };
  const auto shape = [&](const q7::Shape* sh) {
    return in3D(sh->left() + (sh->width() - 1) / 2.0, sh->top() + (sh->height() - 1) / 2.0);
  };
  std::vector<Label> labels3D = {
      {in3D(c, c - c * 0.5 * std::cos(vlat)), QString::fromUtf8("青緑の線：地軸（北極の向き）"), true},
      {in3D(c + c * 0.5 * std::cos(vlon), c - c * 0.5 * std::sin(vlon) * std::sin(vlat)),
       QString::fromUtf8("赤紫の線：東経 90° の向き"), true},
      {in3D(c + c * 0.5 * std::sin(vlon), c + c * 0.5 * std::cos(vlon) * std::sin(vlat)),
       QString::fromUtf8("緑の線：経度 0° の向き"), true},
  };
  if (t.shaMH->isVisible()) labels3D.push_back({shape(t.shaMH), QString::fromUtf8("赤い丸：打上げ地点"), true});
  if (t.shaOO->isVisible()) {
    labels3D.push_back({shape(t.shaOO), QString::fromUtf8("緑の丸：赤道と本初子午線の交点"), true});
  }
  if (t.linR->isVisible()) {
    const QLineF r = t.linR->ends();
    labels3D.push_back({in3D((r.p1().x() + 2 * r.p2().x()) / 3, (r.p1().y() + 2 * r.p2().y()) / 3),
                        QString::fromUtf8("動径（赤：衛星が手前、青：向こう側）"), true});
  }
  if (t.sha3D->isVisible()) labels3D.push_back({shape(t.sha3D), QString::fromUtf8("衛星"), true});
  const QImage view3D = q7::docs::labelled(grabOf(t.pic3D), labels3D, 300, 20);

  const double cx = s.view2d_cx, cy = s.view2d_cy, k = s.view2d_scale;
  const auto in2D = [&](double x, double y) { return QPointF(x + b, y + b); };
  std::vector<Label> labels2D = {
      {in2D(cx, cy + s.earth_radius * k * 0.5), QString::fromUtf8("青い円：地球"), false},
      {in2D(cx + s.start_radius * k, cy), QString::fromUtf8("出発点（いつも右側）"), false},
      {in2D(cx + std::cos(135 * rad) * s.semi_latus / (1 + s.eccentricity * std::cos(135 * rad)) * k,
            cy - std::sin(135 * rad) * s.semi_latus / (1 + s.eccentricity * std::cos(135 * rad)) * k),
       QString::fromUtf8("軌道（反時計回りに進む）"), false},
      {in2D(cx - s.apogee_radius * k, cy), QString::fromUtf8("遠地点（出発点の反対側）"), false},
  };
  if (t.sha2D->isVisible()) {
    labels2D.push_back({in2D(t.sha2D->left() + (t.sha2D->width() - 1) / 2.0, t.sha2D->top() + (t.sha2D->height() - 1) / 2.0),
                        QString::fromUtf8("赤い点：衛星"), false});
  }
  const QImage view2D = q7::docs::labelled(grabOf(t.pic2D), labels2D, 20, 300);
  // One above the other, so that the labels keep a readable size.
  const QSizeF a = view3D.deviceIndependentSize();
  const QSizeF d = view2D.deviceIndependentSize();
  const double scale = view3D.devicePixelRatio();
  QImage both(static_cast<int>(std::max(a.width(), d.width()) * scale), static_cast<int>((a.height() + d.height() + 16) * scale),
              QImage::Format_RGB32);
  both.setDevicePixelRatio(scale);
  both.fill(Qt::white);
  QPainter p(&both);
  p.drawImage(QRectF(QPointF(0, 0), a), view3D);
  p.drawImage(QRectF(QPointF(0, a.height() + 16), d), view2D);
  return both;
}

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
  pics["frmLaunch.png"] = grabOf(&app.launchWindow());
  for (QWidget* w : {static_cast<QWidget*>(&app.launchWindow()), static_cast<QWidget*>(&app.satelliteWindow())}) {
    w->hide();
  }
  app.parameterWindow().show();
  pics["frmParameter.png"] = grabOf(&app.parameterWindow());
  app.parameterWindow().cmdConfirm->click();
  pics["frmVPoint.png"] = grabOf(&app.vpointWindow());
  app.vpointWindow().cmdClose->click();
  q7::frmTrace& t = q7::headless::flyWithAllViews(app);
  // About one revolution (32129 s at 7.18 s a tick), with the map's own
  // tracks showing: the blue orbit and the red ground track.
  t.chkRange->setChecked(false);
  for (int i = 0; i < 4400; ++i) t.tmrTrace_Timer();
  pics["frmTrace.png"] = grabOf(&t);
  {
    // One call-out per item of the manual: map, 3D, 2D, values, fire points,
    // check boxes, buttons.
    const QPointF fire = originIn(t.optStage2[0], &t) + QPointF(-13, 6);
    const QPointF boxes = originIn(t.chkRange, &t) + QPointF(-13, 16);
    pics["callouts.png"] = q7::docs::numbered(
        pics["frmTrace.png"], {centreIn(t.picMap, &t) - QPointF(0, 110), centreIn(t.pic3D, &t) - QPointF(0, 130),
                               centreIn(t.pic2D, &t) - QPointF(0, 90), originIn(t.txtE, &t) + QPointF(-14, 8),
                               QPointF(std::max(12.0, fire.x()), fire.y()), QPointF(std::max(12.0, boxes.x()), boxes.y()),
                               centreIn(t.cmdStart, &t) - QPointF(0, 22)});
  }
  pics["views.png"] = viewsFigure(app, t);
  instruments.setVectors(true);
  t.tmrTrace_Timer();
  pics["vectors.png"] = q7::docs::vectorsWithScales(grabOf(t.pic2D));
  instruments.setVectors(false);
  instruments.showGraph();
  // The window's own legends name the curves, told apart by line style in grey too.
  pics["frmGraph.png"] = grabOf(instruments.graphWindow());
  instruments.graphWindow()->hide();
  t.chkRange->setChecked(true);
  t.tmrTrace_Timer();
  pics["small.png"] = q7::docs::sideBySide({grabOf(&app.satViewWindow()), grabOf(&app.zoomWindow())}, 12);
  t.optStage2[0]->click();
  t.tmrTrace_Timer();
  if (app.hasParameter2Window()) pics["frmParameter2.png"] = grabOf(&app.parameter2Window());
  instruments.lessonsFolder = (dataDir + "/lessons").toStdString();
  instruments.showLessons();
  q7::frmLesson* lesson = instruments.lessonWindow();
  lesson->txtName->setText(QString::fromUtf8("山田 花子"));
  lesson->cmdStart_Click();
  QCoreApplication::processEvents();
  pics["frmLesson.png"] = grabOf(lesson);
  lesson->hide();
  return pics;
}

/// The quick start's picture: the first-stage window with the low-orbit
/// preset chosen, beside the orbit window after one revolution, numbered as
/// the steps are.
QImage quickStartPicture(const QString& dataDir) {
  q7::headless::SilentDialogs dialogs;
  q7::SystemClock clock;
  q7::headless::NoLauncher launcher;
  q7::Q7App app(dialogs, clock, launcher);
  app.versionListPath = QDir::temp().filePath("q7sat-docs-dim.csv").toStdString();
  app.tleFolder = QDir::tempPath().toStdString();
  q7::headless::startWithData(app, dataDir.toStdString());
  q7::frmParameter& p = app.parameterWindow();
  p.show();
  int item = -1;
  for (int k = 0; k < p.cmbOrbit->count(); ++k) {
    if (p.cmbOrbit->itemText(k) == QString::fromUtf8("種子島から低軌道(高度300km)")) item = k;
  }
  if (item < 0) return {};
  p.cmbOrbit->setCurrentIndex(item);
  p.cmbOrbit_Click(item);
  const QImage param = grabOf(&p);
  p.cmdOK->click();
  q7::frmTrace& t = app.traceWindow();
  t.cmdStart->click();
  for (int i = 0; i < 4; ++i) t.tmrCD_Timer();
  for (int i = 0; i < 770; ++i) t.tmrTrace_Timer();  // one revolution, 5482 s
  const QImage trace = grabOf(&t);
  constexpr int kGap = 16;
  const double x = param.deviceIndependentSize().width() + kGap;
  const QImage both = q7::docs::sideBySide({param, trace}, kGap);
  return q7::docs::numbered(both,
                            {centreIn(p.cmbOrbit, &p) + QPointF(0, -20), centreIn(p.cmdOK, &p) + QPointF(0, -22),
                             centreIn(t.cmdStart, &t) + QPointF(x, -22), originIn(t.txtE, &t) + QPointF(x - 14, 8)},
                            {2, 3, 4, 5});
}

/// The alternative texts of the pictures, in the order they appear.
QStringList pictureTexts(const QString& markdown) {
  QStringList texts;
  static const QRegularExpression image(QStringLiteral("!\\[([^\\]]*)\\]\\(([^)]*)\\)"));
  for (auto it = image.globalMatch(markdown); it.hasNext();) texts << it.next().captured(1);
  return texts;
}

bool isCode(const QTextBlock& b) {
  const QTextBlockFormat f = b.blockFormat();
  if (f.hasProperty(QTextFormat::BlockCodeFence) || f.hasProperty(QTextFormat::BlockCodeLanguage)) return true;
  if (b.begin() == b.end()) return false;
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    if (!it.fragment().charFormat().fontFixedPitch()) return false;
  }
  return true;
}

/// Code inside a sentence: a monospaced face for its letters, the text's
/// face for Japanese, so that it never reads as a line of a code block.
void styleInlineCode(QTextDocument& doc) {
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (isCode(b)) continue;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().fontFixedPitch()) continue;
      QTextCursor cursor(&doc);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      QTextCharFormat f;
      f.setFontFamilies(kInlineCode);
      f.setFontPointSize(kTextPoints - 0.5);
      cursor.mergeCharFormat(f);
    }
  }
}

bool isPicture(const QTextBlock& b) {
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    if (it.fragment().charFormat().isImageFormat()) return true;
  }
  return false;
}

void setBlockProperty(QTextBlock b, int property, const QVariant& value) {
  QTextCursor cursor(b);
  QTextBlockFormat f;
  f.setProperty(property, value);
  cursor.mergeBlockFormat(f);
}

void setBlockCharFormat(const QTextBlock& b, const QTextCharFormat& f) {
  QTextCursor cursor(b);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.mergeCharFormat(f);
  cursor.mergeBlockCharFormat(f);
}

/// The page a document position falls on (0-based).
int pageAt(double y) { return static_cast<int>(std::floor(y / kBody.height())); }

QRectF rectOf(QTextDocument& doc, const QTextBlock& b) { return doc.documentLayout()->blockBoundingRect(b); }

int firstPage(QTextDocument& doc, const QTextBlock& b) {
  const QTextLayout* l = b.layout();
  const double top = rectOf(doc, b).top();
  return pageAt(top + (l && l->lineCount() > 0 ? l->lineAt(0).y() : 0) + 1);
}

int lastPage(QTextDocument& doc, const QTextBlock& b) {
  const QTextLayout* l = b.layout();
  const double top = rectOf(doc, b).top();
  if (!l || l->lineCount() == 0) return pageAt(top + 1);
  const QTextLine last = l->lineAt(l->lineCount() - 1);
  return pageAt(top + last.y() + last.height() - 1);
}

/// Lays the whole document out afresh: after format changes the layout
/// redoes only part of it and may leave later blocks without lines.
void relayout(QTextDocument& doc) {
  doc.markContentsDirty(0, doc.characterCount());
  doc.documentLayout()->documentSize();
}

/// Moves the first table row that runs over a page break to the next page:
/// the table is cut before that row and goes on, its header rows repeated,
/// as a table of its own that starts a page. A row is read whole. Returns
/// whether a table was cut.
bool keepTableRowsWhole(QTextDocument& doc) {
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    const int header = table->format().headerRowCount();
    for (int row = header; row < table->rows(); ++row) {
      double top = kBody.height() * 1e6, bottom = 0;
      for (int col = 0; col < table->columns(); ++col) {
        const QTextTableCell cell = table->cellAt(row, col);
        const QTextBlock first = cell.firstCursorPosition().block(), last = cell.lastCursorPosition().block();
        const QTextLayout* l = last.layout();
        if (!first.layout() || first.layout()->lineCount() == 0 || !l || l->lineCount() == 0) continue;
        top = std::min(top, rectOf(doc, first).top() + first.layout()->lineAt(0).y());
        const QTextLine end = l->lineAt(l->lineCount() - 1);
        bottom = std::max(bottom, rectOf(doc, last).top() + end.y() + end.height());
      }
      if (bottom <= top || pageAt(top + 1) == pageAt(bottom - 1) || bottom - top > kBody.height() / 2) continue;
      if (row == header) {
        // The first row of the body: the whole table starts the next page.
        if (table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
        QTextTableFormat f = table->format();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(f);
        return true;
      }
      const int moved = table->rows() - row;
      QTextCursor after(&doc);
      after.setPosition(table->lastPosition() + 1);
      QTextTableFormat f = table->format();
      f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextTable* rest = after.insertTable(header + moved, table->columns(), f);
      for (int r = 0; r < header + moved; ++r) {
        for (int col = 0; col < table->columns(); ++col) {
          const QTextTableCell from = table->cellAt(r < header ? r : row + r - header, col);
          QTextCursor text = from.firstCursorPosition();
          text.setPosition(from.lastCursorPosition().position(), QTextCursor::KeepAnchor);
          QTextCursor to = rest->cellAt(r, col).firstCursorPosition();
          to.setBlockFormat(from.firstCursorPosition().blockFormat());
          to.insertFragment(text.selection());
        }
      }
      table->removeRows(row, moved);
      return true;
    }
  }
  return false;
}

struct TocEntry {
  QTextBlock heading;
  QTextBlock line;
};

/// Fills the table of contents with the page numbers of the headings.
void fillToc(std::vector<TocEntry>& toc, QTextDocument& doc) {
  for (TocEntry& e : toc) {
    QTextCursor cursor(e.line);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const QString text = e.heading.text() + "\t" + QString::number(firstPage(doc, e.heading) + 1);
    if (cursor.selectedText() != text) cursor.insertText(text);
  }
}

bool render(const QString& source, const QString& target, const QMap<QString, QImage>& pictures) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(source));
    return false;
  }
  const QString markdown = QString::fromUtf8(in.readAll());
  const QStringList captions = pictureTexts(markdown);
  QTextDocument doc;
  doc.setDefaultFont(face(kText, kTextPoints));
  doc.setDocumentMargin(0);
  doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  doc.setPageSize(kBody);
  // After the text: setting it clears the document's resources. A picture
  // keeps its own pixels (two or three per layout pixel) and is shown at its
  // layout size, narrowed to the column when wider.
  QMap<QString, QImage> resources;
  for (auto it = pictures.begin(); it != pictures.end(); ++it) resources[it.key()] = it.value();
  const QDir kept(QFileInfo(source).absolutePath() + "/pictures");
  for (const QString& name : kept.entryList({"*.png"}, QDir::Files)) {
    resources["pictures/" + name] = QImage(kept.filePath(name));
  }
  for (auto it = resources.begin(); it != resources.end(); ++it) {
    doc.addResource(QTextDocument::ImageResource, QUrl(it.key()), QVariant(it.value()));
  }

  // Pictures: their size, a centred block and a numbered caption.
  int figure = 0;
  bool complete = true;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (!isPicture(b)) continue;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat image = fragment.charFormat().toImageFormat();
      if (!resources.contains(image.name())) {
        std::fprintf(stderr, "%s: no picture %s\n", qPrintable(source), qPrintable(image.name()));
        complete = false;
        continue;
      }
      const QImage& picture = resources[image.name()];
      QSizeF size = picture.deviceIndependentSize();
      // At least 200 dots per inch on paper (layout pixels are 96 per inch).
      const double finest = picture.width() * 96.0 / 200.0;
      if (size.width() > finest) size *= finest / size.width();
      if (size.width() > kBody.width()) size *= kBody.width() / size.width();
      if (size.height() > kBody.height() * 0.8) size *= kBody.height() * 0.8 / size.height();
      image.setWidth(size.width());
      image.setHeight(size.height());
      QTextCursor cursor(&doc);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(image);
    }
    QTextCursor cursor(b);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setProperty(kKeepWithNext, true);
    centred.setTopMargin(6);
    cursor.mergeBlockFormat(centred);
    const QString text = figure < captions.size() ? captions[figure] : QString();
    ++figure;
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextBlockFormat captionBlock;
    captionBlock.setAlignment(Qt::AlignHCenter);
    captionBlock.setTopMargin(2);
    captionBlock.setBottomMargin(10);
    QTextCharFormat captionChar;
    captionChar.setFont(face(kText, 9));
    captionChar.setForeground(QColor(0x30, 0x30, 0x30));
    cursor.insertBlock(captionBlock, captionChar);
    cursor.insertText(QString::fromUtf8("図 %1　").arg(figure) + text);
    b = cursor.block();
  }
  if (!complete) return false;

  styleInlineCode(doc);

  // Headings, code, tables and the contents.
  std::vector<std::vector<QTextBlock>> codeBlocks;
  std::vector<TocEntry> toc;
  QTextBlock tocPlace;
  bool afterToc = false;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const int level = b.blockFormat().headingLevel();
    if (level > 0) {
      QTextCharFormat f;
      // Size and colour set headings apart; a bold Japanese face would be
      // drawn twice over.
      f.setFont(face(kText, level == 1 ? 19 : level == 2 ? 15 : 12.5));
      f.setFontWeight(QFont::Normal);
      f.setForeground(QColor(0x0B, 0x3D, 0xA0));
      setBlockCharFormat(b, f);
      QTextBlockFormat bf;
      bf.setProperty(kKeepWithNext, true);
      bf.setTopMargin(level == 1 ? 0 : 14);
      bf.setBottomMargin(6);
      QTextCursor(b).mergeBlockFormat(bf);
      if (afterToc && level <= 3 && b.text() != QString::fromUtf8("目次")) toc.push_back({b, {}});
    } else if (isCode(b)) {
      if (codeBlocks.empty() || !isCode(b.previous()) || b.previous() != codeBlocks.back().back()) {
        codeBlocks.emplace_back();
      }
      codeBlocks.back().push_back(b);
    } else if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
      // A thematic break ("---") ends the printed page.
      QTextCursor cursor(b);
      QTextBlockFormat f = b.blockFormat();
      f.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
      f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
      cursor.setBlockFormat(f);
    } else if (b.text().trimmed() == QString::fromUtf8("[目次]")) {
      tocPlace = b;
      afterToc = true;
    } else if (b.text().endsWith(QString::fromUtf8("："))) {
      setBlockProperty(b, kKeepWithNext, true);
    }
  }
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      QTextTableFormat f = table->format();
      // A table with cells left empty is for writing in: room for a hand.
      bool blanks = false;
      for (int row = 1; row < table->rows(); ++row) {
        for (int col = 0; col < table->columns(); ++col) {
          const QTextTableCell cell = table->cellAt(row, col);
          QTextCursor first = cell.firstCursorPosition();
          first.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
          blanks = blanks || first.selectedText().trimmed().isEmpty();
        }
      }
      // Columns share the width by the length of their longest cell, so
      // that short values do not take the room a sentence needs.
      QList<QTextLength> widths;
      double total = 0;
      std::vector<double> weight(static_cast<size_t>(table->columns()), 0);
      for (int row = 0; row < table->rows(); ++row) {
        for (int col = 0; col < table->columns(); ++col) {
          const QTextTableCell cell = table->cellAt(row, col);
          QTextCursor text = cell.firstCursorPosition();
          text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
          double length = 0;
          for (const QChar ch : text.selectedText()) length += ch.unicode() >= 0x2E80 ? 2 : 1;
          if (row == 0) length = std::min(length, 12.0);  // a header may wrap
          weight[static_cast<size_t>(col)] = std::max(weight[static_cast<size_t>(col)], std::min(length, 60.0) + 8);
        }
      }
      for (double w : weight) total += w;
      for (double w : weight) widths << QTextLength(QTextLength::PercentageLength, 100 * w / total);
      f.setColumnWidthConstraints(widths);
      f.setHeaderRowCount(1);
      f.setCellPadding(blanks ? 9 : 3);
      f.setCellSpacing(0);
      f.setBorder(0.6);
      f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      f.setBorderBrush(QColor(0x80, 0x80, 0x80));
      f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
      table->setFormat(f);
    }
  }

  // Code: one font size per block, the largest at which no line wraps.
  for (const std::vector<QTextBlock>& block : codeBlocks) {
    for (const QTextBlock& line : block) {
      setBlockProperty(line, kCodeLine, true);
      if (line != block.back()) setBlockProperty(line, kKeepWithNext, true);
    }
    bool fits = false;
    for (double points = kCodePoints; points >= kCodeSmallest - 1e-9 && !fits; points -= 0.5) {
      QTextCharFormat f;
      f.setFont(face(kCode, points));
      f.setFontFixedPitch(true);
      for (const QTextBlock& line : block) setBlockCharFormat(line, f);
      fits = true;
      relayout(doc);
      for (const QTextBlock& line : block) {
        if (!line.layout() || line.layout()->lineCount() != 1) fits = fits && line.text().isEmpty();
      }
    }
    if (!fits) {
      for (const QTextBlock& line : block) {
        if (line.layout() && line.layout()->lineCount() > 1 && !line.text().isEmpty()) {
          std::fprintf(stderr, "%s: a line of code does not fit the column even at %.1f pt: %s\n", qPrintable(source),
                       kCodeSmallest, qPrintable(line.text()));
        }
      }
      return false;
    }
  }

  // The table of contents: one line per heading after it, its page at the right.
  if (tocPlace.isValid()) {
    QTextCursor cursor(tocPlace);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QTextBlockFormat line;
    for (size_t k = 0; k < toc.size(); ++k) {
      const double indent = toc[k].heading.blockFormat().headingLevel() >= 3 ? 24 : 0;
      line.setLeftMargin(indent);
      line.setTabPositions({QTextOption::Tab(kBody.width() - 4 - indent, QTextOption::RightTab)});
      line.setTopMargin(toc[k].heading.blockFormat().headingLevel() >= 3 ? 0 : 3);
      if (k == 0) {
        cursor.setBlockFormat(line);
      } else {
        cursor.insertBlock(line);
      }
      toc[k].line = cursor.block();
    }
    fillToc(toc, doc);
  }

  // Pages: what must stay with the next block goes to a new page with it.
  for (int pass = 0; pass < 200; ++pass) {
    fillToc(toc, doc);
    relayout(doc);
    bool moved = false;
    for (QTextBlock b = doc.begin(); b.isValid() && !moved; b = b.next()) {
      if (!b.blockFormat().hasProperty(kKeepWithNext)) continue;
      const QTextBlock n = b.next();
      if (!n.isValid() || lastPage(doc, b) == firstPage(doc, n)) continue;
      QTextBlock start = b;
      while (start.previous().isValid() && start.previous().blockFormat().hasProperty(kKeepWithNext) &&
             lastPage(doc, start.previous()) == firstPage(doc, start)) {
        start = start.previous();
      }
      if (start.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
      if (start == doc.begin()) continue;
      QTextBlockFormat f;
      f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(start).mergeBlockFormat(f);
      moved = true;
    }
    if (!moved) moved = keepTableRowsWhole(doc);
    if (!moved) break;
  }
  fillToc(toc, doc);
  relayout(doc);

  // Printing: the pages of the layout, pictures without loss, a page number.
  const int pages = doc.pageCount();
  const QString title = doc.begin().text();
  QDir().mkpath(QFileInfo(target).absolutePath());
  QPdfWriter writer(target);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(96);
  writer.setTitle(title);
  writer.setCreator("Q7 SAT");
  QPainter painter(&writer);
  painter.setRenderHint(QPainter::LosslessImageRendering);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont footer = face(kText, 8.5);
  // A block sent to the next page still begins where it stood: drawn with
  // the page it leaves, its lines would go into that page's text unseen
  // (clipped, yet copied with it). Each page ends where such a block begins.
  std::vector<double> pageEnd(static_cast<size_t>(pages));
  for (int page = 0; page < pages; ++page) pageEnd[static_cast<size_t>(page)] = (page + 1) * kBody.height();
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const double top = rectOf(doc, b).top();
    const int from = pageAt(top);
    if (from >= 0 && from < pages && from < firstPage(doc, b)) {
      pageEnd[static_cast<size_t>(from)] = std::min(pageEnd[static_cast<size_t>(from)], top);
    }
  }
  for (int page = 0; page < pages; ++page) {
    if (page > 0) writer.newPage();
    painter.save();
    painter.translate(kLeft, kTop - page * kBody.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, page * kBody.height(), kBody.width(), pageEnd[static_cast<size_t>(page)] - page * kBody.height());
    painter.setClipRect(context.clip);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
    painter.setFont(footer);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    painter.drawText(QRectF(kLeft, kPage.height() - kBottom + 18, kBody.width(), 20), Qt::AlignHCenter,
                     QString("%1　%2 / %3").arg(title).arg(page + 1).arg(pages));
  }
  painter.end();
  return QFileInfo(target).size() > 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The windows are photographed at twice their size, for print.
  if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_docs SOURCE_DIR OUT_DIR DATA_DIR\n");
    return 2;
  }
  q7::installFontSubstitutions();
  const QString src = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);
  const QString data = QString::fromLocal8Bit(argv[3]);
  QMap<QString, QImage> pictures = windowPictures(data);
  pictures["quickstart.png"] = quickStartPicture(data);
  const QMap<QString, QImage> figures = q7::docs::figures();
  for (auto it = figures.begin(); it != figures.end(); ++it) pictures[it.key()] = it.value();
  bool ok = render(src + "/q7sat.md", out + "/manual/q7sat.pdf", pictures);
  for (const char* name : {"R_range", "BS", "orbit2", "orbit", "worksheets", "worksheet_keys"}) {
    ok = render(src + "/" + name + ".md", out + "/" + name + ".pdf", pictures) && ok;
  }
  return ok ? 0 : 1;
}
