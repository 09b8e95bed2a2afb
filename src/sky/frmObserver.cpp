/*
 * Keeps and edits the observer's place. storedObserver and storeObserver read and write latitude,
 * longitude and height as plain numbers in the settings, and fall back to a fixed default when a
 * needed value is missing or observerError rejects the place. The frmObserver dialog shows a place
 * as degree, minute and second boxes beside a list of named places. Choosing a named place fills
 * the boxes, and typing in any box sets the list back to its typed-in entry. OK reads and checks
 * the boxes, stores them and emits observerChanged before closing; any failure shows a message and
 * keeps the dialog open.
 */
#include "sky/frmObserver.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "platform/qt/DesignControls.h"

namespace q7 {

namespace {

// Design values of the window.
constexpr int kBoxWidth = 56;  ///< px, one degree, minute or second box

/// The observer a class most likely watches from when none is stored.
const Observer kDefaultObserver{35.69, 139.69, 0.04};

// A setting counts only when isNumeric accepts it and its leading number is finite; on false the
// caller falls back to its own value.
bool storedNumber(const char* key, double& out) {
  const std::string text = setting(key);
  if (!isNumeric(text)) return false;
  out = leadingNumber(text);
  return std::isfinite(out);
}

// Splits the value's size into whole degrees, minutes and seconds and returns one part: 0 gives
// the signed degrees, 1 the minutes, any other the seconds to two decimals. The small additions
// absorb rounding, so 35.69 gives 35, 41 and 24 rather than 35, 41 and 23.99.
QString dmsPart(double value, int part) {
  const double a = std::fabs(value);
  const int d = static_cast<int>(std::floor(a + 1e-9));
  const double rest = (a - d) * 60;
  const int m = static_cast<int>(std::floor(rest + 1e-7));
  // Seconds under 0.005 print as 0 rather than as a tiny remainder.
  const double s = (rest - m) * 60;
  // The sign comes from value, not from d, so -0.5 shows "-0" in the degree box and readDms reads
  // it back as negative.
  if (part == 0) return QString::fromStdString((value < 0 ? "-" : "") + std::to_string(d));
  if (part == 1) return QString::number(m);
  // "0.##" leaves its point after whole seconds ("24."): a box shows "24".
  std::string text = formatNumber(std::fabs(s) < 5e-3 ? 0 : s, "0.##");
  if (!text.empty() && text.back() == '.') text.pop_back();
  return QString::fromStdString(text);
}

/// Degrees from three boxes: the sign is the degrees' own ("-0" counts).
bool readDms(const std::array<QLineEdit*, 3>& boxes, double& out) {
  std::array<double, 3> v{};
  for (size_t i = 0; i < 3; ++i) {
    const std::string text = boxes[i]->text().trimmed().toStdString();
    // An empty minute or second box counts as 0; an empty degree box fails isNumeric.
    if (text.empty() && i > 0) continue;
    if (!isNumeric(text)) return false;
    v[i] = leadingNumber(text);
  }
  // Minutes and seconds must lie in [0, 60); the range of the degrees is left to observerError.
  if (v[1] < 0 || v[1] >= 60 || v[2] < 0 || v[2] >= 60) return false;
  // The sign is read from the degree box's text as well as its value, so "-0", 30, 0 gives -0.5
  // and not 0.5.
  const bool negative = boxes[0]->text().trimmed().startsWith('-') || v[0] < 0;
  // e.g. 35, 41, 24 gives 35 + 41/60 + 24/3600 = 35.69.
  out = std::fabs(v[0]) + v[1] / 60 + v[2] / 3600;
  if (negative) out = -out;
  return true;
}

}  // namespace

Observer storedObserver() {
  Observer o;
  // Latitude and longitude must both be stored; a missing height alone only becomes 0.
  if (!storedNumber("observer_lat", o.lat) || !storedNumber("observer_lon", o.lon)) return kDefaultObserver;
  if (!storedNumber("observer_height", o.height)) o.height = 0;
  // A stored place that observerError rejects is replaced as a whole by the default, never in
  // part.
  return observerError(o).empty() ? o : kDefaultObserver;
}

std::string storeObserver(const Observer& o) {
  // The three keys are written in this order and the loop stops at the first failure, so earlier
  // keys may already be stored; the message names the settings file and the error's number and
  // description.
  const std::pair<const char*, double> values[] = {
      {"observer_lat", o.lat}, {"observer_lon", o.lon}, {"observer_height", o.height}};
  for (const auto& [key, value] : values) {
    const FileError e = storeSetting(key, plainNumber(value));
    if (e != FileError::None) {
      return settingsFilePath() + " に観測地を保存できませんでした。(" + std::to_string(errorNumber(e)) + ": " +
             describe(e) + ")";
    }
  }
  return "";
}

frmObserver::frmObserver(Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
  setObjectName("frmObserver");
  setWindowTitle("Q7 SAT (observer)");

  cboPlace = new QComboBox(this);
  cboPlace->setObjectName("cboPlace");
  // Item 0 stands for a typed-in place; item k + 1 is observerPlaces()[k], an offset that both the
  // activated handler and show rely on.
  cboPlace->addItem(u8("（入力した場所）"));
  for (const NamedPlace& p : observerPlaces()) cboPlace->addItem(u8(p.name));
  cboPlace->setToolTip(u8("選ぶと緯度・経度・高さが入ります"));

  auto box = [this](const char* name, const char* tip) {
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    b->setAlignment(Qt::AlignRight);
    b->setFixedWidth(kBoxWidth);
    b->setToolTip(u8(tip));
    showNumbersHalfWidth(b);
    return b;
  };
  txtLatitude = {box("txtLatitude_0", "緯度（度、北が正、-90～90）"), box("txtLatitude_1", "分"),
                 box("txtLatitude_2", "秒")};
  txtLongitude = {box("txtLongitude_0", "経度（度、東が正、-180～360）"), box("txtLongitude_1", "分"),
                  box("txtLongitude_2", "秒")};
  txtHeight = box("txtHeight", "海面からの高さ（km、-0.5～9）");

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(u8("場所"), this), 0, 0);
  grid->addWidget(cboPlace, 0, 1, 1, 6);
  const char* units[3] = {"度", "分", "秒"};
  grid->addWidget(new QLabel(u8("緯度"), this), 1, 0);
  grid->addWidget(new QLabel(u8("経度"), this), 2, 0);
  // Each row puts boxes in odd columns and unit labels in even ones (degrees 1–2, minutes 3–4,
  // seconds 5–6), which is why the place list spans six columns.
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(txtLatitude[static_cast<size_t>(i)], 1, 1 + 2 * i);
    grid->addWidget(new QLabel(u8(units[i]), this), 1, 2 + 2 * i);
    grid->addWidget(txtLongitude[static_cast<size_t>(i)], 2, 1 + 2 * i);
    grid->addWidget(new QLabel(u8(units[i]), this), 2, 2 + 2 * i);
  }
  grid->addWidget(new QLabel(u8("高さ"), this), 3, 0);
  grid->addWidget(txtHeight, 3, 1);
  grid->addWidget(new QLabel(u8("km"), this), 3, 2);

  lblNote = new QLabel(u8("緯度・経度は世界測地系（地図アプリと同じ）。南緯・西経は度に - を付けます。"), this);
  lblNote->setObjectName("lblNote");
  lblNote->setWordWrap(true);

  cmdOK = new QPushButton(u8("OK"), this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(u8("キャンセル"), this);
  cmdCancel->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lblNote);
  layout->addLayout(buttons);

  // Index 0 fills nothing. show() resets the list to a matching place or to 0, so the chosen index
  // is set again after it.
  connect(cboPlace, &QComboBox::activated, this, [this](int index) {
    if (index <= 0) return;
    show(observerPlaces()[static_cast<size_t>(index - 1)].at);
    cboPlace->setCurrentIndex(index);
  });
  for (QLineEdit* b : {txtLatitude[0], txtLatitude[1], txtLatitude[2], txtLongitude[0], txtLongitude[1],
                       txtLongitude[2], txtHeight}) {
    // textEdited fires only on the user's edits, not on setText, so filling the boxes from a place
    // does not clear the choice.
    connect(b, &QLineEdit::textEdited, this, [this] { cboPlace->setCurrentIndex(0); });
  }
  connect(cmdOK, &QPushButton::clicked, this, &frmObserver::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  show(storedObserver());
}

void frmObserver::show(const Observer& o) {
  for (int i = 0; i < 3; ++i) {
    txtLatitude[static_cast<size_t>(i)]->setText(dmsPart(o.lat, i));
    txtLongitude[static_cast<size_t>(i)]->setText(dmsPart(o.lon, i));
  }
  txtHeight->setText(QString::fromStdString(plainNumber(o.height)));
  cboPlace->setCurrentIndex(0);
  // The last place within 1e-6 in all three values wins; with no match the list stays on item 0.
  for (size_t k = 0; k < observerPlaces().size(); ++k) {
    const Observer& p = observerPlaces()[k].at;
    if (std::fabs(p.lat - o.lat) < 1e-6 && std::fabs(p.lon - o.lon) < 1e-6 && std::fabs(p.height - o.height) < 1e-6) {
      cboPlace->setCurrentIndex(static_cast<int>(k) + 1);
    }
  }
}

// Checks latitude, then longitude, then height, and stops at the first fault with its message in
// why. A place that parses still goes through observerError, whose text becomes why. o may be
// partly filled when false is returned.
bool frmObserver::read(Observer& o, std::string& why) const {
  if (!readDms(txtLatitude, o.lat)) {
    why = "観測地の緯度が不正です。度・分・秒を数字で入れてください（分と秒は 0～59）。";
    return false;
  }
  if (!readDms(txtLongitude, o.lon)) {
    why = "観測地の経度が不正です。度・分・秒を数字で入れてください（分と秒は 0～59）。";
    return false;
  }
  const std::string h = txtHeight->text().trimmed().toStdString();
  // An empty height box means 0 km.
  o.height = h.empty() ? 0 : leadingNumber(h);
  if (!h.empty() && !isNumeric(h)) {
    why = "観測地の高さが不正です。km で入れてください。";
    return false;
  }
  why = observerError(o);
  return why.empty();
}

// The observer is stored before observerChanged is emitted, so listeners that reread the settings
// see the new place; any failure returns early and leaves the dialog open.
void frmObserver::cmdOK_Click() {
  Observer o;
  std::string why;
  if (!read(o, why)) {
    dialogs_.message(why, MsgIcon::Warning, "Q7 SAT");
    return;
  }
  if (const std::string failed = storeObserver(o); !failed.empty()) {
    dialogs_.message(failed, MsgIcon::Error, "error");
    return;
  }
  emit observerChanged();
  accept();
}

}  // namespace q7
