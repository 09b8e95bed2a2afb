#include "shell/Instruments.h"

#include <QDir>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <cmath>
#include <utility>

#include "input/frmParameter.h"
#include "input/para_chk.h"
#include "input/presets.h"
#include "lesson/frmLesson.h"
#include "sky/daynight.h"
#include "sky/frmObserver.h"
#include "sky/stagesets.h"
#include "sky/standard.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "platform/qt/DesignControls.h"
#include "platform/qt/Forward.h"
#include "shell/Q7App.h"
#include "trace/frmGraph.h"
#include "trace/frmTrace.h"

namespace q7 {

namespace {
/// How far the graph and the lesson window may shrink on a small screen to
/// keep clear of the trace window's controls (share of their design size;
/// the lesson's texts need most of theirs).
constexpr double kGraphSmallest = 0.5;
constexpr double kLessonSmallest = 0.7;
/// The satellites list stays readable down to this share of its design size.
constexpr double kSatellitesSmallest = 0.6;
/// The setting that remembers the Earth's flattening: "1" on, else off.
constexpr const char* kFlatteningKey = "flattening";
}  // namespace

Instruments::Instruments(Q7App& app) : QObject(nullptr), app_(app) {
  actGraph = new QAction(u8("グラフ(&G)"), this);
  actGraph->setObjectName("actGraph");
  actGraph->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  actVectors = new QAction(u8("速度・重力ベクトル(&V)"), this);
  actVectors->setObjectName("actVectors");
  actVectors->setCheckable(true);
  actVectors->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  actFaster = new QAction(u8("時間を速く(&U)"), this);
  actFaster->setObjectName("actFaster");
  actFaster->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::SHIFT | Qt::Key_Plus)});
  actSlower = new QAction(u8("時間を遅く(&D)"), this);
  actSlower->setObjectName("actSlower");
  actSlower->setShortcut(QKeySequence(Qt::Key_Minus));
  actSaveLog = new QAction(u8("飛行記録を保存(&S)…"), this);
  actSaveLog->setObjectName("actSaveLog");
  actSaveLog->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  actSavePreset = new QAction(u8("打上げ条件をプリセットに保存(&A)…"), this);
  actSavePreset->setObjectName("actSavePreset");
  warpGroup_ = new QActionGroup(this);
  for (size_t i = 0; i < actWarp.size(); ++i) {
    const int f = TimeWarp::kFactors[i];
    actWarp[i] = new QAction(QString::fromUtf8("×%1").arg(f), warpGroup_);
    actWarp[i]->setObjectName(QString("actWarp_%1").arg(f));
    actWarp[i]->setCheckable(true);
    connect(actWarp[i], &QAction::triggered, this, [this, f] { setWarp(f); });
  }
  actWarp[0]->setChecked(true);
  for (QAction* a : {actGraph, actVectors, actFaster, actSlower, actSaveLog}) a->setShortcutContext(Qt::WindowShortcut);

  connect(actGraph, &QAction::triggered, this, &Instruments::showGraph);
  connect(actVectors, &QAction::toggled, this, &Instruments::setVectors);
  connect(actFaster, &QAction::triggered, this, &Instruments::faster);
  connect(actSlower, &QAction::triggered, this, &Instruments::slower);
  connect(actSaveLog, &QAction::triggered, this, &Instruments::saveFlightLog);
  connect(actSavePreset, &QAction::triggered, this, &Instruments::saveLaunchAsPreset);

  // The first-stage window's menu bar.
  QMenuBar* bar = app_.parameterWindow().menuBar();
  QMenu* view = bar->addMenu(u8("表示(&V)"));
  view->addAction(actGraph);
  view->addAction(actVectors);
  actSatellites = new QAction(u8("実在の衛星(&R)…"), this);
  actSatellites->setObjectName("actSatellites");
  connect(actSatellites, &QAction::triggered, this, &Instruments::showSatellites);
  view->addSeparator();
  view->addAction(actSatellites);
  actPasses = new QAction(u8("見える時刻(&P)…"), this);
  actPasses->setObjectName("actPasses");
  connect(actPasses, &QAction::triggered, this, &Instruments::showPasses);
  view->addAction(actPasses);
  actObserver = new QAction(u8("観測地(&O)…"), this);
  actObserver->setObjectName("actObserver");
  connect(actObserver, &QAction::triggered, this, [this] {
    if (chooseObserver() && passes_ && passes_->isVisible()) passes_->find();
  });
  view->addAction(actObserver);
  QMenu* flight = bar->addMenu(u8("飛行(&F)"));
  QMenu* warp = flight->addMenu(u8("時間の速さ(&W)"));
  for (QAction* a : actWarp) warp->addAction(a);
  flight->addAction(actFaster);
  flight->addAction(actSlower);
  flight->addSeparator();
  flight->addAction(actSaveLog);
  actFlattening = new QAction(u8("地球の扁平（J2）を入れる(&J)"), this);
  actFlattening->setObjectName("actFlattening");
  actFlattening->setCheckable(true);
  actFlattening->setChecked(setting(kFlatteningKey) == "1");
  app_.flight().state().flattening = actFlattening->isChecked();
  connect(actFlattening, &QAction::toggled, this, &Instruments::setFlattening);
  flight->addSeparator();
  flight->addAction(actFlattening);
  QMenu* presets = bar->addMenu(u8("プリセット(&P)"));
  presets->addAction(actSavePreset);
  actLessons = new QAction(u8("レッスン(&L)…"), this);
  actLessons->setObjectName("actLessons");
  connect(actLessons, &QAction::triggered, this, &Instruments::showLessons);
  QMenu* learn = bar->addMenu(u8("学習(&L)"));
  learn->addAction(actLessons);
  actSummary = new QAction(u8("結果の集計(&T)…"), this);
  actSummary->setObjectName("actSummary");
  connect(actSummary, &QAction::triggered, this, [this] { summarizeClassResults(app_.dialogs(), resultsFolder); });
  learn->addAction(actSummary);
  app_.parameterWindow().fitMenuBar();
  app_.flight().feed().onOrbit([this](const SimState& s, int stage, bool collided) {
    if (lesson_) lesson_->orbitDecided(s, stage, collided);
  });
  app_.flight().feed().onBurn([this] {
    if (lesson_) lesson_->burnReached(app_.flight().state());
  });
  app_.beforeQuit.emplace_back([this] {
    if (lesson_) lesson_->programQuits();
  });

  // The trace window: the same commands on its context menu and keys.
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  app_.traceActions = {actGraph, actVectors, actSatellites, separator, actFaster, actSlower};
  for (QAction* a : actWarp) app_.traceActions.append(a);
  auto* separator2 = new QAction(this);
  separator2->setSeparator(true);
  app_.traceActions.append(separator2);
  app_.traceActions.append(actSaveLog);

  app_.flight().feed().onStart([this] {
    history_.clear();
    log_.clear();
    setWarp(1);
    if (graph_) graph_->update();
  });
  app_.flight().feed().onSample([this](const FlightSample& f) {
    history_.add(f);
    log_.add(f);
    if (graph_ && graph_->isVisible()) graph_->historyChanged();
  });

  // Real satellites follow the flight's clock: its start, each tick (drawn
  // once the timer event's ticks are done, at most once a frame of the
  // screen) and its end.
  app_.flight().feed().onStart([this] {
    skyStartGmst_ = gmstDegrees(app_.flight().startMoment());
    skyChanged();
  });
  app_.flight().feed().onSample([this](const FlightSample&) {
    if (satellites_ && !satellites_->sky().empty()) skyPacer_.request();
  });
  app_.flight().feed().onClose([this] { skyChanged(); });
  // Day and night on the map follow the flight's clock too, a minute at a time.
  app_.flight().feed().onStart([this] { showDayNight(); });
  app_.flight().feed().onSample([this](const FlightSample&) {
    if (std::fabs(secondsBetween(dayNightAt_, app_.flight().moment())) >= kDayNightStaleSeconds) {
      dayNightPacer_.request();
    }
  });
  app_.flight().feed().onClose([this] { showDayNight(); });

  // The flight commands work while a flight is open.
  app_.flight().feed().onStart([this] { syncActions(); });
  app_.flight().feed().onClose([this] { syncActions(); });
  // The passes window offers the student's satellite while it flies.
  app_.flight().feed().onStart([this] {
    if (passes_) passes_->syncSubjects();
  });
  app_.flight().feed().onClose([this] {
    if (passes_) passes_->syncSubjects();
  });
  syncActions();
}

Instruments::~Instruments() = default;

void Instruments::syncActions() {
  const bool flying = app_.flight().isOpen();
  for (QAction* a : {actFaster, actSlower}) a->setEnabled(flying);
  // The flight stays savable after its window closed, until the next launch.
  actSaveLog->setEnabled(flying || log_.size() > 0);
  warpGroup_->setEnabled(flying);
  actWarp[static_cast<size_t>(app_.flight().warp.index)]->setChecked(true);
}

void Instruments::showGraph() {
  if (!graph_) {
    graph_ = std::make_unique<frmGraph>(history_, [this] { return app_.flight().warp.label(); });
  }
  if (!graph_->isVisible()) app_.placeNewWindow(*graph_, kGraphSmallest, true);
  bringForward(*graph_);
  graph_->update();
}

void Instruments::showLessons() {
  if (!lesson_) {
    lesson_ = std::make_unique<frmLesson>(app_, lessonsFolder, resultsFolder);
  } else {
    lesson_->reload();
  }
  if (!lesson_->isVisible()) {
    // The verdict shows while the flight's window is open: clear of it where
    // the screen has room beside the first-stage OK, else where the other
    // windows place it (the verdict then raises the lesson).
    app_.placeNewWindow(*lesson_, kLessonSmallest, true, true);
    const QPushButton* ok = app_.parameterWindow().cmdOK;
    const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    if (ok->isVisible() && QRect(lesson_->pos(), lesson_->size() + app_.decoration()).intersects(okOnScreen)) {
      app_.placeNewWindow(*lesson_, kLessonSmallest, true);
    }
  }
  bringForward(*lesson_);
}

frmSatellites& Instruments::satellites() {
  if (!satellites_) {
    satellites_ = std::make_unique<frmSatellites>(*this);
    // The flight's speed keys work from the list as from the trace window.
    satellites_->addActions({actFaster, actSlower});
  }
  return *satellites_;
}

void Instruments::showSatellites() {
  satellites();
  if (satellites_->sky().empty() && !satellites_->reading()) {
    // The file of last time, else the user picks one.
    const std::string last = setting("satellite_file");
    opening_ = last.empty() ? Opening::Chosen : Opening::LastFile;
    if (last.empty()) {
      chooseSatelliteFile();
    } else {
      satellites_->openFile(last);
    }
    if (!satellites_->reading()) opening_ = Opening::No;
    if (satellites_->sky().empty() && !satellites_->reading()) return;
  }
  if (!satellites_->isVisible()) app_.placeNewWindow(*satellites_, kSatellitesSmallest, true);
  bringForward(*satellites_);
  skyChanged();
}

void Instruments::chooseSatelliteFile() {
  satellites();
  std::string folder = satellites_->file().empty() ? setting("satellite_file") : satellites_->file();
  const size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? QDir::currentPath().toStdString() : folder.substr(0, slash);
  // The CSV files have a choice of their own: the folder's presets and
  // globe model are CSV files too, and no element sets.
  const std::vector<std::string> paths = app_.dialogs().openFileNames(
      folder, "軌道要素ファイルを開く", "軌道要素 (*.tle *.txt *.3le *.xml);;OMM の CSV (*.csv);;すべてのファイル (*)");
  if (paths.empty()) return;
  satellites_->openFile(paths.front());
}

void Instruments::satelliteFileRead(const std::string& path, bool ok) {
  const Opening opening = std::exchange(opening_, Opening::No);
  if (ok) {
    rememberSatelliteFile(path);
    findPassesAfterRead();
    return;
  }
  // The window opened for a file that gave nothing: for the file of last
  // time the user picks another; without one the window goes.
  if (opening == Opening::No || !satellites_->sky().empty()) {
    findPassesAfterRead();
    return;
  }
  if (opening == Opening::LastFile) {
    opening_ = Opening::Chosen;
    chooseSatelliteFile();
    if (satellites_->reading()) return;
    opening_ = Opening::No;
  }
  satellites_->close();
  findPassesAfterRead();
}

void Instruments::satellitesOutgrown() {
  // By the same rules as when it opened, now at the size it needs.
  if (satellites_ && satellites_->isVisible()) app_.placeNewWindow(*satellites_, kSatellitesSmallest, true);
}

void Instruments::rememberSatelliteFile(const std::string& path) {
  const FileError e = storeSetting("satellite_file", path);
  if (e != FileError::None) {
    app_.dialogs().message(fileFailureText(settingsFilePath() + " に開いたファイルを記録できませんでした。", e),
                           MsgIcon::Warning, "warning");
  }
}

void Instruments::forgetSatelliteFile() { rememberSatelliteFile(""); }

void Instruments::setFlattening(bool on) {
  app_.flight().state().flattening = on;
  const FileError e = storeSetting(kFlatteningKey, on ? "1" : "0");
  if (e != FileError::None) {
    app_.dialogs().message(fileFailureText(settingsFilePath() + " に地球の扁平の設定を記録できませんでした。", e),
                           MsgIcon::Warning, "warning");
  }
}

void Instruments::showPasses() {
  // Without satellites the list of real satellites comes first (its file of
  // last time, else the user picks one); the passes then show above it.
  // While a flight is open and no real satellite is shown, the student's
  // own satellite is the one asked about.
  const bool ownOnly = shownSets().empty() && app_.flight().isOpen();
  if (shownSets().empty() && !ownOnly) showSatellites();
  if (!passes_) passes_ = std::make_unique<frmPasses>(*this);
  passes_->syncSubjects();
  if (ownOnly && !passes_->searching()) {
    passes_->cboSatellite->setCurrentIndex(passes_->cboSatellite->findData(frmPasses::OwnFlight));
  }
  if (!passes_->isVisible()) app_.placeNewWindow(*passes_, kSatellitesSmallest, true);
  bringForward(*passes_);
  if (passes_->searching()) return;
  // The file of last time is still being read: the search waits for its satellites.
  passesAwaitRead_ = satellites_ && satellites_->reading();
  if (!passesAwaitRead_) passes_->find();
}

void Instruments::findPassesAfterRead() {
  if (!std::exchange(passesAwaitRead_, false)) return;
  if (passes_ && passes_->isVisible() && !passes_->searching()) passes_->find();
}

std::vector<MeanElements> Instruments::shownSets() {
  std::vector<MeanElements> out;
  if (!satellites_) return out;
  for (const Sky::Satellite& s : satellites_->sky().satellites()) {
    if (s.shown && s.error == 0) out.push_back(s.set);
  }
  return out;
}

SkyTime Instruments::passesNow() const { return skyTimeOf(utcOf(app_.clock().now())); }

bool Instruments::chooseObserver() {
  frmObserver observer(app_.dialogs(), passes_ ? passes_.get() : nullptr);
  return observer.exec() == QDialog::Accepted;
}

bool Instruments::ownFlight(SimState& s, SkyTime& moment) {
  if (!app_.flight().isOpen()) return false;
  s = app_.state();
  moment = app_.flight().moment();
  return true;
}

OwnStageSet Instruments::ownStandardSet() {
  const Flight& f = app_.flight();
  if (!f.isOpen()) return {};
  if (app_.stageSetsPending(f.stage())) return {std::nullopt, true};
  return {writtenStageSet(app_.tleFolder, f.stage(), f.legStartMoment(), f.moment()), false};
}

Dialogs& Instruments::dialogs() { return app_.dialogs(); }

SkyTime Instruments::skyMoment() const {
  if (app_.flight().isOpen()) return app_.flight().moment();
  return skyTimeOf(utcOf(app_.clock().now()));
}

bool Instruments::skyFlying() const { return app_.flight().isOpen(); }

void Instruments::skyChanged() {
  if (!satellites_) return;
  satellites_->refresh();
  if (!app_.hasTraceWindow()) return;
  frmTrace& t = app_.traceWindow();
  OverlayLayer map;
  OverlayLayer view;
  if (app_.flight().isOpen()) {
    const SkyDrawing d = satellites_->sky().drawing(app_.state(), skyStartGmst_);
    map = frmSatellites::layerOf(satellites_->sky(), d.map);
    view = frmSatellites::layerOf(satellites_->sky(), d.view3d);
  }
  t.picMap->setLayer(std::move(map));
  t.pic3D->setLayer(std::move(view));
}

void Instruments::showDayNight() {
  if (!app_.hasTraceWindow()) return;
  const SkyTime at = app_.flight().moment();
  dayNightAt_ = at;
  DayNightLayer layer;
  if (app_.flight().isOpen()) {
    const MapDayNight d = mapDayNight(app_.state(), at);
    for (const SkyPixel& p : d.night) layer.night.append(QPointF(p.x, p.y));
    for (const SkyPixel& p : d.boundary) layer.boundary.append(QPointF(p.x, p.y));
    layer.sun = QPointF(d.sun.x, d.sun.y);
  }
  app_.traceWindow().picMap->setDayNight(std::move(layer));
}

void Instruments::setVectors(bool on) {
  app_.vectorsShown = on;
  if (actVectors->isChecked() != on) actVectors->setChecked(on);
  if (app_.hasTraceWindow()) {
    app_.traceWindow().showArrows(orbitArrows(app_.state()), on && app_.state().sim_time > 0);
  }
}

void Instruments::setWarp(int factor) {
  app_.flight().warp.set(factor);
  syncActions();
  if (app_.hasTraceWindow()) app_.traceWindow().showWarp(app_.flight().warp.factor());
  if (graph_) graph_->update();
}

void Instruments::faster() {
  app_.flight().warp.faster();
  setWarp(app_.flight().warp.factor());
}

void Instruments::slower() {
  app_.flight().warp.slower();
  setWarp(app_.flight().warp.factor());
}

void Instruments::saveFlightLog() {
  const std::string name = "flight_" + fileStamp(app_.clock().now()) + ".csv";
  const std::string folder = app_.tleFolder.empty() ? QDir::currentPath().toStdString() : app_.tleFolder;
  const std::string path =
      app_.dialogs().saveFileName(folder + "/" + name, "飛行記録の保存", "CSV (*.csv)");
  if (path.empty()) return;
  const FileError e = log_.save(path);
  if (e != FileError::None) {
    app_.dialogs().message(fileFailureText(path + " に飛行記録を保存できませんでした。", e), MsgIcon::Error, "error");
    return;
  }
  app_.dialogs().message("飛行記録を " + path + " に保存しました。", MsgIcon::Information, "information");
}

void Instruments::saveLaunchAsPreset() {
  frmParameter& p = app_.parameterWindow();
  // The entries are checked into a copy: reading the window never writes the
  // running flight's state.
  SimState s = app_.state();
  if (q7::para_chk(s, p.entries(), app_.dialogs()) != 0) return;  // its own message was shown
  if (s.preset_count >= kMaxPresets) {
    app_.dialogs().message("衛星軌道設定ﾊﾟﾗﾒｰﾀｰは" + plainNumber(kMaxPresets) + "件までです。", MsgIcon::Error,
                           "error");
    return;
  }
  const ParameterEntries e = p.entries();
  const std::string name = app_.dialogs().input("プリセットの名前の入力", "プリセットの保存");
  if (name.empty()) return;
  std::string problem;
  const std::string row = launchPresetRow(name, s, e, problem);
  if (row.empty()) {
    app_.dialogs().message(problem, MsgIcon::Error, "error");
    return;
  }
  // The rows there stay byte for byte; the new one follows on a line of its own.
  std::string bytes;
  FileError err = readBytes(app_.presetsPath, bytes, kPresetsMaxBytes);
  if (err == FileError::NotFound) {
    bytes.clear();
    err = FileError::None;
  }
  if (err == FileError::None) {
    // The new row ends as the file's rows do (the shipped file's in LF).
    const std::string eol = bytes.empty() || bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes += eol;
    bytes += row + eol;
    // The reader must find the new preset, whole, after the others (a file
    // already holding thirty rows, named or not, has no room). The file is
    // counted as it is now, not as it was read at start-up.
    SimState before = s;
    FieldReader was = FieldReader::fromText(bytes.substr(0, bytes.size() - row.size() - eol.size()));
    readPresets(before, was);
    SimState check = s;
    FieldReader reader = FieldReader::fromText(bytes);
    readPresets(check, reader);
    if (check.preset_count != before.preset_count + 1) {
      app_.dialogs().message("衛星軌道設定ﾊﾟﾗﾒｰﾀｰは" + plainNumber(kMaxPresets) + "件までです。", MsgIcon::Error,
                             "error");
      return;
    }
    err = writeBytes(app_.presetsPath, bytes);
  }
  if (err != FileError::None) {
    const char* why = err == FileError::NotFound           ? "フォルダが見つかりません"
                      : err == FileError::PermissionDenied ? "書き込む権限がありません"
                      : err == FileError::DiskFull         ? "ディスクの空きがありません"
                      : err == FileError::ReadOnlyFileSystem ? "読み取り専用のファイルシステムです"
                      : err == FileError::NotRegularFile   ? "通常のファイルではありません"
                                                           : "読み書きできません";
    app_.dialogs().message(app_.presetsPath + " にプリセットを保存できませんでした（" + why + "）。", MsgIcon::Error,
                           "error");
    return;
  }
  app_.reloadPresets();
}

}  // namespace q7
