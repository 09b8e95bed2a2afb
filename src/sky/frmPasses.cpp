/*
 * Shows when satellites pass over the observer. The window searches on a worker thread, lists the
 * passes in a table, draws the chosen pass on a sky chart and saves list and chart as a one-page
 * PDF. find gathers the subjects: the shown element sets, the own flight flown ahead, or the own
 * flight's standard set once the host has it. It then starts worker_, which writes result_ and
 * sets finished_ while done_ and cancel_ are shared with the window. tmrSearch polls every 100 ms,
 * moves the progress bar and calls searchDone, which joins the worker, moves result_ into found_,
 * builds sorted rows_ and refills the table.
 */
#include "sky/frmPasses.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "sky/sky.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "platform/qt/DesignControls.h"
#include "sky/flightpasses.h"
#include "sky/frmObserver.h"

namespace q7 {

namespace {

// Design values of the window.
constexpr QSize kDesignSize(940, 520);
constexpr int kChartSize = 240;          ///< px, the chart beside the list
constexpr int kSearchPollMs = 100;       ///< how often the progress bar follows the search
constexpr int kMaxDays = 7;
const QColor kSeenColour(200, 30, 30);   ///< the part of a pass the eye can see
const QColor kUnseenColour(120, 120, 120);
QString qs(const std::string& s) { return QString::fromStdString(s); }

/// The azimuth in degrees from north through east, for a direction's tooltip.
std::string azimuthText(double azimuth) { return "方位角 " + formatNumber(azimuth, "0.0") + "°（北から東回り）"; }

}  // namespace

// Builds the controls and layout and connects them, then shows the observer, the subject list and
// an empty chart; no search runs until find.
frmPasses::frmPasses(PassesHost& host, QWidget* parent) : QWidget(parent, Qt::Window), host_(host) {
  setObjectName("frmPasses");
  setWindowTitle("Q7 SAT (passes)");
  resize(kDesignSize);

  lblObserver = new QLabel(this);
  lblObserver->setObjectName("lblObserver");
  lblObserver->setWordWrap(true);
  cmdObserver = new QPushButton(u8("観測地(&O)…"), this);
  cmdObserver->setObjectName("cmdObserver");
  cboSatellite = new QComboBox(this);
  cboSatellite->setObjectName("cboSatellite");
  cboSatellite->setToolTip(u8("実在の衛星（表示している衛星）か、飛行中の自分の衛星か"));
  // The choices come and go with the flight: the box grows to the longest.
  cboSatellite->setSizeAdjustPolicy(QComboBox::AdjustToContents);

  spnDays = new QSpinBox(this);
  spnDays->setObjectName("spnDays");
  spnDays->setRange(1, kMaxDays);
  spnDays->setValue(1);
  spnDays->setSuffix(u8(" 日間"));
  spnDays->setToolTip(u8("今から何日先まで調べるか"));
  spnMinElevation = new QSpinBox(this);
  spnMinElevation->setObjectName("spnMinElevation");
  spnMinElevation->setRange(0, 80);
  spnMinElevation->setValue(10);
  spnMinElevation->setSuffix(u8("°"));
  spnMinElevation->setToolTip(u8("これより低いところは建物や木に隠れるとして数えない"));
  chkVisibleOnly = new QCheckBox(u8("肉眼で見えるものだけ(&V)"), this);
  chkVisibleOnly->setObjectName("chkVisibleOnly");
  cmdFind = new QPushButton(u8("調べる(&F)"), this);
  cmdFind->setObjectName("cmdFind");
  cmdFind->setDefault(true);
  cmdStop = new QPushButton(u8("中止(&S)"), this);
  cmdStop->setObjectName("cmdStop");
  cmdStop->setEnabled(false);
  prgSearch = new QProgressBar(this);
  prgSearch->setObjectName("prgSearch");
  prgSearch->setTextVisible(true);

  grdPasses = new QTableWidget(0, ColumnCount, this);
  grdPasses->setObjectName("grdPasses");
  for (int c = 0; c < ColumnCount; ++c) {
    auto* h = new QTableWidgetItem(qs(passHeaders()[static_cast<size_t>(c)]));
    h->setToolTip(qs(passHeaderTips()[static_cast<size_t>(c)]));
    grdPasses->setHorizontalHeaderItem(c, h);
  }
  grdPasses->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdPasses->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPasses->setSelectionMode(QAbstractItemView::SingleSelection);
  grdPasses->verticalHeader()->setVisible(false);
  grdPasses->setAlternatingRowColors(true);
  grdPasses->setWordWrap(false);
  grdPasses->setTabKeyNavigation(false);

  lstNotes = new QListWidget(this);
  lstNotes->setObjectName("lstNotes");
  lstNotes->setMaximumHeight(70);
  picChart = new QLabel(this);
  picChart->setObjectName("picChart");
  picChart->setFixedSize(kChartSize, kChartSize);
  picChart->setToolTip(u8("選んだ通過の空の図：外側の円が地平線、中心が真上、上が北、左が東（あお向けに寝て頭を北に向けた向き）"));

  cmdSavePdf = new QPushButton(u8("PDF に保存(&P)…"), this);
  cmdSavePdf->setObjectName("cmdSavePdf");
  cmdSavePdf->setToolTip(u8("一覧と選んだ通過の空の図を A4 1 ページに。印刷して外で使えます"));
  cmdClose = new QPushButton(u8("閉じる(&C)"), this);
  cmdClose->setObjectName("cmdClose");

  auto* top = new QHBoxLayout;
  top->addWidget(lblObserver, 1);
  top->addWidget(cmdObserver);
  auto* controls = new QHBoxLayout;
  controls->addWidget(cboSatellite);
  controls->addWidget(new QLabel(u8("今から"), this));
  controls->addWidget(spnDays);
  controls->addWidget(new QLabel(u8("最低仰角"), this));
  controls->addWidget(spnMinElevation);
  controls->addWidget(chkVisibleOnly);
  controls->addStretch(1);
  controls->addWidget(cmdFind);
  controls->addWidget(cmdStop);
  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(grdPasses, 1);
  left->addWidget(lstNotes);
  middle->addLayout(left, 1);
  middle->addWidget(picChart, 0, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(prgSearch, 1);
  buttons->addWidget(cmdSavePdf);
  buttons->addWidget(cmdClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(controls);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);

  tmrSearch = new QTimer(this);
  tmrSearch->setObjectName("tmrSearch");
  tmrSearch->setInterval(kSearchPollMs);

  // After a new observer is chosen, the label follows it, and a search runs again only if an
  // earlier one left rows or results; a false return changes nothing.
  connect(cmdObserver, &QPushButton::clicked, this, [this] {
    if (host_.chooseObserver()) {
      showObserver();
      if (!rows_.empty() || !found_.empty()) find();
    }
  });
  connect(cmdFind, &QPushButton::clicked, this, &frmPasses::find);
  // Stop has two jobs. While waiting for the own standard set, it ends the wait at once. During a
  // search it only sets cancel_, which the worker sees at its next check and searchDone reports.
  connect(cmdStop, &QPushButton::clicked, this, [this] {
    if (waitingForSet_) {
      stopWaitingForOwnSet();
      lstNotes->addItem(u8("中止しました。"));
      return;
    }
    cancel_ = true;
  });
  // Ticking the box filters rows_ again without a new search.
  connect(chkVisibleOnly, &QCheckBox::toggled, this, [this] { fillRows(); });
  connect(tmrSearch, &QTimer::timeout, this, &frmPasses::tmrSearch_Timer);
  connect(grdPasses, &QTableWidget::itemSelectionChanged, this, &frmPasses::showChart);
  connect(cmdSavePdf, &QPushButton::clicked, this, &frmPasses::cmdSavePdf_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  showObserver();
  syncSubjects();
  showChart();
}

// Rebuilds the subject list only when it no longer matches the flight: one entry when not flying,
// three when flying. A matching list returns early so the current choice survives. e.g. flying
// with 3 entries returns, while not flying with 3 entries clears the list down to 1. The item data
// is what find reads back as subject_.
void frmPasses::syncSubjects() {
  SimState s;
  SkyTime moment;
  const bool flying = host_.ownFlight(s, moment);
  if (flying == (cboSatellite->count() > 1) && cboSatellite->count() > 0) return;
  cboSatellite->clear();
  cboSatellite->addItem(u8("表示している実在の衛星"), ShownSatellites);
  if (flying) {
    cboSatellite->addItem(u8("自分の衛星（飛行のとおり）"), OwnFlight);
    cboSatellite->addItem(u8("自分の衛星（標準の軌道要素、SGP4）"), OwnStandardSet);
  }
}

// The worker captures this, so the destructor asks it to stop and waits for it before members go
// away.
frmPasses::~frmPasses() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

// While waiting for the own standard set, each tick checks whether the set is ready and then calls
// find, which starts the real search. Otherwise each tick copies done_ to the bar and ends the
// search once finished_ is set.
void frmPasses::tmrSearch_Timer() {
  if (waitingForSet_) {
    if (!host_.ownStandardSet().pending) find();
    return;
  }
  prgSearch->setValue(static_cast<int>(done_.load()));
  if (finished_) searchDone();
}

// Enters the waiting state: a busy bar, Find off, Stop on and the timer polling.
// stopWaitingForOwnSet undoes each of these.
void frmPasses::waitForOwnSet() {
  waitingForSet_ = true;
  lstNotes->addItem(u8("自分の衛星の標準の軌道要素を計算しています。書き出しが終わると調べます。"));
  prgSearch->setRange(0, 0);  // busy, for as long as the fit takes
  cmdFind->setEnabled(false);
  cmdStop->setEnabled(true);
  tmrSearch->start();
}

void frmPasses::stopWaitingForOwnSet() {
  if (!waitingForSet_) return;
  waitingForSet_ = false;
  tmrSearch->stop();
  // A range of 0..1 at 0 leaves the busy mode and shows an empty bar.
  prgSearch->setRange(0, 1);
  prgSearch->setValue(0);
  cmdFind->setEnabled(true);
  cmdStop->setEnabled(false);
}

// Closing ends any wait, then cancels and joins the worker, so a closed window keeps no search
// running; searchDone then notes the stop.
void frmPasses::closeEvent(QCloseEvent* e) {
  stopWaitingForOwnSet();
  cancel_ = true;
  finishSearch();
  QWidget::closeEvent(e);
}

// Escape with no modifier closes the window. Enter, from the keypad or not and with no other
// modifier, clicks the focused button if it is enabled. It does nothing in the table or the notes,
// and elsewhere it starts a search when Find is enabled.
void frmPasses::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // A window, not a dialog: no button is pressed by Enter unless told so.
    QWidget* f = focusWidget();
    if (auto* b = qobject_cast<QPushButton*>(f)) {
      if (b->isEnabled()) b->click();
      return;
    }
    if (f == grdPasses || f == lstNotes) return;
    if (cmdFind->isEnabled()) cmdFind->click();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Reloads the stored observer into observer_ and names the last listed place within 1e-6 in
// latitude and longitude; unlike frmObserver::show, height is not compared.
void frmPasses::showObserver() {
  observer_ = storedObserver();
  std::string place;
  for (const NamedPlace& p : observerPlaces()) {
    if (std::fabs(p.at.lat - observer_.lat) < 1e-6 && std::fabs(p.at.lon - observer_.lon) < 1e-6) place = p.name;
  }
  lblObserver->setText(qs("観測地: " + (place.empty() ? "" : place + "  ") + "緯度 " +
                          formatNumber(observer_.lat, "0.0000") + "°  経度 " + formatNumber(observer_.lon, "0.0000") +
                          "°  高さ " + formatNumber(observer_.height, "0.000") + " km"));
}

void frmPasses::find() {
  stopWaitingForOwnSet();
  // Any wait and any running worker end first, so worker_ is never joinable when it is assigned
  // below; assigning to a joinable std::thread would end the program.
  finishSearch();
  // The subject list is synced before the choice is read, so a flight that began or ended since
  // the last search is taken into account.
  syncSubjects();
  subject_ = static_cast<Subject>(cboSatellite->currentData().toInt());
  rows_.clear();
  found_.clear();
  lstNotes->clear();
  SimState flight;
  SkyTime moment;
  // The host is asked about the flight only for own-flight subjects; that call fills flight and
  // moment.
  const bool flying = subject_ != ShownSatellites && host_.ownFlight(flight, moment);
  sets_.clear();
  names_.clear();
  if (subject_ == ShownSatellites) {
    sets_ = host_.shownSets();
  } else if (subject_ == OwnStandardSet && flying) {
    const OwnStageSet own = host_.ownStandardSet();
    // While the host is still working out the standard set, the table is emptied, and the timer
    // runs find again once pending clears.
    if (own.pending) {
      fillRows();
      waitForOwnSet();
      return;
    }
    // A finished fit with no set leaves sets_ empty, so names_ stays empty and the message below
    // is shown.
    if (own.set) sets_.push_back(*own.set);
  }
  // names_ holds one name per entry of sets_, in the same order, and then the own flight's name. A
  // result index k therefore names names_[k], and, below sets_.size(), sets_[k].
  for (const MeanElements& m : sets_) names_.push_back(satelliteName(m));
  if (subject_ == OwnFlight && flying) names_.emplace_back("自分の衛星");
  fillRows();
  if (names_.empty()) {
    host_.dialogs().message(subject_ == ShownSatellites
                                ? "調べる衛星がありません。表示 → 実在の衛星… でファイルを開き、表示する衛星を選んでください。"
                                : "自分の衛星の標準の軌道要素がありません。「TLE作成」をチェックして閉じた軌道の段を OK で始めると書き出されます（レッスンではチェックが外れます）。",
                            MsgIcon::Information, "Q7 SAT");
    return;
  }
  observer_ = storedObserver();
  // Shown satellites are searched from the host's present moment; own-flight subjects from the
  // flight's moment.
  from_ = subject_ == ShownSatellites ? host_.passesNow() : moment;
  done_ = 0;
  cancel_ = false;
  finished_ = false;
  // The bar's maximum is the number of subjects. done_ goes to findPassesOfAll, and the flown path
  // sets it to 1 when it ends.
  prgSearch->setRange(0, static_cast<int>(names_.size()));
  prgSearch->setValue(0);
  cmdFind->setEnabled(false);
  cmdStop->setEnabled(true);
  // The thread gets its own copies of the observer, start, span, minimum elevation and flight, so
  // later edits in the window do not reach it. It still reads sets_ and writes flown_ and result_
  // through this.
  const Observer o = observer_;
  const SkyTime from = from_;
  const double days = spnDays->value();
  const double minElevation = spnMinElevation->value();
  const bool fly = subject_ == OwnFlight;
  worker_ = std::thread([this, o, from, days, minElevation, fly, flight] {
    if (fly) {
      // The flight flown ahead as the program flies it, its first point a tick on.
      const auto path = std::make_shared<const FlownPath>(flyAhead(flight, from, days, &cancel_));
      // flown_ keeps the interpolating target after the search, for targetOf to draw the chart
      // from.
      flown_ = passTargetOf(path);
      // A single result, whose passes are searched from the path's first point, one tick after
      // from.
      result_ = {findPasses(flown_, o, path->from, days, minElevation)};
      done_ = 1;
    } else {
      result_ = findPassesOfAll(sets_, o, from, days, minElevation, 0, &done_, &cancel_);
    }
    finished_ = true;
  });
  tmrSearch->start();
}

// For the own flight every row uses flown_. Otherwise index is the row's set, and its target is
// built again from sets_[index].
PassTarget frmPasses::targetOf(size_t index) const {
  return subject_ == OwnFlight ? flown_ : passTargetOf(sets_[index]);
}

// Does nothing without a joinable worker, so a search the timer has already handled is not handled
// twice.
void frmPasses::finishSearch() {
  if (!worker_.joinable()) return;
  worker_.join();
  searchDone();
}

// Stops the polling, joins the worker and enables Find again. A cancelled search shows only a
// note; otherwise each subject's notes and passes are gathered from found_.
void frmPasses::searchDone() {
  tmrSearch->stop();
  if (worker_.joinable()) worker_.join();
  cmdFind->setEnabled(true);
  cmdStop->setEnabled(false);
  if (cancel_) {
    prgSearch->setValue(0);
    lstNotes->addItem(u8("中止しました。"));
    return;
  }
  found_ = std::move(result_);
  result_.clear();
  prgSearch->setValue(prgSearch->maximum());
  for (size_t k = 0; k < names_.size() && k < found_.size(); ++k) {
    // Only element sets have an age and the SGP4 label; the own flight gets NaN and an empty
    // method.
    const double age = k < sets_.size() ? setAgeDays(sets_[k], from_) : std::nan("");
    for (const std::string& note : passNotes(names_[k], age, found_[k].outcome, k < sets_.size() ? "SGP4" : "")) {
      lstNotes->addItem(qs(note));
    }
    // Each row holds the subject index and its own copy of the pass.
    for (const Pass& p : found_[k].passes) rows_.push_back({k, p});
  }
  // A stable sort by rise time: the test is true when a rises before b, and passes that rise at
  // the same moment keep their subject order.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const Row& a, const Row& b) { return secondsBetween(b.pass.rise.t, a.pass.rise.t) < 0; });
  fillRows();
}

// Rebuilds the table from rows_, skipping unseen passes while the box is ticked. Afterwards it
// selects the first row and redraws the chart.
void frmPasses::fillRows() {
  grdPasses->setRowCount(0);
  int row = 0;
  for (const Row& r : rows_) {
    if (chkVisibleOnly->isChecked() && !r.pass.visible) continue;
    grdPasses->insertRow(row);
    const PassRow texts = passRowTexts(names_[r.set], r.pass);
    for (int c = 0; c < ColumnCount; ++c) {
      auto* item = new QTableWidgetItem(qs(texts[static_cast<size_t>(c)]));
      // &r - rows_.data() is r's index in rows_, not its table row, so a selection still finds its
      // row while the table is filtered; chartImage and savePdf read it back.
      item->setData(Qt::UserRole, static_cast<qulonglong>(&r - rows_.data()));
      if (c == ColSeen && r.pass.visible) item->setForeground(kSeenColour);
      if (c == ColRiseDir) item->setToolTip(qs(azimuthText(r.pass.rise.azimuth)));
      if (c == ColTopDir) item->setToolTip(qs(azimuthText(r.pass.highest.azimuth)));
      if (c == ColSetDir) item->setToolTip(qs(azimuthText(r.pass.set.azimuth)));
      grdPasses->setItem(row, c, item);
    }
    ++row;
  }
  grdPasses->resizeColumnsToContents();
  // With no rows nothing is selected, and showChart draws the empty chart.
  if (row > 0) grdPasses->selectRow(0);
  showChart();
}

// Draws the sky chart into square: the horizon circle, dashed 30° and 60° rings, cross-hairs and
// the compass letters (north up, east left), then the chosen pass if there is one. Elevation maps
// linearly to radius, 90° at the centre and 0° at the rim; e.g. 30° lies at 2/3 of the radius. Pen
// widths and text scale with side, so the screen and the PDF look alike.
void frmPasses::paintChart(QPainter& p, const QRectF& square, const Row* row) const {
  const double side = std::min(square.width(), square.height());
  const double margin = side * 0.09;
  const double radius = side / 2 - margin;
  const double cx = square.center().x(), cy = square.center().y();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(square, Qt::white);
  QFont font = p.font();
  // Text scales with the chart but never below 9 px: a 240 px chart gives 10 px.
  font.setPixelSize(std::max(9, static_cast<int>(side / 24)));
  p.setFont(font);
  p.setPen(QPen(Qt::black, side / 200));
  p.drawEllipse(QPointF(cx, cy), radius, radius);
  p.setPen(QPen(QColor(170, 170, 170), side / 400, Qt::DashLine));
  for (double el : {30.0, 60.0}) {
    const double r = radius * (90 - el) / 90;
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.drawText(QPointF(cx + 3, cy - r - 2), qs(passDegreesText(el)));
  }
  p.drawLine(QPointF(cx - radius, cy), QPointF(cx + radius, cy));
  p.drawLine(QPointF(cx, cy - radius), QPointF(cx, cy + radius));
  p.setPen(Qt::black);
  const double h = font.pixelSize();
  p.drawText(QRectF(cx - h, cy - radius - margin, 2 * h, margin), Qt::AlignCenter, u8("北"));
  p.drawText(QRectF(cx - h, cy + radius, 2 * h, margin), Qt::AlignCenter, u8("南"));
  p.drawText(QRectF(cx - radius - margin, cy - h, margin, 2 * h), Qt::AlignCenter, u8("東"));
  p.drawText(QRectF(cx + radius, cy - h, margin, 2 * h), Qt::AlignCenter, u8("西"));
  if (row != nullptr) {
    // The pass's path is worked out again from its target on each paint.
    const PassTarget target = targetOf(row->set);
    const std::vector<ChartPoint> path = chartPath(target, observer_, row->pass, cx, cy, radius);
    // Seen parts thick and coloured, the rest thin and grey: both read in grey print.
    for (size_t i = 1; i < path.size(); ++i) {
      // A segment counts as seen only when both of its ends are seen.
      const bool seen = path[i - 1].visible && path[i].visible;
      p.setPen(seen ? QPen(kSeenColour, side / 90, Qt::SolidLine, Qt::RoundCap)
                    : QPen(kUnseenColour, side / 300, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(path[i - 1].x, path[i - 1].y), QPointF(path[i].x, path[i].y));
    }
    const Pass& pass = row->pass;
    const std::array<std::pair<const PassPoint*, std::string>, 3> marks = {
        std::make_pair(&pass.rise, "出 " + passClockText(pass.rise.t)),
        std::make_pair(&pass.highest, passClockText(pass.highest.t) + " " + passDegreesText(pass.highest.elevation)),
        std::make_pair(&pass.set, "没 " + passClockText(pass.set.t))};
    p.setPen(Qt::black);
    std::vector<QRectF> placed;
    for (const auto& [point, text] : marks) {
      const ChartPoint c = chartPoint(point->azimuth, point->elevation, cx, cy, radius);
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(c.x, c.y), side / 120, side / 120);
      // Labels lean inwards so that none leaves the chart; one that would
      // fall on another (a short, low pass) steps on inwards, a line at a time.
      const QString label = qs(text);
      const double w = QFontMetricsF(font).horizontalAdvance(label);
      // The label goes right of a point in the left half and left of one in the right half, then
      // is held 2 px inside the square.
      const double x = std::clamp(c.x + (c.x < cx ? 4 : -w - 4), square.left() + 2, square.right() - w - 2);
      const double inward = c.y < cy ? h + 2 : -(h + 2);
      // Above the centre the baseline sits a line below the point; below the centre it sits just
      // above it, so labels lean towards the middle.
      double y = c.y + (c.y < cy ? h + 2 : -4);
      const auto box = [&] { return QRectF(x, y - h, w, h + 2); };
      // Steps inwards up to four times while the label's box overlaps an earlier one; after that
      // it is placed even if it overlaps.
      for (int step = 0; step < 4 && std::any_of(placed.begin(), placed.end(),
                                                   [&](const QRectF& r) { return r.intersects(box()); });
           ++step) {
        y += inward;
      }
      y = std::clamp(y, square.top() + h, square.bottom() - 2);
      placed.push_back(box());
      p.drawText(QPointF(x, y), label);
    }
    // The name and the date in the corner left of 北, each cut to the room there.
    const QFontMetricsF fm(font);
    // room runs from the left edge to just short of the 北 letter, which is centred within h either
    // side of cx.
    const double room = cx - h - square.left() - 8;
    const QString name = fm.elidedText(qs(names_[row->set]), Qt::ElideRight, room);
    // The first ten characters of jstText for the rise time.
    const QString date = fm.elidedText(qs(jstText(pass.rise.t).substr(0, 10)), Qt::ElideRight, room);
    p.drawText(QPointF(square.left() + 4, square.top() + 2 + h), name);
    p.drawText(QPointF(square.left() + 4, square.top() + 4 + 2 * h), date);
  }
  p.restore();
}

// Paints at size into a new image; the selected item's stored index picks the row in rows_, and
// with no selection only the empty chart is drawn.
QImage frmPasses::chartImage(int size) const {
  QImage image(size, size, QImage::Format_RGB32);
  QPainter p(&image);
  const QList<QTableWidgetItem*> chosen = grdPasses->selectedItems();
  // The stored index points into rows_, so rows_ must not change after fillRows without another
  // fillRows.
  const Row* row = chosen.isEmpty() ? nullptr : &rows_[chosen.front()->data(Qt::UserRole).toULongLong()];
  paintChart(p, QRectF(0, 0, size, size), row);
  return image;
}

void frmPasses::showChart() { picChart->setPixmap(QPixmap::fromImage(chartImage(kChartSize))); }

// Builds the whole PDF in memory and writes the bytes in one call. The writer and painter live in
// the inner block so the document is finished before buffer.data() is read. Returns "" on success,
// else a message naming the path and the error.
std::string frmPasses::savePdf(const std::string& path) const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Sizes below are in device pixels at 150 per inch, about 1240 across an A4 page.
    pdf.setResolution(150);
    pdf.setTitle(u8("見える時刻"));
    QPainter p(&pdf);
    const QRect page = p.viewport();
    QFont font = p.font();
    font.setPixelSize(22);
    p.setFont(font);
    double y = 30;
    p.drawText(QPointF(0, y), u8("見える時刻") + "  " + lblObserver->text());
    y += 30;
    font.setPixelSize(16);
    p.setFont(font);
    p.drawText(QPointF(0, y), qs("最低仰角 " + std::to_string(spnMinElevation->value()) +
                                 "°。時刻は日本時間。「見える」は衛星に日が当たり空が暗いとき。"));
    y += 20;
    const QList<QTableWidgetItem*> chosen = grdPasses->selectedItems();
    const Row* row = chosen.isEmpty() ? nullptr : &rows_[chosen.front()->data(Qt::UserRole).toULongLong()];
    // The chart takes 62% of the page width, centred.
    const double chartSide = page.width() * 0.62;
    paintChart(p, QRectF((page.width() - chartSide) / 2, y, chartSide, chartSide), row);
    y += chartSide + 30;
    // One width per column as a fraction of the page; together they make 1.0.
    const std::array<double, ColumnCount> widths = {0.17, 0.17, 0.08, 0.1, 0.06, 0.08, 0.1, 0.08, 0.16};
    const double lineHeight = 22;
    // Draws one row with each cell cut to its column width less 4 px with an ellipsis, then moves
    // y down one line.
    auto line = [&](const std::vector<QString>& cells, bool bold) {
      QFont f = p.font();
      f.setBold(bold);
      p.setFont(f);
      double x = 0;
      for (size_t c = 0; c < cells.size(); ++c) {
        const double w = widths[c] * page.width();
        p.drawText(QRectF(x, y - lineHeight + 4, w - 4, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(cells[c], Qt::ElideRight, static_cast<int>(w - 4)));
        x += w;
      }
      y += lineHeight;
    };
    std::vector<QString> header;
    header.reserve(ColumnCount);
    for (const std::string& h : passHeaders()) header.push_back(qs(h));
    line(header, true);
    // Rows stop when the next line would pass the bottom of the page, so a long list is cut to one
    // page.
    for (int r = 0; r < grdPasses->rowCount() && y < page.height() - lineHeight; ++r) {
      std::vector<QString> cells;
      cells.reserve(ColumnCount);
      // The text comes from the table's items, so the PDF lists just what the table shows, filter
      // included.
      for (int c = 0; c < ColumnCount; ++c) cells.push_back(grdPasses->item(r, c)->text());
      line(cells, false);
    }
    // An empty table still prints a line saying there were no passes.
    if (grdPasses->rowCount() == 0) line({u8("この間に通過はありません。")}, false);
  }
  const FileError e = writeBytes(path, buffer.data().toStdString());
  if (e == FileError::None) return "";
  return path + " に保存できませんでした。(" + std::to_string(errorNumber(e)) + ": " + describe(e) + ")";
}

void frmPasses::cmdSavePdf_Click() {
  const std::string path = host_.dialogs().saveFileName("passes.pdf", "見える時刻を PDF に保存", "PDF (*.pdf)");
  // An empty path ends here without saving.
  if (path.empty()) return;
  const std::string failed = savePdf(path);
  if (!failed.empty()) host_.dialogs().message(failed, MsgIcon::Error, "error");
}

}  // namespace q7
