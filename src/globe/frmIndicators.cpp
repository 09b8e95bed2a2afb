/*
 * Builds the two non-modal indicator dialogs, one for the azimuth and one for the elevation. Each
 * is a white picture with fixed blue shapes and captions, onto which draw puts a red ray. A
 * single-shot 3 s timer closes the window. Closing stops that timer and reports the window to the
 * IndicatorHost. Nothing in this file starts the timers.
 */
#include "globe/frmIndicators.h"

#include <QCloseEvent>
#include <cmath>

#include "platform/qt/Fonts.h"

namespace q7 {

namespace {

// Design values of the two indicator windows.
constexpr QSize kClientSize{217, 221};
// Both pictures are square, so one half-width serves as the centre on both axes in
// frmAzimuth::draw.
constexpr QSize kPicture{197, 197};
constexpr int kPenWidth = 2;
constexpr int kShowMs = 3000;
constexpr QColor kBlue{0x00, 0x00, 0xFF};
constexpr QColor kRed{0xFF, 0x00, 0x00};

// Each picture sits 8 px in from the dialog's corner.
PictureBox* picture(QWidget* parent, const char* name) {
  auto* p = new PictureBox(name, kPicture, Qt::white, parent);
  p->placeAt(8, 8);
  p->setPenWidth(kPenWidth);
  return p;
}

/// A blue caption on the picture, at a place of its inner area.
QLabel* caption(PictureBox* pic, const char* name, const char* text, QRect place) {
  auto* l = new QLabel(QString::fromUtf8(text), pic);
  l->setObjectName(name);
  // Places are given in the picture's inner coordinates; shifting them by the border lines the
  // captions up with the drawing coordinates.
  l->setGeometry(place.translated(PictureBox::kBorder, PictureBox::kBorder));
  l->setAlignment(Qt::AlignCenter);
  l->setFont(designFont(kPGothic, 9, true));
  // Together with the style sheet, this lets the white picture show around the letters.
  l->setAttribute(Qt::WA_TranslucentBackground);
  l->setStyleSheet("QLabel { color: #0000FF; background: transparent; }");
  return l;
}

QTimer* timer(QDialog* parent, const char* name) {
  auto* t = new QTimer(parent);
  t->setObjectName(name);
  t->setInterval(kShowMs);
  // Fires once per start, so one timeout closes the window.
  t->setSingleShot(true);
  return t;
}

}  // namespace

frmAzimuth::frmAzimuth(IndicatorHost& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName("frmAzimuth");
  setWindowTitle("Q7 SAT (azimuth)");
  setFixedSize(kClientSize);
  setModal(false);
  picAzimuth = picture(this, "picAzimuth");
  // This circle's half-width is used as the ray's length in draw.
  shaAzimuth = new Shape(*picAzimuth, "shaAzimuth", Shape::Kind::Circle, 137, 137, kBlue, Qt::transparent, true, 2);
  shaAzimuth->moveTo(31, 31);
  lblN = caption(picAzimuth, "lblN", "N", {88, 16, 25, 17});
  lblE = caption(picAzimuth, "lblE", "E", {168, 96, 25, 17});
  lblS = caption(picAzimuth, "lblS", "S", {88, 176, 25, 17});
  lblW = caption(picAzimuth, "lblW", "W", {8, 96, 25, 17});
  tmrAzimuth = timer(this, "tmrAzimuth");
  connect(tmrAzimuth, &QTimer::timeout, this, &frmAzimuth::tmrAzimuth_Timer);
}

void frmAzimuth::draw(double azimuth) {
  // The ray starts at the middle of the inner area.
  const double c = picAzimuth->innerSize().width() / 2.0;
  const double r = shaAzimuth->width() / 2.0;
  const double a = azimuth * M_PI / 180;
  // Clearing removes the previous ray before the new one is drawn.
  picAzimuth->clear();
  picAzimuth->setFillColor(kRed);
  picAzimuth->circle(c, c, 2, kRed);
  // y is subtracted because screen y grows downward: azimuth 0 points right (E) and 90 points up
  // (N).
  picAzimuth->line(c, c, c + r * std::cos(a), c - r * std::sin(a), kRed);
}

void frmAzimuth::tmrAzimuth_Timer() { close(); }

void frmAzimuth::closeEvent(QCloseEvent* event) {
  // A close by hand also stops a pending timeout, and the host is told last.
  event->accept();
  tmrAzimuth->stop();
  app_.indicatorClosed(this);
}

frmElevation::frmElevation(IndicatorHost& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName("frmElevation");
  setWindowTitle("Q7 SAT (elevation)");
  setFixedSize(kClientSize);
  setModal(false);
  picElevation = picture(this, "picElevation");
  // A filled blue circle with the two lines that meet at (112, 104), the launch site on the rim.
  shaElevation = new Shape(*picElevation, "shaElevation", Shape::Kind::Circle, 97, 97, kBlue, kBlue, true);
  shaElevation->moveTo(16, 56);
  linElevation1 = new LineItem(*picElevation, "linElevation1", kBlue, true);
  linElevation1->setEnds(112, 56, 112, 152);
  linElevation2 = new LineItem(*picElevation, "linElevation2", kBlue, true);
  // draw reads these ends back as the ray's origin and length.
  linElevation2->setEnds(112, 104, 160, 104);
  lbl00 = caption(picElevation, "lbl00", "0°", {112, 40, 25, 17});
  lbl90 = caption(picElevation, "lbl90", "90°", {160, 96, 33, 17});
  tmrElevation = timer(this, "tmrElevation");
  connect(tmrElevation, &QTimer::timeout, this, &frmElevation::tmrElevation_Timer);
}

void frmElevation::draw(double elevation) {
  // The origin is (112, 104) and the length is L = 48, so the ray lies over the horizontal line's
  // span.
  const QLineF horizontal = linElevation2->ends();
  const double x0 = horizontal.x1();
  const double y0 = horizontal.y1();
  const double L = horizontal.x2() - horizontal.x1();
  // Elevation 0 gives a = 90°, a ray straight up toward the "0°" caption; elevation 90 gives a =
  // 0, along the horizontal toward "90°".
  const double a = (90 - elevation) * M_PI / 180;
  picElevation->clear();
  picElevation->setFillColor(kRed);
  picElevation->circle(x0, y0, 2, kRed);
  picElevation->line(x0, y0, x0 + L * std::cos(a), y0 - L * std::sin(a), kRed);
}

void frmElevation::tmrElevation_Timer() { close(); }

// As in frmAzimuth: stop the pending timeout, then tell the host.
void frmElevation::closeEvent(QCloseEvent* event) {
  event->accept();
  tmrElevation->stop();
  app_.indicatorClosed(this);
}

}  // namespace q7
