/*
 * Builds the view-point window: a globe preview, three boxes for the view longitude in degrees,
 * minutes and seconds, set/reset/close buttons and a read-only help text. A picture click and set
 * both first pass the boxes through vp_lon_chk into the vp_ working fields. A click then steps the
 * view east and redraws the preview through the host, and set hands the checked longitude to the
 * host. Reset reloads the state's view longitude, and closing reports to the host.
 */
#include "globe/frmVPoint.h"

#include <QCloseEvent>

#include "globe/globe.h"
#include "globe/vp_lon_chk.h"
#include "platform/NumberText.h"
#include "platform/qt/DesignControls.h"
#include "platform/qt/Fonts.h"
#include "state/SurfaceSizes.h"

namespace q7 {

namespace {

// Design values.
constexpr QSize kClientSize{217, 465};
constexpr QPoint kPicturePlace{8, 8};
// Left edges of the three longitude boxes, 40 px apart.
constexpr std::array<int, 3> kTripleLeft = {80, 120, 160};

const char* const kComment =
    "【経度の設定方法】\r\n"
    "0.変数ｳｨﾝﾄﾞで指定した経度を表示\r\n"
    "1.視点ｳｨﾝﾄﾞ上でﾏｳｽ左ﾎﾞﾀﾝをｸﾘｯｸ\r\n"
    "2.経度が5度回転\r\n"
    "3.setﾎﾞﾀﾝで表示経度を設定\r\n"
    "4.又は resetﾎﾞﾀﾝで既定値に設定\r\n"
    "5.必要により 1-4を繰り返す\r\n"
    "6.closeﾎﾞﾀﾝで視点ｳｨﾝﾄﾞを閉じる\r\n"
    "※球体は地球、赤円は打上げ\r\n"
    "　 地点、緑円は赤道と子午線の\r\n"
    "　 交点を表す\r\n";

}  // namespace

frmVPoint::frmVPoint(ViewPointHost& app, QWidget* parent) : QWidget(parent, Qt::Window), app_(app) {
  // Bold Gothic for the boxes and the window default, bold PGothic for buttons and plain PGothic
  // for the label.
  const QFont boxFont = designFont(kGothic, 9, true);
  const QFont controlFont = designFont(kPGothic, 9, true);
  const QFont labelFont = designFont(kPGothic, 9, false);
  setObjectName("frmVPoint");
  setWindowTitle("Q7 SAT (view point)");
  setFont(boxFont);
  setFixedSize(kClientSize);

  // The picture's size comes from kPicVPoint, so it matches the surface the globe is drawn for.
  picVPoint = new PictureBox("picVPoint", QSize(kPicVPoint.width, kPicVPoint.height), Qt::white, this);
  picVPoint->placeAt(kPicturePlace.x(), kPicturePlace.y());
  picVPoint->setToolTip(u8("赤円は打上げ地点、緑円は赤道と子午線の交点"));

  lblLongitude = designLabel(this, "lblLongitude", {24, 224, 105, 17}, "経度（度・分・秒） =", labelFont);

  const std::array<const char*, 3> tips = {"-180～180度", "0～59分", "0～59秒"};
  // The boxes are named txtLongitude_0 to _2, and each tip gives its range.
  for (size_t i = 0; i < 3; ++i) {
    const std::string name = "txtLongitude_" + std::to_string(i);
    txtLongitude[i] = designTextBox(this, name.c_str(), {kTripleLeft[i], 240, 33, 18}, tips[i], boxFont);
  }

  cmdSet = designButton(this, "cmdSet", {16, 272, 57, 25}, "set", "表示中の経度を視点に設定", controlFont);
  cmdReset = designButton(this, "cmdReset", {80, 272, 57, 25}, "reset", "視点の経度に戻す", controlFont);
  cmdClose = designButton(this, "cmdClose", {144, 272, 57, 25}, "close", "視点ウィンドウを閉じる", controlFont);
  for (QLineEdit* t : txtLongitude) showNumbersHalfWidth(t);

  txtComment = new QPlainTextEdit(this);
  txtComment->setObjectName("txtComment");
  txtComment->setGeometry(16, 312, 185, 145);
  txtComment->setToolTip(u8("経度の設定方法"));
  txtComment->setFont(designFont(kGothic, 9, false));
  txtComment->setReadOnly(true);
  // A 1 px margin and no horizontal scroll bar keep the help text inside its 185 px width.
  txtComment->document()->setDocumentMargin(1);
  txtComment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtComment->setPlainText(u8(kComment));

  connect(picVPoint, &PictureBox::clicked, this, [this] { picVPoint_Click(); });
  connect(cmdSet, &QPushButton::clicked, this, &frmVPoint::cmdSet_Click);
  connect(cmdReset, &QPushButton::clicked, this, &frmVPoint::cmdReset_Click);
  connect(cmdClose, &QPushButton::clicked, this, &frmVPoint::cmdClose_Click);
}

std::array<std::string, 3> frmVPoint::longitudeTexts() const {
  return {txtLongitude[0]->text().toStdString(), txtLongitude[1]->text().toStdString(),
          txtLongitude[2]->text().toStdString()};
}

bool frmVPoint::checkLongitude() {
  // vp_lon_chk fills all five vp_ fields and reports problems through the host's dialogs; only
  // vp_bad 0 passes.
  vp_lon_chk(longitudeTexts(), vp_lon, vp_deg, vp_min, vp_sec, vp_bad, app_.dialogs());
  return vp_bad == 0;
}

void frmVPoint::picVPoint_Click() {
  // A refused entry leaves the view and the boxes as they were.
  if (!checkLongitude()) return;
  vp_step_east(vp_lon, vp_deg);
  // The preview is redrawn at the stepped whole degree vp_deg at the state's view latitude.
  app_.drawGlobe(kSurfaceVPoint, app_.state().view_lat, vp_deg);
  // Only the degree box is rewritten; the minutes and seconds boxes keep their text.
  txtLongitude[0]->setText(QString::fromStdString(formatNumber(vp_deg, "##0")));
}

void frmVPoint::cmdSet_Click() {
  if (!checkLongitude()) return;
  // The values as read, in their shortest exact form: the boxes then read
  // back as this very longitude (59.9 minutes stay 59.9, not a refused 60).
  app_.setViewLongitude(vp_lon, viewLongitudeTexts(vp_deg, vp_min, vp_sec));
}

void frmVPoint::cmdReset_Click() {
  const SimState& s = app_.state();
  // Reset shows view_lon as whole degrees with 0 minutes and 0 seconds and redraws it; the vp_
  // fields change only at the next check.
  txtLongitude[0]->setText(QString::fromStdString(formatNumber(s.view_lon, "##0")));
  txtLongitude[1]->setText("0");
  txtLongitude[2]->setText("0");
  app_.drawGlobe(kSurfaceVPoint, s.view_lat, s.view_lon);
}

void frmVPoint::cmdClose_Click() { close(); }

void frmVPoint::closeEvent(QCloseEvent* event) {
  event->accept();
  // The host is told after the close is accepted.
  app_.viewPointClosed();
}

}  // namespace q7
