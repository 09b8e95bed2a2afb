#include "sky/frmSatellites.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <filesystem>
#include <QVBoxLayout>
#include <array>

#include "platform/TextFile.h"
#include "platform/qt/DesignControls.h"
#include "sky/passtexts.h"

namespace q7 {

namespace {

// Design values of the window.
// Fits beside the trace window on a 1920-px screen (1920 − 633 − the
// first-stage window's 230 leaves about 1000 px); the width grows to the
// columns' measured widths where a font is wider.
constexpr QSize kDesignSize(900, 460);
constexpr int kNowIntervalMs = 1000;  ///< the list follows the clock once a second without a flight
constexpr int kReadIntervalMs = 50;   ///< a read under way is looked at this often
constexpr int kReadSteps = 1000;      ///< steps of the read's progress bar
constexpr int kSwatch = 10;           ///< px, the colour square beside a name
/// Colours of the real satellites, none of them one of the program's own
/// sixteen, told apart from each other on the light map and the dark globe.
constexpr std::array<QRgb, 6> kColours = {0xFF8C00, 0xFF69B4, 0x9370DB, 0x20B2AA, 0x8B4513, 0x6B8E23};
const std::array<const char*, frmSatellites::ColumnCount> kHeaders = {
    "表示", "名前", "番号", "元期 (UTC)", "経過", "周期", "近地点高度", "遠地点高度", "軌道傾斜角",
    "緯度", "経度", "高度", "状態"};
const std::array<const char*, frmSatellites::ColumnCount> kHeaderTips = {
    "地図と3D表示に描くかどうか",
    "軌道要素ファイルにある名前",
    "衛星カタログ番号",
    "軌道要素の基準の時刻（協定世界時）",
    "元期から表示中の時刻までの日数（14日を超えると古い）",
    "平均運動から求めた1周の時間",
    "地球の赤道半径 6378.137 km からの高さ",
    "地球の赤道半径 6378.137 km からの高さ",
    "赤道面に対する軌道面の傾き",
    "表示中の時刻の直下点の緯度（測地緯度、北が正）",
    "表示中の時刻の直下点の経度（東が正）",
    "表示中の時刻の楕円体からの高さ",
    "古い要素、計算できない衛星の理由"};

QString qs(const std::string& s) { return QString::fromStdString(s); }

/// The colour squares beside the names, made once.
const QIcon& swatchOf(size_t index) {
  static const std::array<QIcon, kColours.size()> icons = [] {
    std::array<QIcon, kColours.size()> out;
    for (size_t i = 0; i < kColours.size(); ++i) {
      QPixmap swatch(kSwatch, kSwatch);
      swatch.fill(QColor::fromRgb(kColours[i]));
      out[i] = QIcon(swatch);
    }
    return out;
  }();
  return icons[index % icons.size()];
}

}  // namespace

/// A read under way, shared by the window and the thread that reads: the
/// thread writes everything but `progress.stop` until it sets `done`.
struct frmSatellites::Read {
  std::string path;
  ElementSetProgress progress;
  std::atomic<bool> done{false};
  FileError error = FileError::None;
  ElementSetFile file;
  Sky sky;
};

QColor frmSatellites::colourOf(size_t index) { return QColor::fromRgb(kColours[index % kColours.size()]); }

OverlayLayer frmSatellites::layerOf(const Sky& sky, const std::vector<SkyMarks>& marks) {
  OverlayLayer out;
  for (const SkyMarks& m : marks) {
    const QColor c = colourOf(m.satellite);
    for (const auto& line : m.lines) {
      QPolygonF poly;
      poly.reserve(static_cast<qsizetype>(line.size()));
      for (const SkyPixel& p : line) poly.append(QPointF(p.x, p.y));
      out.paths.push_back({poly, c});
    }
    if (!m.marker) continue;
    const MeanElements& set = sky.satellites()[m.satellite].set;
    out.marks.push_back({QPointF(m.at.x, m.at.y), c, qs(satelliteName(set)), !m.sunlit});
  }
  return out;
}

frmSatellites::frmSatellites(SatellitesHost& host, QWidget* parent) : QWidget(parent, Qt::Window), host_(host) {
  setObjectName("frmSatellites");
  setWindowTitle("Q7 SAT (satellites)");
  resize(kDesignSize);

  lblFile = new QLabel(this);
  lblFile->setObjectName("lblFile");
  lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long path wraps rather than widening the window past the screen.
  lblFile->setWordWrap(true);
  lblTime = new QLabel(this);
  lblTime->setObjectName("lblTime");
  lblTime->setWordWrap(true);

  grdSatellites = new QTableWidget(0, ColumnCount, this);
  grdSatellites->setObjectName("grdSatellites");
  for (int c = 0; c < ColumnCount; ++c) {
    auto* h = new QTableWidgetItem(u8(kHeaders[static_cast<size_t>(c)]));
    h->setToolTip(u8(kHeaderTips[static_cast<size_t>(c)]));
    grdSatellites->setHorizontalHeaderItem(c, h);
  }
  grdSatellites->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdSatellites->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdSatellites->verticalHeader()->setVisible(false);
  grdSatellites->horizontalHeader()->setStretchLastSection(true);
  grdSatellites->setAlternatingRowColors(true);
  grdSatellites->setWordWrap(false);
  // Tab leaves the list for the buttons; the arrows move inside it.
  grdSatellites->setTabKeyNavigation(false);

  lblFaults = new QLabel(this);
  lblFaults->setObjectName("lblFaults");
  lstFaults = new QListWidget(this);
  lstFaults->setObjectName("lstFaults");
  lstFaults->setMaximumHeight(90);

  cmdOpen = new QPushButton(u8("ファイルを開く(&O)…"), this);
  cmdOpen->setObjectName("cmdOpen");
  cmdShowAll = new QPushButton(u8("すべて表示(&S)"), this);
  cmdShowAll->setObjectName("cmdShowAll");
  cmdHideAll = new QPushButton(u8("すべて隠す(&H)"), this);
  cmdHideAll->setObjectName("cmdHideAll");
  cmdClear = new QPushButton(u8("一覧を空にする(&R)"), this);
  cmdClear->setObjectName("cmdClear");
  cmdClear->setToolTip(u8("読み込んだ衛星をすべて一覧と地図から消します（ファイルは消えません）"));
  cmdClose = new QPushButton(u8("閉じる(&C)"), this);
  cmdClose->setObjectName("cmdClose");
  barRead = new QProgressBar(this);
  barRead->setObjectName("barRead");
  barRead->setRange(0, kReadSteps);
  barRead->hide();
  cmdStop = new QPushButton(u8("読み込みを中止(&A)"), this);
  cmdStop->setObjectName("cmdStop");
  cmdStop->setToolTip(u8("読み込みをやめます（いま一覧にある衛星はそのままです）"));
  cmdStop->hide();
  auto* readRow = new QHBoxLayout;
  readRow->addWidget(barRead, 1);
  readRow->addWidget(cmdStop);

  // Two rows of buttons, so that the window can narrow to its first columns
  // beside the trace window on a small screen: the file above, the marks
  // and closing below.
  auto* buttons = new QGridLayout;
  buttons->addWidget(cmdOpen, 0, 0);
  buttons->addWidget(cmdClear, 0, 1);
  buttons->addWidget(cmdShowAll, 1, 0);
  buttons->addWidget(cmdHideAll, 1, 1);
  buttons->setColumnStretch(2, 1);
  buttons->addWidget(cmdClose, 1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblFile);
  layout->addWidget(lblTime);
  layout->addLayout(readRow);
  layout->addWidget(grdSatellites, 1);
  layout->addWidget(lblFaults);
  layout->addWidget(lstFaults);
  layout->addLayout(buttons);

  tmrNow = new QTimer(this);
  tmrNow->setObjectName("tmrNow");
  tmrNow->setInterval(kNowIntervalMs);
  tmrRead = new QTimer(this);
  tmrRead->setObjectName("tmrRead");
  tmrRead->setInterval(kReadIntervalMs);

  connect(cmdOpen, &QPushButton::clicked, this, [this] { host_.chooseSatelliteFile(); });
  connect(cmdShowAll, &QPushButton::clicked, this, [this] { setAllShown(true); });
  connect(cmdHideAll, &QPushButton::clicked, this, [this] { setAllShown(false); });
  connect(cmdClear, &QPushButton::clicked, this, [this] {
    if (!host_.dialogs().confirm("一覧の衛星をすべて消しますか？（ファイルは消えません）", "Q7 SAT")) return;
    sky_.clear();
    file_.clear();
    fillRows();
    host_.forgetSatelliteFile();
    host_.skyChanged();
  });
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  connect(cmdStop, &QPushButton::clicked, this, &frmSatellites::stopReading);
  connect(tmrRead, &QTimer::timeout, this, [this] {
    if (!read_) return;
    if (read_->done) {
      readEnded();
      return;
    }
    const size_t total = read_->progress.total;
    if (total == 0) return;
    barRead->setValue(static_cast<int>(static_cast<double>(read_->progress.done) / static_cast<double>(total) * kReadSteps));
  });
  connect(tmrNow, &QTimer::timeout, this, [this] {
    if (!host_.skyFlying()) host_.skyChanged();
  });
  connect(grdSatellites, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (filling_ || item->column() != ColShown) return;
    sky_.setShown(static_cast<size_t>(item->row()), item->checkState() == Qt::Checked);
    host_.skyChanged();
  });
  fillRows();
  // Where the screen is short of room the window may narrow to what its
  // buttons need; the list then shows its first columns and scrolls.
  setProperty("q7narrowest", minimumSizeHint().width());
  fitToContents();
}

frmSatellites::~frmSatellites() {
  if (reader_.joinable()) {
    read_->progress.stop = true;
    reader_.join();
  }
}

void frmSatellites::openFile(const std::string& path) {
  stopReading();
  std::error_code sizeError;
  const auto bytes = std::filesystem::file_size(path, sizeError);
  if (!sizeError && bytes > kMaxElementSetBytes) {
    host_.dialogs().message(path + " は大きすぎます。軌道要素ファイルは " +
                                std::to_string(kMaxElementSetBytes >> 20) + " MB までです。",
                            MsgIcon::Error, "error");
    host_.satelliteFileRead(path, false);
    return;
  }
  read_ = std::make_shared<Read>();
  read_->path = path;
  // The file, its sets and their models are made beside the window; the
  // rows, which are widgets, when it is done.
  reader_ = std::thread([r = read_] {
    r->error = readElementSetFile(r->path, r->file, &r->progress);
    ElementSetFile& f = r->file;
    if (r->error == FileError::None && !r->progress.stop && !f.sets.empty()) {
      if (f.sets.size() > kMaxListed) {
        f.faults.push_back({f.lines[kMaxListed], std::to_string(kMaxListed + 1) + " 機目から先は読み込みません（一覧は " +
                                                      std::to_string(kMaxListed) + " 機までです）。"});
        f.sets.resize(kMaxListed);
        f.lines.resize(kMaxListed);
      }
      r->sky.load(f);
      if (r->sky.size() > kShownAtOpen) {
        for (size_t i = 0; i < r->sky.size(); ++i) r->sky.setShown(i, false);
      }
    }
    r->done = true;
  });
  lblFile->setText(u8("読み込み中: ") + qs(std::filesystem::path(path).filename().string()) + u8(" …"));
  lblFile->setToolTip(qs(path));
  barRead->setValue(0);
  barRead->show();
  cmdStop->show();
  enableButtons();
  tmrRead->start();
  fitToContents();
}

void frmSatellites::stopReading() {
  if (!read_) return;
  read_->progress.stop = true;
  readEnded();
}

void frmSatellites::readEnded() {
  tmrRead->stop();
  if (reader_.joinable()) reader_.join();
  const std::shared_ptr<Read> r = std::move(read_);
  read_.reset();
  barRead->hide();
  cmdStop->hide();
  const std::string& path = r->path;
  bool ok = false;
  if (r->progress.stop) {
    // Stopped: the satellites shown before stay.
  } else if (r->error != FileError::None) {
    host_.dialogs().message(fileFailureText(path + " を読めませんでした。", r->error), MsgIcon::Error, "error");
  } else if (r->file.sets.empty()) {
    std::string text = path + " に読める軌道要素がありません。";
    if (!r->file.faults.empty()) text += "\n" + skyFaultText(r->file.faults.front());
    host_.dialogs().message(text, MsgIcon::Error, "error");
  } else {
    sky_ = std::move(r->sky);
    file_ = path;
    ok = true;
  }
  fillRows();
  // The rows' places at the moment shown, measured with the columns.
  if (ok) {
    sky_.placeAt(host_.skyMoment());
    updateRows();
  }
  fitToContents();
  if (ok) host_.skyChanged();
  host_.satelliteFileRead(path, ok);
}

void frmSatellites::enableButtons() {
  const bool any = !sky_.empty() && !reading();
  cmdShowAll->setEnabled(any);
  cmdHideAll->setEnabled(any);
  cmdClear->setEnabled(any);
  cmdOpen->setEnabled(!reading());
}

void frmSatellites::fillRows() {
  filling_ = true;
  grdSatellites->setRowCount(static_cast<int>(sky_.size()));
  for (size_t i = 0; i < sky_.size(); ++i) {
    const int row = static_cast<int>(i);
    for (int c = 0; c < ColumnCount; ++c) {
      auto* item = new QTableWidgetItem;
      if (c == ColShown) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(sky_.satellites()[i].shown ? Qt::Checked : Qt::Unchecked);
      } else if (c == ColName) {
        item->setIcon(swatchOf(i));
      }
      if (c >= ColNumber && c != ColState) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grdSatellites->setItem(row, c, item);
    }
    const SkyRowTexts t = skyRowTexts(sky_, i);
    setCell(row, ColName, t.name);
    setCell(row, ColNumber, t.number);
    setCell(row, ColEpoch, t.epoch);
    setCell(row, ColPeriod, t.period);
    setCell(row, ColPerigee, t.perigee);
    setCell(row, ColApogee, t.apogee);
    setCell(row, ColInclination, t.inclination);
  }
  // The file's name; its whole path on the tooltip.
  const QString name = qs(std::filesystem::path(file_).filename().string());
  QString about = file_.empty() ? u8("軌道要素ファイル: なし（「ファイルを開く」で読み込みます）")
                                : u8("軌道要素ファイル: ") + name + u8("（") + QString::number(sky_.size()) + u8(" 機）");
  lblFile->setToolTip(qs(file_));
  if (sky_.size() > kShownAtOpen) {
    about += u8("\n") + QString::number(kShownAtOpen) +
             u8(" 機を超えるので、はじめはすべて隠しています。表示の欄で選んでください。");
  }
  lblFile->setText(about);
  lstFaults->clear();
  for (const ElementSetFault& f : sky_.faults()) lstFaults->addItem(qs(skyFaultText(f)));
  lblFaults->setText(qs(skyFaultsSummary(sky_.faults())));
  lstFaults->setVisible(!sky_.faults().empty());
  enableButtons();
  filling_ = false;
  grdSatellites->resizeColumnsToContents();
  wasShown_.assign(sky_.size(), 1);
  updateRows();
}

void frmSatellites::setCell(int row, int column, const std::string& text) {
  QTableWidgetItem* item = grdSatellites->item(row, column);
  const QString q = qs(text);
  if (item == nullptr || item->text() == q) return;
  item->setText(q);
  fitColumn(column, q);
}

int frmSatellites::textWidth(int column, const QString& text) const {
  // The text, the cell's margins and, in the name column, the colour square.
  const int margins = 2 * grdSatellites->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12 +
                      (column == ColName ? kSwatch + 8 : 0);
  return grdSatellites->fontMetrics().horizontalAdvance(text) + margins;
}

void frmSatellites::fitColumn(int column, const QString& text) {
  const int want = textWidth(column, text);
  if (want > grdSatellites->columnWidth(column)) grdSatellites->setColumnWidth(column, want);
}

int frmSatellites::widthForColumns() const {
  const QHeaderView* header = grdSatellites->horizontalHeader();
  const QAbstractItemView* view = grdSatellites;
  int columns = 0;
  for (int c = 0; c < ColumnCount - 1; ++c) {
    columns += std::max({view->sizeHintForColumn(c), header->sectionSizeHint(c), grdSatellites->columnWidth(c)});
  }
  // The last column stretches to what the window leaves it, never below
  // the header's default width: its texts' own widths.
  int last = std::max(header->sectionSizeHint(ColState), header->defaultSectionSize());
  for (int row = 0; row < grdSatellites->rowCount(); ++row) {
    if (const QTableWidgetItem* item = grdSatellites->item(row, ColState)) {
      last = std::max(last, textWidth(ColState, item->text()));
    }
  }
  const QMargins margins = layout()->contentsMargins();
  return columns + last + 2 * grdSatellites->frameWidth() + grdSatellites->verticalScrollBar()->sizeHint().width() +
         margins.left() + margins.right();
}

void frmSatellites::fitToContents() {
  // The layout takes its new least size now, growing the window if it must
  // (resizeEvent then has it placed anew).
  layout()->activate();
  const QSize design(std::max({kDesignSize.width(), widthForColumns(), minimumSizeHint().width()}),
                     std::max(kDesignSize.height(), minimumHeight()));
  setProperty("q7designSize", design);
  if (!isVisible()) {
    resize(design);
    placedWidth_ = design.width();
  } else if (design.width() > placedWidth_) {
    placedWidth_ = design.width();
    placeAnew();
  }
}

void frmSatellites::placeAnew() {
  if (placing_) return;
  placing_ = true;
  // After the event under way: the host moves and resizes the window.
  QMetaObject::invokeMethod(
      this,
      [this] {
        placing_ = false;
        if (isVisible()) host_.satellitesOutgrown();
      },
      Qt::QueuedConnection);
}

void frmSatellites::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Grown to its least size by what it shows now (notes, a line of the
  // time, a wrapped file name), not by the user: it may now cover what it
  // was placed clear of.
  const QSize now = event->size();
  const QSize old = event->oldSize();
  const bool forced = (now.height() > old.height() && now.height() == minimumHeight()) ||
                      (now.width() > old.width() && now.width() == minimumWidth());
  if (forced && old.isValid() && isVisible()) placeAnew();
}

void frmSatellites::refresh() {
  sky_.placeAt(host_.skyMoment());
  if (isVisible()) updateRows();
}

void frmSatellites::updateRows() {
  const SkyTime t = sky_.moment();
  if (t.jd == 0) {
    lblTime->clear();
  } else {
    lblTime->setText(u8("表示中の時刻 (UTC): ") + qs(skyTimeText(t)) +
                     (host_.skyFlying() ? u8("（飛行中の時刻：打上げの時刻＋経過時間）") : u8("（現在）")));
  }
  filling_ = true;
  for (size_t i = 0; i < sky_.size(); ++i) {
    // A hidden satellite's row is cleared once, then costs nothing.
    const bool shown = sky_.satellites()[i].shown;
    if (!shown && i < wasShown_.size() && wasShown_[i] == 0) continue;
    if (i < wasShown_.size()) wasShown_[i] = shown ? 1 : 0;
    const int row = static_cast<int>(i);
    const SkyRowTexts r = skyRowTexts(sky_, i);
    setCell(row, ColAge, r.age);
    setCell(row, ColLatitude, r.lat);
    setCell(row, ColLongitude, r.lon);
    setCell(row, ColHeight, r.height);
    setCell(row, ColState, r.state);
    // Old and broken sets in colour, in the age column as at the end.
    const QColor want = r.broken ? QColor(0xC0, 0x00, 0x00) : (r.old ? QColor(0xA0, 0x50, 0x00) : QColor());
    for (int c : {static_cast<int>(ColAge), static_cast<int>(ColState)}) {
      QTableWidgetItem* item = grdSatellites->item(row, c);
      if (item == nullptr) continue;
      if (item->foreground().color() != want) item->setForeground(want.isValid() ? QBrush(want) : QBrush());
      item->setToolTip(qs(r.state));
    }
  }
  filling_ = false;
}

void frmSatellites::setAllShown(bool shown) {
  filling_ = true;
  for (size_t i = 0; i < sky_.size(); ++i) {
    sky_.setShown(i, shown);
    if (QTableWidgetItem* item = grdSatellites->item(static_cast<int>(i), ColShown)) {
      item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
  }
  filling_ = false;
  host_.skyChanged();
}

void frmSatellites::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  tmrNow->start();
  updateRows();
}

void frmSatellites::hideEvent(QHideEvent* event) {
  tmrNow->stop();
  QWidget::hideEvent(event);
}

}  // namespace q7
