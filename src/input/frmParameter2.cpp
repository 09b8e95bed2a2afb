/*
 * Builds the further-stage window at fixed design places and sizes, and turns its buttons and
 * check boxes into calls on the FurtherStageHost. The current frame's three boxes are created
 * disabled, so they only show values. The new frame's boxes feed entries(), which para_chk2 checks
 * against the host's state. The circle and apogee check boxes exclude each other, and each locks
 * the speed and elevation boxes while checked. OK and cancel both set done_ before calling the
 * host, so a later close of the window does not also report a cancel; closing it before either one
 * acts as cancel.
 */
#include "input/frmParameter2.h"

#include <QCloseEvent>

#include "platform/qt/DesignControls.h"
#include "platform/qt/Fonts.h"

namespace q7 {

namespace {

// Design values. Places are (left, top, width, height): frames and buttons in
// the window, the other controls in their frame.
constexpr QSize kClientSize{241, 345};
constexpr QPoint kScreenPlace{120, 121};

// These helpers fix each kind of control's font, so every call below passes only a name, a place
// and a caption or tip. The third designFont argument is false only for labels.
QLabel* label(QWidget* parent, const char* name, QRect place, const char* caption) {
  return designLabel(parent, name, place, caption, designFont(kPGothic, 9, false));
}

QLineEdit* box(QWidget* parent, const char* name, QRect place, const char* tip, bool enabled) {
  QLineEdit* t = designTextBox(parent, name, place, tip, designFont(kGothic, 9, true));
  // A disabled box only shows its value. The current frame's three boxes are made this way, while
  // the new frame's boxes take input.
  t->setEnabled(enabled);
  return t;
}

QCheckBox* check(QWidget* parent, const char* name, QRect place, const char* caption, const char* tip) {
  return designCheckBox(parent, name, place, caption, tip, designFont(kPGothic, 9, true));
}

QGroupBox* frame(QWidget* parent, const char* name, QRect place, const char* caption) {
  return designFrame(parent, name, place, caption, designFont(kPGothic, 9, true));
}

QPushButton* button(QWidget* parent, const char* name, QRect place, const char* caption, const char* tip) {
  return designButton(parent, name, place, caption, tip, designFont(kGothic, 9, true));
}

}  // namespace

frmParameter2::frmParameter2(FurtherStageHost& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName("frmParameter2");
  setWindowTitle("Q7 SAT (parameter2)");
  setFont(designFont(kGothic, 9, true));
  // The design places below assume this exact client size of 241 by 345, so the window cannot be
  // resized.
  setFixedSize(kClientSize);
  move(kScreenPlace);
  setModal(false);

  fraCurrent = frame(this, "fraCurrent", {16, 8, 209, 105}, "現在");
  lblVelocityC = label(fraCurrent, "lblVelocityC", {16, 24, 97, 17}, "速度（km/s） =");
  txtVelocityC = box(fraCurrent, "txtVelocityC", {120, 24, 73, 18}, "", false);
  lblAzimuthC = label(fraCurrent, "lblAzimuthC", {16, 48, 97, 17}, "方位角（度） =");
  txtAzimuthC = box(fraCurrent, "txtAzimuthC", {120, 48, 73, 18}, "", false);
  lblElevationC = label(fraCurrent, "lblElevationC", {16, 72, 97, 17}, "仰角（度） =");
  txtElevationC = box(fraCurrent, "txtElevationC", {120, 72, 73, 18}, "", false);

  fraNew = frame(this, "fraNew", {16, 120, 209, 169}, "設定");
  lblVelocityN = label(fraNew, "lblVelocityN", {16, 24, 97, 17}, "速度（km/s） =");
  txtVelocityN = box(fraNew, "txtVelocityN", {120, 24, 73, 18}, "0km/sを除く正値", true);
  lblAzimuthN = label(fraNew, "lblAzimuthN", {16, 48, 97, 17}, "方位角（度） =");
  txtAzimuthN = box(fraNew, "txtAzimuthN", {120, 48, 73, 18}, "0～360度", true);
  lblElevationN = label(fraNew, "lblElevationN", {16, 72, 97, 17}, "仰角（度） =");
  txtElevationN = box(fraNew, "txtElevationN", {120, 72, 73, 18}, "0～90度", true);
  chkCircle = check(fraNew, "chkCircle", {16, 104, 177, 12}, "円軌道創出速度", "円軌道創出速度の設定");
  chkBQ = check(fraNew, "chkBQ", {16, 120, 177, 12}, "遠点距離創出速度", "遠点距離創出速度の設定");
  chkTLE = check(fraNew, "chkTLE", {16, 136, 177, 12}, "TLE作成", "軌道要素ﾃﾞｰﾀのﾌｧｲﾙ保存");

  cmdCancel = button(this, "cmdCancel", {32, 304, 73, 25}, "cancel", "点火せずに飛行を続ける");
  cmdOK = button(this, "cmdOK", {136, 304, 73, 25}, "OK", "設定の速度で点火");
  for (QLineEdit* t : {txtVelocityN, txtAzimuthN, txtElevationN}) showNumbersHalfWidth(t);
  // Enter in any box presses OK, which runs the entry check before anything is fired.
  cmdOK->setDefault(true);

  connect(chkCircle, &QCheckBox::clicked, this, &frmParameter2::chkCircle_Click);
  connect(chkBQ, &QCheckBox::clicked, this, &frmParameter2::chkBQ_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmParameter2::cmdCancel_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmParameter2::cmdOK_Click);
}

Stage2Entries frmParameter2::entries() const {
  return {txtVelocityN->text().toStdString(), txtAzimuthN->text().toStdString(),
          txtElevationN->text().toStdString()};
}

std::int16_t frmParameter2::para_chk2() {
  return q7::para_chk2(app_.state(), entries(), chkCircle->isChecked(), chkBQ->isChecked(), app_.dialogs());
}

// The azimuth box stays enabled because para_chk2 still reads the azimuth with either check box.
// Speed and elevation then come from the state or are set to 0 instead of being read.
void frmParameter2::setBurnBoxesEnabled(bool on) {
  txtVelocityN->setEnabled(on);
  txtElevationN->setEnabled(on);
}

// clicked arrives after the box has toggled, so isChecked is already the new state. Checking
// clears and locks the apogee box, and unchecking unlocks both.
void frmParameter2::chkCircle_Click() {
  if (chkCircle->isChecked()) {
    setBurnBoxesEnabled(false);
    chkBQ->setChecked(false);
    chkBQ->setEnabled(false);
  } else {
    setBurnBoxesEnabled(true);
    chkBQ->setEnabled(true);
  }
}

void frmParameter2::chkBQ_Click() {
  if (!chkBQ->isChecked()) {
    setBurnBoxesEnabled(true);
    chkCircle->setEnabled(true);
    return;
  }
  setBurnBoxesEnabled(false);
  chkCircle->setChecked(false);
  chkCircle->setEnabled(false);
  // An empty answer, as from Cancel, or one not above sat_radius makes the next call false, and
  // the steps after it undo the check.
  const std::string answer = app_.dialogs().input("目標遠点距離(km)の入力", "目標遠点距離");
  if (stage2TargetApogeeAnswer(app_.state(), answer, app_.dialogs())) return;
  chkBQ->setChecked(false);
  setBurnBoxesEnabled(true);
  chkCircle->setEnabled(true);
}

void frmParameter2::cmdCancel_Click() {
  // done_ is set first, so the closeEvent that follows from the host does not cancel a second
  // time.
  done_ = true;
  app_.furtherStageCancel();
}

void frmParameter2::cmdOK_Click() {
  // On failure the message has already been shown, and the window stays open with the entries as
  // typed.
  if (para_chk2() != 0) return;
  done_ = true;
  app_.furtherStageOK(chkBQ->isChecked(), chkTLE->isChecked());
}

void frmParameter2::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closed by its frame: the flight goes on unchanged, as with cancel.
  if (!done_) cmdCancel_Click();
}

void frmParameter2::reject() {
  // Escape leaves the choice open; the frame's close control cancels.
}

}  // namespace q7
