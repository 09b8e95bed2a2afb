/*
 * The two splash windows only show and report: each one-second tick of frmLaunch's timer goes to
 * Q7App::splashTick, and closing either window goes to Q7App::splashClosed, so the application
 * alone decides when the splash ends. The timer is given its interval here but is not started.
 */
#include "shell/frmLaunch.h"

#include <QCloseEvent>

#include "platform/qt/Fonts.h"
#include "shell/Q7App.h"

namespace q7 {

namespace {
// Design values.
constexpr QSize kLaunchSize{321, 296};
constexpr QPoint kLaunchPlace{49, 59};
constexpr QSize kSatelliteSize{321, 216};
constexpr QPoint kSatellitePlace{440, 344};
}  // namespace

frmLaunch::frmLaunch(Q7App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName("frmLaunch");
  setWindowTitle("Q7 SAT (galaxy)");
  setFixedSize(kLaunchSize);
  move(kLaunchPlace);
  setModal(false);
  picLaunch = new PictureBox("picLaunch", QSize(301, 277), Qt::black, this);
  picLaunch->placeAt(8, 8);
  picLaunch->setBackPicture(QImage(":/pictures/galaxy.png"));
  lblSatellite = new QLabel(picLaunch);
  lblSatellite->setObjectName("lblSatellite");
  // The label is a child of the picture box, so its design place is shifted by the box's border to
  // count from inside it.
  lblSatellite->setGeometry(40 + PictureBox::kBorder, 216 + PictureBox::kBorder, 217, 25);
  lblSatellite->setAlignment(Qt::AlignCenter);
  QFont f = designFont(kPGothic, 11.25, true);
  f.setItalic(true);
  lblSatellite->setFont(f);
  // Without a translucent background, the label would paint over the galaxy picture behind its
  // text.
  lblSatellite->setAttribute(Qt::WA_TranslucentBackground);
  lblSatellite->setStyleSheet("QLabel { color: #FFFFFF; background: transparent; }");
  tmrLaunch = new QTimer(this);
  tmrLaunch->setObjectName("tmrLaunch");
  tmrLaunch->setInterval(1000);
  connect(tmrLaunch, &QTimer::timeout, this, &frmLaunch::tmrLaunch_Timer);
}

void frmLaunch::tmrLaunch_Timer() { app_.splashTick(); }

void frmLaunch::closeEvent(QCloseEvent* event) {
  // Accepting first lets the window close. The application then ends the whole splash at once.
  event->accept();
  app_.splashClosed();
}

frmSatellite::frmSatellite(Q7App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName("frmSatellite");
  setWindowTitle("Q7 SAT (satellite)");
  setFixedSize(kSatelliteSize);
  move(kSatellitePlace);
  setModal(false);
  picSatellite = new PictureBox("picSatellite", QSize(301, 197), Qt::black, this);
  picSatellite->placeAt(8, 8);
  picSatellite->setBackPicture(QImage(":/pictures/nightsky.png"));
  picSatellite->setToolTip(QString::fromUtf8("「はやぶさ」の最後"));
  shaCDWN = new Shape(*picSatellite, "shaCDWN", Shape::Kind::Square, 9, 9, Qt::white, Qt::transparent, true);
  shaCDWN->moveTo(16, 180);
}

void frmSatellite::closeEvent(QCloseEvent* event) {
  // Same as the launch window: closing it early ends the splash.
  event->accept();
  app_.splashClosed();
}

}  // namespace q7
