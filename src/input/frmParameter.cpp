/*
 * Builds the first-stage parameter window at fixed design coordinates and hands each click, tick
 * and preset choice to the ParameterHost. The boxes are read and written as ParameterEntries: each
 * degree, minute, second triple as three strings, every other value as one string. para_chk checks
 * them against the host's state. menuBar adds, once, a menu bar and a notice strip above a design
 * area that holds the controls, and fitMenuBar sizes the window to fit all three. Closing the
 * window ends the program. Escape does nothing, and the wheel and stepping keys on the preset box
 * are swallowed.
 */
#include "input/frmParameter.h"

#include <QCloseEvent>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <algorithm>
#include <QLineEdit>
#include <QStyle>

#include "input/para_chk.h"
#include "shell/Documents.h"
#include "platform/qt/DesignControls.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/ScreenFit.h"

namespace q7 {

namespace {

// Design values. Places are (left, top, width, height): frames and the bottom
// buttons in the window, the other controls in their frame.
constexpr int kWidth = 290;
// Height of the design area alone; fitMenuBar adds the menu bar and notice strip on top of it.
constexpr int kHeight = 425;
constexpr QPoint kScreenPlace{53, 35};
// Left edges of the degrees, minutes and seconds boxes in a frame; at width 33, boxes at 120, 160
// and 200 leave 7 pixels between them.
constexpr std::array<int, 3> kTripleLeft = {120, 160, 200};
constexpr int kTripleWidth = 33;
constexpr int kBoxHeight = 18;

// Built as a local in the constructor and dropped when it returns.
struct Fonts {
  QFont window = designFont(kGothic, 9, true);     // text boxes
  QFont control = designFont(kPGothic, 9, true);   // frames, buttons, check boxes
  QFont label = designFont(kPGothic, 9, false);
  QFont small = designFont(kPGothic, 8.25, true);  // AZ, EL
  QFont list = designFont(kPGothic, 8.25, false);  // presets
};

/// A degrees, minutes, seconds triple at the given top of its frame.
std::array<QLineEdit*, 3> triple(QWidget* parent, const char* name, int top, const char* degTip,
                                 const QFont& font) {
  // Suffixes name a triple's boxes, e.g. txtLatitude_0, _1 and _2 for degrees, minutes and
  // seconds.
  static constexpr std::array<const char*, 3> kSuffix = {"_0", "_1", "_2"};
  // Only the degrees tip differs between triples.
  const std::array<const char*, 3> tips = {degTip, "0～59分", "0～59秒"};
  std::array<QLineEdit*, 3> boxes{};
  for (size_t i = 0; i < 3; ++i) {
    const std::string n = std::string(name) + kSuffix[i];
    boxes[i] = designTextBox(parent, n.c_str(), QRect(kTripleLeft[i], top, kTripleWidth, kBoxHeight),
                       tips[i], font);
  }
  return boxes;
}

// Reads in degrees, minutes, seconds order, the same order setTexts writes.
std::array<std::string, 3> texts(const std::array<QLineEdit*, 3>& boxes) {
  return {boxes[0]->text().toStdString(), boxes[1]->text().toStdString(),
          boxes[2]->text().toStdString()};
}

void setTexts(const std::array<QLineEdit*, 3>& boxes, const std::array<std::string, 3>& t) {
  for (size_t i = 0; i < 3; ++i) boxes[i]->setText(QString::fromStdString(t[i]));
}

}  // namespace

frmParameter::frmParameter(ParameterHost& app, QWidget* parent) : QDialog(parent), app_(app) {
  const Fonts fonts;
  setObjectName("frmParameter");
  setWindowTitle("Q7 SAT (parameter)");
  setFont(fonts.window);
  setFixedSize(kWidth, kHeight);
  move(kScreenPlace);
  // Not modal, so the other windows stay usable while it is shown.
  setModal(false);

  fraLocation = designFrame(this, "fraLocation", {16, 8, 257, 105}, "位置", fonts.control);
  lblLatitude = designLabel(fraLocation, "lblLatitude", {16, 24, 97, 17}, "緯度（度・分・秒） =", fonts.label);
  txtLatitude = triple(fraLocation, "txtLatitude", 24, "-90～90度", fonts.window);
  lblLongitude = designLabel(fraLocation, "lblLongitude", {16, 48, 97, 17}, "経度（度・分・秒） =", fonts.label);
  txtLongitude = triple(fraLocation, "txtLongitude", 48, "-180～180度", fonts.window);
  lblAltitude = designLabel(fraLocation, "lblAltitude", {16, 72, 97, 17}, "高度（km） =", fonts.label);
  txtAltitude = designTextBox(fraLocation, "txtAltitude", {120, 72, 73, 18}, "0～50000km", fonts.window);
  // Editable only to show a name: with NoInsert and no completer, typed text never adds an item or
  // picks one, and "-----" stands for no preset.
  cmbOrbit = new QComboBox(fraLocation);
  cmbOrbit->setObjectName("cmbOrbit");
  cmbOrbit->setGeometry(200, 72, 49, 19);
  cmbOrbit->setFont(fonts.list);
  cmbOrbit->setEditable(true);
  cmbOrbit->setInsertPolicy(QComboBox::NoInsert);
  cmbOrbit->setCompleter(nullptr);  // typing a name applies nothing
  cmbOrbit->setEditText("-----");
  // Both objects are filtered, because keys typed into an editable combo box go to its line edit.
  cmbOrbit->installEventFilter(this);
  cmbOrbit->lineEdit()->installEventFilter(this);

  fraStage1 = designFrame(this, "fraStage1", {16, 120, 257, 129}, "変数", fonts.control);
  lblVelocity = designLabel(fraStage1, "lblVelocity", {16, 24, 97, 17}, "速度（km/s） =", fonts.label);
  txtVelocity = designTextBox(fraStage1, "txtVelocity", {120, 24, 73, 18}, "0km/sを除く正値", fonts.window);
  lblAzimuth = designLabel(fraStage1, "lblAzimuth", {16, 48, 97, 17}, "方位角（度） =", fonts.label);
  txtAzimuth = designTextBox(fraStage1, "txtAzimuth", {120, 48, 73, 18}, "0～360度", fonts.window);
  cmdAzimuth = designButton(fraStage1, "cmdAzimuth", {200, 48, 41, 17}, "AZ", "方位角視覚化", fonts.small);
  lblElevation = designLabel(fraStage1, "lblElevation", {16, 72, 97, 17}, "仰角（度） =", fonts.label);
  txtElevation = designTextBox(fraStage1, "txtElevation", {120, 72, 73, 18}, "0～90度", fonts.window);
  cmdElevation = designButton(fraStage1, "cmdElevation", {200, 72, 41, 17}, "EL", "仰角視覚化", fonts.small);
  chkQV = designCheckBox(fraStage1, "chkQV", {16, 96, 145, 17}, "遠点距離創出速度", "遠点距離創出速度の設定",
                   fonts.control);
  chkTLE = designCheckBox(fraStage1, "chkTLE", {168, 96, 73, 17}, "TLE作成", "軌道要素ﾃﾞｰﾀのﾌｧｲﾙ保存",
                    fonts.control);

  fraView = designFrame(this, "fraView", {16, 256, 257, 81}, "視点", fonts.control);
  lblVLatitude = designLabel(fraView, "lblVLatitude", {16, 24, 97, 17}, "緯度（度・分・秒） =", fonts.label);
  txtVLatitude = triple(fraView, "txtVLatitude", 24, "-90～90度", fonts.window);
  lblVLongitude = designLabel(fraView, "lblVLongitude", {16, 48, 97, 17}, "経度（度・分・秒） =", fonts.label);
  txtVLongitude = triple(fraView, "txtVLongitude", 48, "-180～180度", fonts.window);

  cmdExplan = designButton(this, "cmdExplan", {16, 352, 57, 25}, "explan", "軌道の解説を開く", fonts.control);
  cmdConfirm = designButton(this, "cmdConfirm", {80, 352, 57, 25}, "view", "視点の確認", fonts.control);
  cmdReset = designButton(this, "cmdReset", {144, 352, 57, 25}, "reset", "入力値を既定値に戻す", fonts.control);
  cmdOK = designButton(this, "cmdOK", {208, 352, 65, 25}, "OK", "入力値で打上げ", fonts.control);
  cmdHelp = designButton(this, "cmdHelp", {16, 384, 57, 25}, "help", "操作説明書を開く", fonts.control);
  cmdVersion = designButton(this, "cmdVersion", {80, 384, 57, 25}, "version", "バージョン情報", fonts.control);
  cmdQuit = designButton(this, "cmdQuit", {208, 384, 65, 25}, "quit", "プログラムを終了", fonts.control);
  // Covers the sixteen boxes that numberBoxes lists.
  for (QLineEdit* t : numberBoxes()) showNumbersHalfWidth(t);
  for (QLabel* l : {lblLatitude, lblLongitude, lblAltitude, lblVelocity, lblAzimuth, lblElevation, lblVLatitude,
                    lblVLongitude}) {
    fitCaption(l);
  }
  // Enter in a text box presses "view", which checks the entries before it shows the view point.
  cmdConfirm->setDefault(true);

  connect(chkQV, &QCheckBox::clicked, this, &frmParameter::chkQV_Click);
  connect(cmdReset, &QPushButton::clicked, this, &frmParameter::cmdReset_Click);
  connect(cmdConfirm, &QPushButton::clicked, this, &frmParameter::cmdConfirm_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmParameter::cmdOK_Click);
  connect(cmdVersion, &QPushButton::clicked, this, &frmParameter::cmdVersion_Click);
  connect(cmdQuit, &QPushButton::clicked, this, &frmParameter::cmdQuit_Click);
  // activated fires only on a user's choice, so the setCurrentIndex in clearPresetName never
  // applies a preset.
  connect(cmbOrbit, &QComboBox::activated, this, &frmParameter::cmbOrbit_Click);
  connect(cmdAzimuth, &QPushButton::clicked, this, &frmParameter::cmdAzimuth_Click);
  connect(cmdElevation, &QPushButton::clicked, this, &frmParameter::cmdElevation_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmParameter::cmdHelp_Click);
  connect(cmdExplan, &QPushButton::clicked, this, &frmParameter::cmdExplan_Click);
}

// Raw texts only; para_chk does all parsing and range checks.
ParameterEntries frmParameter::entries() const {
  ParameterEntries e;
  e.latitude = texts(txtLatitude);
  e.longitude = texts(txtLongitude);
  e.altitude = txtAltitude->text().toStdString();
  e.velocity = txtVelocity->text().toStdString();
  e.azimuth = txtAzimuth->text().toStdString();
  e.elevation = txtElevation->text().toStdString();
  e.vlatitude = texts(txtVLatitude);
  e.vlongitude = texts(txtVLongitude);
  return e;
}

void frmParameter::setEntries(const ParameterEntries& e) {
  setTexts(txtLatitude, e.latitude);
  setTexts(txtLongitude, e.longitude);
  txtAltitude->setText(QString::fromStdString(e.altitude));
  txtVelocity->setText(QString::fromStdString(e.velocity));
  txtAzimuth->setText(QString::fromStdString(e.azimuth));
  txtElevation->setText(QString::fromStdString(e.elevation));
  setTexts(txtVLatitude, e.vlatitude);
  setTexts(txtVLongitude, e.vlongitude);
}

void frmParameter::clearPresetName() {
  // Index -1 leaves no item chosen and can empty the edit text, so the placeholder is written back
  // after it.
  cmbOrbit->setCurrentIndex(-1);
  cmbOrbit->setEditText("-----");
}

// Launch values come from e, while the view point boxes keep what they show; both option boxes are
// unticked.
void frmParameter::setLaunch(const ParameterEntries& e) {
  ParameterEntries all = e;
  all.vlatitude = texts(txtVLatitude);
  all.vlongitude = texts(txtVLongitude);
  setEntries(all);
  chkQV->setChecked(false);
  chkTLE->setChecked(false);
}

// cmdConfirm_Click goes on only when this returns 0.
std::int16_t frmParameter::para_chk() { return q7::para_chk(app_.state(), entries(), app_.dialogs()); }

void frmParameter::chkQV_Click() {
  // Unticking asks nothing; the box just stays unticked.
  if (!chkQV->isChecked()) return;
  const std::string answer = app_.dialogs().input("目標遠点距離(km)の入力", "目標遠点距離");
  // The box stays ticked only when targetApogeeAnswer accepts the answer; otherwise it is unticked
  // again.
  chkQV->setChecked(targetApogeeAnswer(app_.state(), answer, app_.dialogs()));
}

void frmParameter::cmdReset_Click() { app_.init(); }

void frmParameter::cmdConfirm_Click() {
  if (para_chk() != 0) return;
  app_.showViewPoint();
}

void frmParameter::cmdOK_Click() {
  // beforeOK is optional; when set, a false result stops the launch.
  if (beforeOK && !beforeOK()) return;
  app_.firstStageOK();
}

void frmParameter::cmdVersion_Click() { app_.showAbout(); }

void frmParameter::cmdQuit_Click() { app_.quit(); }

void frmParameter::cmbOrbit_Click(int item) {
  app_.choosePreset(item);
  // A long name shows its start, not its end, in the narrow box.
  cmbOrbit->lineEdit()->setCursorPosition(0);
}

QMenuBar* frmParameter::menuBar() {
  // Built only on the first call; later calls return the same bar.
  if (menuBar_ != nullptr) return menuBar_;
  auto* area = new QWidget(this);
  area->setObjectName("designArea");
  // Placed below a bar of kMenuHeight; fitMenuBar moves it again once the real bar and notice
  // heights are known.
  area->setGeometry(0, kMenuHeight, kWidth, kHeight);
  moveControlsInto(this, area, area);
  area->show();
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName("menuBar");
  menuBar_->setGeometry(0, 0, kWidth, kMenuHeight);
  lblNotice_ = new QLabel(this);
  lblNotice_->setObjectName("lblNotice");
  lblNotice_->setFont(designFont(kPGothic, 9, false));
  lblNotice_->setIndent(6);
  // Shows the not-flying text until showFlightNotice(true) is called.
  showFlightNotice(false);
  fitMenuBar();
  return menuBar_;
}

void frmParameter::fitMenuBar() {
  if (menuBar_ == nullptr) return;
  // Every menu in one row, whatever the font: laid out on a wide bar, the
  // last menu's right edge is what the bar needs.
  menuBar_->resize(4 * kWidth, menuBar_->height());
  int needed = 0;
  // right() is inclusive, so +1 turns it into a width.
  for (QAction* a : menuBar_->actions()) needed = std::max(needed, menuBar_->actionGeometry(a).right() + 1);
  needed += menuBar_->style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, menuBar_) +
            menuBar_->style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, menuBar_) + 2;
  // Never narrower than the 290-pixel design width.
  const int width = std::max(kWidth, needed);
  const int barHeight = std::max(kMenuHeight, menuBar_->sizeHint().height());
  // e.g. a font 15 pixels high gives a 19-pixel notice strip.
  const int noticeHeight = lblNotice_->fontMetrics().height() + 4;
  menuBar_->setGeometry(0, 0, width, barHeight);
  lblNotice_->setGeometry(0, barHeight, width, noticeHeight);
  if (auto* area = findChild<QWidget*>("designArea", Qt::FindDirectChildrenOnly)) {
    area->move(0, barHeight + noticeHeight);
  }
  // e.g. a 22-pixel bar and a 19-pixel notice give 425 + 22 + 19 = 466 pixels of height.
  setFixedSize(width, kHeight + barHeight + noticeHeight);
}

void frmParameter::showFlightNotice(bool flying) {
  // Does nothing until menuBar has created the label.
  if (lblNotice_ == nullptr) return;
  // During a flight the boxes may change without changing the flight.
  lblNotice_->setText(flying ? u8("飛行中：この画面の値は次の打上げ用です") : u8("値を入れて OK で打上げます"));
  QPalette pal = lblNotice_->palette();
  pal.setColor(QPalette::WindowText, flying ? QColor(0xC0, 0x00, 0x00) : QColor(0x60, 0x60, 0x60));
  lblNotice_->setPalette(pal);
}

std::vector<QLineEdit*> frmParameter::numberBoxes() const {
  std::vector<QLineEdit*> boxes;
  // Degrees, minutes, seconds of each triple, then altitude, velocity, azimuth and elevation: 16
  // boxes.
  for (const auto* triple : {&txtLatitude, &txtLongitude, &txtVLatitude, &txtVLongitude}) {
    boxes.insert(boxes.end(), triple->begin(), triple->end());
  }
  for (QLineEdit* t : {txtAltitude, txtVelocity, txtAzimuth, txtElevation}) boxes.push_back(t);
  return boxes;
}

void frmParameter::fitPresetList() {
  // The open list is as wide as its longest name (the closed box keeps its
  // design width).
  const QFontMetrics metrics(cmbOrbit->view()->font());
  int widest = 0;
  for (int i = 0; i < cmbOrbit->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(cmbOrbit->itemText(i)));
  // The list is sized from the items present now, so it must be fitted again after the preset
  // names change; the closed box keeps its 49-pixel width.
  cmbOrbit->view()->setMinimumWidth(widest + 2 * cmbOrbit->view()->frameWidth() + 24);
}

void frmParameter::cmdAzimuth_Click() { app_.showAzimuth(); }

void frmParameter::cmdElevation_Click() { app_.showElevation(); }

void frmParameter::cmdHelp_Click() { app_.openDocuments(kHelpDocuments); }

void frmParameter::cmdExplan_Click() { app_.openDocuments(kExplanDocuments); }

void frmParameter::closeEvent(QCloseEvent* event) {
  // This window lives for the whole run: closing it ends the program. During
  // a flight that would lose the flight, so the user is asked first.
  if (app_.flightOpen() && !app_.quitRequested() &&
      !app_.dialogs().confirm("飛行中です。プログラムを終了しますか？", "Q7 SAT")) {
    event->ignore();
    return;
  }
  event->accept();
  // The event is accepted first; the host then ends the program.
  app_.quit();
}

// The empty body replaces QDialog's reject, which Escape triggers and which would otherwise close
// the dialog.
void frmParameter::reject() {
  // Escape must not close the main window.
}

bool frmParameter::eventFilter(QObject* watched, QEvent* event) {
  // Only the preset box and its line edit are filtered; everything else gets QDialog's default
  // handling.
  if (watched != cmbOrbit && watched != cmbOrbit->lineEdit()) return QDialog::eventFilter(watched, event);
  // The wheel is swallowed so that scrolling over the box never changes the preset or the entries.
  if (event->type() == QEvent::Wheel) return true;
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Alt+Down opens the list, as everywhere; a bare arrow would step
      // through the presets and overwrite the entries.
      if ((key->modifiers() & Qt::AltModifier) != 0) return false;
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Page keys would also step through the presets.
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter opens the list to pick from; it neither applies a typed
      // name nor presses "view".
      cmbOrbit->showPopup();
      return true;
    default:
      // Other keys, such as typed text, reach the box unchanged.
      return false;
  }
}

}  // namespace q7
