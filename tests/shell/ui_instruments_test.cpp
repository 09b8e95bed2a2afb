// The teaching instruments wired into the running windows.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <fstream>
#include <iterator>

#include "input/frmParameter2.h"
#include "input/presets.h"
#include "support/AppFixture.h"
#include "lesson/frmLesson.h"
#include "trace/frmGraph.h"

namespace q7 {
namespace {

class WithInstruments : public test::AppFixture {
 protected:
  bool withInstruments() const override { return true; }
  Instruments& in() { return *instruments; }
  std::string readFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
};

/// The same flight in an application without instruments, for comparison.
struct Plain {
  Plain() {
    app.globeModelPath = std::string(Q7_DATA_DIR) + "/planets2.csv";
    app.presetsPath = std::string(Q7_DATA_DIR) + "/orbit_pa.csv";
    app.splashEnabled = false;
    app.freeArea = QRect(0, 0, 1920, 1050);
    app.tleFolder = std::filesystem::temp_directory_path().string();
    app.Main();
    app.parameterWindow().cmdOK->click();
    t().cmdStart->click();
    for (int i = 0; i < 4; ++i) t().tmrCD_Timer();
  }
  ~Plain() {
    app.unloadFlightWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  frmTrace& t() { return app.traceWindow(); }
  void ticks(int n) {
    for (int i = 0; i < n && app.hasTraceWindow(); ++i) t().tmrTrace_Timer();
  }
  test::RecordingDialogs dialogs;
  test::FixedClock clock{{2021, 9, 14, 13, 5, 42, 9 * 3600}};
  test::RecordingLauncher launcher;
  Q7App app{dialogs, clock, launcher};
};

TEST_F(WithInstruments, MenuBarSitsAboveTheDesignArea) {
  ASSERT_NE(p().findChild<QMenuBar*>("menuBar"), nullptr);
  // Every control keeps its design place in the area below the bar and the
  // notice line; the window grows by their height only.
  const QWidget* area = p().findChild<QWidget*>("designArea");
  ASSERT_NE(area, nullptr);
  const int top = area->y();
  EXPECT_GE(top, frmParameter::kMenuHeight);
  EXPECT_EQ(area->size(), QSize(290, 425));
  EXPECT_EQ(p().height(), 425 + top);
  EXPECT_EQ(p().cmdOK->geometry(), QRect(208, 352, 65, 25));
  EXPECT_EQ(p().cmdOK->mapTo(&p(), QPoint(0, 0)), QPoint(208, 352 + top));
  EXPECT_EQ(p().fraLocation->geometry(), QRect(16, 8, 257, 105));
  QStringList menus;
  for (QAction* a : p().menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"表示(&V)", "飛行(&F)", "プリセット(&P)", "学習(&L)"}));
  // The flight commands wait for a flight.
  EXPECT_FALSE(in().actSaveLog->isEnabled());
}

TEST_F(WithInstruments, TraceWindowOffersTheCommandsOnItsContextMenu) {
  launch();
  EXPECT_EQ(t().contextMenuPolicy(), Qt::ActionsContextMenu);
  const QList<QAction*> actions = t().actions();
  for (QAction* a : {in().actGraph, in().actVectors, in().actFaster, in().actSlower, in().actSaveLog}) {
    EXPECT_TRUE(actions.contains(a)) << a->text().toStdString();
  }
  EXPECT_EQ(in().actGraph->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  EXPECT_EQ(in().actSaveLog->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(in().actFaster->shortcut(), QKeySequence(Qt::Key_Plus));
  EXPECT_EQ(in().actSlower->shortcut(), QKeySequence(Qt::Key_Minus));
  EXPECT_EQ(t().size(), QSize(625, 706)) << "the trace window keeps its size";
}

TEST_F(WithInstruments, WarpRunsTheSameTicksBitForBit) {
  // 200 ticks at ×1, then the same flight in events of ×5 and ×50 (and
  // ×200): the state and the map are identical.
  Plain reference;
  reference.ticks(200);
  const SimState& a = reference.app.state();
  const QImage mapA = reference.t().picMap->canvas();
  const QImage view2dA = reference.t().pic2D->canvas();
  for (int factor : {5, 50, 200}) {
    launch();
    countdown();
    in().setWarp(factor);
    ticks(200 / factor);
    const SimState& b = app.state();
    EXPECT_EQ(b.sim_time, a.sim_time) << factor;
    EXPECT_EQ(b.plane_x, a.plane_x) << factor;
    EXPECT_EQ(b.plane_y, a.plane_y) << factor;
    EXPECT_EQ(b.plane_vx, a.plane_vx) << factor;
    EXPECT_EQ(b.plane_vy, a.plane_vy) << factor;
    EXPECT_EQ(b.sat_radius, a.sat_radius) << factor;
    EXPECT_EQ(b.earth_angle, a.earth_angle) << factor;
    EXPECT_EQ(b.prev_lat, a.prev_lat) << factor;
    EXPECT_EQ(b.flight_azimuth, a.flight_azimuth) << factor;
    EXPECT_EQ(t().picMap->canvas(), mapA) << factor;
    EXPECT_EQ(t().pic2D->canvas(), view2dA) << factor;
    EXPECT_EQ(t().txtTime->text(), reference.t().txtTime->text());
    t().cmdClose->click();
    settle();
  }
}

TEST_F(WithInstruments, WarpStopsAtTheBurnTickAndResetsAtEachLaunch) {
  launch();
  countdown();
  in().setWarp(200);
  t().optStage2[3]->click();  // apogee, some 2000 ticks away
  for (int i = 0; i < 20 && !app.hasParameter2Window(); ++i) t().tmrTrace_Timer();
  ASSERT_TRUE(app.hasParameter2Window());
  Plain reference;
  reference.t().optStage2[3]->click();
  for (int i = 0; i < 5000 && !reference.app.hasParameter2Window(); ++i) reference.t().tmrTrace_Timer();
  ASSERT_TRUE(reference.app.hasParameter2Window());
  EXPECT_EQ(app.state().sim_time, reference.app.state().sim_time) << "the burn comes at the same tick";
  app.parameter2Window().cmdCancel->click();
  t().cmdClose->click();
  settle();
  launch();
  EXPECT_EQ(app.flight().warp.factor(), 1) << "×1 at every first-stage OK";
}

TEST_F(WithInstruments, GraphKeepsTheWholeFlightWhenReopened) {
  launch();
  countdown();
  ticks(50);
  in().showGraph();
  frmGraph* g = in().graphWindow();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->windowTitle(), "Q7 SAT (graph)");
  g->close();
  ticks(50);
  in().showGraph();
  EXPECT_TRUE(g->isVisible());
  EXPECT_EQ(in().history().series[FlightHistory::Altitude].buckets().size(), 100U);
  const QImage picture = g->grab().toImage();
  int red = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) red += qRed(picture.pixel(x, y)) > 180 && qGreen(picture.pixel(x, y)) < 60;
  }
  EXPECT_GT(red, 100) << "the curves are drawn";
  screenshot(*g, "frmGraph");
}

// The Earth's flattening: a checkable command of the 飛行 menu, remembered
// in the settings; a flight launched with it shows its turning rates on the
// 2D view and the graph gains the node and the argument of perigee.
TEST_F(WithInstruments, TheEarthsFlatteningFromTheFlightMenu) {
  const std::string savedConfig = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  QAction* j2 = in().actFlattening;
  EXPECT_EQ(j2->text(), QString::fromUtf8("地球の扁平（J2）を入れる(&J)"));
  EXPECT_TRUE(j2->isCheckable());
  EXPECT_FALSE(app.state().flattening) << "off unless the settings say on";
  bool inFlightMenu = false;
  for (QAction* m : p().menuBar()->actions()) {
    if (m->text() == QString::fromUtf8("飛行(&F)") && m->menu() != nullptr) inFlightMenu = m->menu()->actions().contains(j2);
  }
  EXPECT_TRUE(inFlightMenu);
  j2->setChecked(true);
  EXPECT_TRUE(app.state().flattening);
  EXPECT_NE(readFile(folder / "config" / "q7sat" / "q7sat.conf").find("flattening=1"), std::string::npos);

  p().cmbOrbit_Click(6);
  ASSERT_EQ(p().cmbOrbit->itemText(6), QString::fromUtf8("宇宙ステーション型(傾斜角51.6°)"));
  launch();
  countdown();
  ticks(20);
  EXPECT_TRUE(t().lblDrift->isVisible());
  EXPECT_EQ(t().lblDrift->text(), QString::fromUtf8("昇交点 -5.00 °/日\n近地点 3.73 °/日"));
  screenshot(t(), "frmTrace-j2");
  EXPECT_TRUE(in().history().feelsFlattening());
  in().showGraph();
  ASSERT_NE(in().graphWindow(), nullptr);
  EXPECT_EQ(in().graphWindow()->panelPlaces().size(), 5U);
  screenshot(*in().graphWindow(), "frmGraph-j2");

  // Off again: the next launch is the point-mass flight.
  j2->setChecked(false);
  EXPECT_NE(readFile(folder / "config" / "q7sat" / "q7sat.conf").find("flattening=0"), std::string::npos);
  t().cmdClose->click();
  settle();
  launch();
  countdown();
  ticks(5);
  EXPECT_FALSE(t().lblDrift->isVisible());
  EXPECT_FALSE(in().history().feelsFlattening());
  EXPECT_EQ(in().graphWindow()->panelPlaces().size(), 4U);
  if (savedConfig.empty()) {
    ::unsetenv("XDG_CONFIG_HOME");
  } else {
    ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  }
}

// A stage's standard sets are fitted beside the windows (a week of a
// flattened flight takes a core a second or two): the flight flies on
// meanwhile, the latest launch's set is the one written, and the set read
// back for the passes is the present orbit's only.
TEST_F(WithInstruments, StandardSetsAreFittedBesideTheFlight) {
  const auto choose = [this](const char* preset) {
    const int item = p().cmbOrbit->findText(QString::fromUtf8(preset));
    ASSERT_GE(item, 0) << preset;
    p().cmbOrbit->setCurrentIndex(item);
    p().cmbOrbit_Click(item);
    p().chkTLE->setChecked(true);
  };
  app.state().flattening = true;
  // Launched, closed and launched again before the first set can be done.
  choose("太陽同期軌道と同じ傾きの極軌道(傾斜角98°)");
  launch();
  t().cmdClose->click();
  settle();
  choose("宇宙ステーション型(傾斜角51.6°)");
  launch();
  countdown();
  ticks(20);
  const OwnStageSet meanwhile = in().ownStandardSet();
  EXPECT_TRUE(meanwhile.pending || meanwhile.set) << "pending, or already written";
  app.finishStageSets();
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
  const OwnStageSet launched = in().ownStandardSet();
  EXPECT_FALSE(launched.pending);
  ASSERT_TRUE(launched.set.has_value());
  EXPECT_NEAR(launched.set->inclination, 51.6, 0.1) << "the second launch's";

  // A burn with TLE作成 (no flattening from here on, a quicker fit): its
  // set carries the burn's moment. A later burn without it leaves no set
  // of the orbit it began, the earlier burn's file notwithstanding.
  app.state().flattening = false;
  const auto burn = [this](bool sets) {
    t().optStage2[0]->click();  // 即時点
    for (int i = 0; i < 5 && !app.hasParameter2Window(); ++i) t().tmrTrace_Timer();
    ASSERT_TRUE(app.hasParameter2Window());
    frmParameter2& w = app.parameter2Window();
    w.txtVelocityN->setText(QString::number(w.txtVelocityC->text().toDouble() + 0.05, 'f', 3));
    w.chkTLE->setChecked(sets);
    w.cmdOK->click();
    settle();
    app.finishStageSets();
  };
  burn(true);
  const OwnStageSet burnt = in().ownStandardSet();
  ASSERT_TRUE(burnt.set.has_value());
  EXPECT_NEAR(secondsBetween({launched.set->epochJd, launched.set->epochJdFraction},
                             {burnt.set->epochJd, burnt.set->epochJdFraction}),
              app.state().sim_time, 1e-3);
  ticks(5);
  burn(false);
  EXPECT_TRUE(std::filesystem::exists(folder / "Q7SAT_2.omm.xml"));
  EXPECT_FALSE(in().ownStandardSet().set.has_value());
  EXPECT_FALSE(in().ownStandardSet().pending);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
}

/// Pixels of the picture inside `area` that are not white.
int inked(const QImage& picture, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += picture.pixel(x, y) != qRgb(255, 255, 255);
  }
  return n;
}

// A geostationary flight for a day at ×200 (the manual's first picture):
// the graph's text is no smaller than the windows' labels, and resized, the
// drawing fills the window to its right and bottom edges.
TEST_F(WithInstruments, GraphReadsOnAProjectorAndFillsItsWindow) {
  p().cmbOrbit_Click(9);
  ASSERT_EQ(p().cmbOrbit->itemText(9), QString::fromUtf8("静止軌道(高度35786km)"));
  launch();
  countdown();
  in().setWarp(200);
  ticks(60);  // 12 000 ticks of 7.18 s: 23.9 h
  in().showGraph();
  frmGraph* g = in().graphWindow();
  ASSERT_NE(g, nullptr);
  EXPECT_GE(g->font().pointSizeF(), p().lblLatitude->font().pointSizeF());
  EXPECT_NE(g->minimumSize(), g->maximumSize()) << "the window may be resized";
  screenshot(*g, "graph-geostationary");
  g->resize(1200, 900);
  const QImage big = g->grab().toImage();
  ASSERT_EQ(big.size(), QSize(1200, 900));
  EXPECT_GT(inked(big, QRect(1200 - 70, 100, 60, 300)), 200) << "the right axis follows the right edge";
  EXPECT_GT(inked(big, QRect(100, 900 - 40, 1000, 35)), 200) << "the time axis follows the bottom edge";
  EXPECT_GT(inked(big, QRect(900, 100, 200, 700)), 2000) << "the curves reach across";
}

// At its least size in the widest face, a short panel's axis title that
// cannot break, 「(ppm)」, is drawn whole past the panel's ends.
TEST_F(WithInstruments, AnAxisTitleLongerThanItsPanelKeepsItsEnds) {
  launch();
  countdown();
  ticks(20);
  in().showGraph();
  frmGraph* g = in().graphWindow();
  ASSERT_NE(g, nullptr);
  QFont noto("Noto Sans CJK JP");
  noto.setPointSizeF(g->font().pointSizeF());
  g->setFont(noto);
  g->resize(g->minimumSize());
  const QImage picture = g->grab().toImage();
  const QRect box = g->panelPlaces().back().box;  // the integrator's drift, its scale -1 to 1
  const int length = QFontMetrics(noto).horizontalAdvance("(ppm)");
  ASSERT_GT(length, box.height()) << "the case this test is for";
  // The title's column, left of the scale's short numbers.
  int first = -1;
  int last = -1;
  for (int y = std::max(0, box.top() - length); y <= std::min(picture.height() - 1, box.bottom() + length); ++y) {
    if (inked(picture, QRect(0, y, 36, 1)) == 0) continue;
    if (first < 0) first = y;
    last = y;
  }
  EXPECT_GE(last - first + 1, length - 2) << "rows " << first << "–" << last << " beside the panel " << box.top()
                                          << "–" << box.bottom();
}

// The lunar-distance preset for one revolution at ×200 (the manual's second
// picture): altitudes in 万 km, time in days.
TEST_F(WithInstruments, GraphOfALunarDistanceFlight) {
  p().cmbOrbit_Click(16);
  ASSERT_EQ(p().cmbOrbit->itemText(16), QString::fromUtf8("月の距離まで届く長楕円軌道(遠地点距離約38万km)"));
  launch();
  countdown();
  in().setWarp(200);
  ticks(600);  // 120 000 ticks: 9.97 days, about one revolution
  in().showGraph();
  frmGraph* g = in().graphWindow();
  ASSERT_NE(g, nullptr);
  screenshot(*g, "graph-lunar");
  EXPECT_GT(app.state().sim_time, 8 * 86400.0);
}

TEST_F(WithInstruments, VectorsFollowTheSatelliteAboveTheTrack) {
  launch();
  countdown();
  in().actVectors->trigger();
  ticks(30);
  const QImage before = t().pic2D->canvas();
  auto* velocity = t().pic2D->findChild<LineItem*>("linVelocity_0");
  ASSERT_NE(velocity, nullptr);
  EXPECT_TRUE(velocity->isVisible());
  const OrbitArrows arrows = orbitArrows(app.state());
  EXPECT_EQ(velocity->ends(), QLineF(arrows.velocity.x1, arrows.velocity.y1, arrows.velocity.x2, arrows.velocity.y2));
  // The scale is said on the view while the arrows show.
  auto* scale = t().pic2D->findChild<QLabel*>("lblArrowScale");
  ASSERT_NE(scale, nullptr);
  EXPECT_TRUE(scale->isVisible());
  EXPECT_EQ(scale->text(), QString::fromUtf8(OrbitArrows::kScaleText));
  EXPECT_TRUE(t().pic2D->rect().contains(scale->geometry())) << "inside the view";
  in().actVectors->trigger();
  EXPECT_FALSE(velocity->isVisible());
  EXPECT_FALSE(scale->isVisible());
  EXPECT_EQ(t().pic2D->canvas(), before) << "the arrows are overlays, the track stays";
}

TEST_F(WithInstruments, FlightLogForSpreadsheets) {
  launch();
  countdown();
  ticks(10);
  dialogs.saveAnswer = (folder / "log.csv").string();
  in().saveFlightLog();
  ASSERT_EQ(dialogs.saves.size(), 1U);
  EXPECT_NE(dialogs.saves[0].text.find("/flight_20210914-130542.csv"), std::string::npos) << dialogs.saves[0].text;
  const std::string csv = readFile(folder / "log.csv");
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 11);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\r'), 11);
  EXPECT_NE(csv.find("\r\n7.18,1,"), std::string::npos);
  // It says where it went.
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "飛行記録を " + (folder / "log.csv").string() + " に保存しました。");
  dialogs.messages.clear();
  // A failure names the file.
  dialogs.saveAnswer = (folder / "missing" / "log.csv").string();
  in().saveFlightLog();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_NE(dialogs.messages[0].text.find("missing/log.csv に飛行記録を保存できませんでした。"), std::string::npos);
}

TEST_F(WithInstruments, FlightLogStaysSavableUntilTheNextLaunch) {
  launch();
  countdown();
  ticks(20);
  t().cmdClose->click();
  settle();
  ASSERT_FALSE(app.flightOpen());
  // The actions follow the flight as it closes.
  EXPECT_FALSE(in().actFaster->isEnabled());
  EXPECT_TRUE(in().actSaveLog->isEnabled()) << "the flight can still be saved";
  dialogs.saveAnswer = (folder / "after.csv").string();
  in().actSaveLog->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "飛行記録を " + (folder / "after.csv").string() + " に保存しました。");
  const std::string csv = readFile(folder / "after.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 21) << "the header and the 20 ticks";
  EXPECT_NE(csv.find("\r\n143.60,1,"), std::string::npos) << "tick 20: 20 × 7.18 s, to the tick's precision";
  // The next launch starts a new log.
  launch();
  EXPECT_EQ(in().log().size(), 0U);
}

TEST_F(WithInstruments, LaunchSavedAsAPreset) {
  const std::filesystem::path presets = folder / "orbit_pa.csv";
  std::filesystem::copy_file(std::string(Q7_DATA_DIR) + "/orbit_pa.csv", presets);
  app.presetsPath = presets.string();
  app.reloadPresets();
  const std::string before = readFile(presets);
  p().txtLatitude[0]->setText("-12");
  p().txtLatitude[1]->setText("30.5");
  p().txtVelocity->setText("7.9");
  dialogs.answers = {"私の打上げ, 南から"};
  in().saveLaunchAsPreset();
  EXPECT_TRUE(dialogs.messages.empty());
  const std::string after = readFile(presets);
  EXPECT_EQ(after.substr(0, before.size()), before) << "the rows there stay byte for byte";
  EXPECT_EQ(after.substr(before.size()), "\"私の打上げ, 南から\",-12,30.5,0,137,0,0,0,7.9,30,0\n") << "ended as the shipped rows are";
  EXPECT_EQ(p().cmbOrbit->count(), 18);
  EXPECT_EQ(p().cmbOrbit->toolTip(), "衛星軌道設定ﾊﾟﾗﾒｰﾀｰ(18件)");
  // Read back, it gives the same entries.
  p().cmbOrbit_Click(17);
  EXPECT_EQ(p().txtLatitude[0]->text(), "-12");
  EXPECT_EQ(p().txtLatitude[1]->text(), "30.5");  // exact where the box pattern would round
  EXPECT_EQ(app.state().presets[18][2], "30.5");
  // The launch that comes back is the one saved, through the window's own boxes.
  p().txtLatitude[0]->setText("-0.5");
  p().txtLatitude[1]->setText("0");
  p().txtLongitude[0]->setText("130.75");
  p().txtAltitude->setText("123.456");
  p().txtVelocity->setText("7.6686");
  p().txtAzimuth->setText("10.27");
  p().txtElevation->setText("0.05");
  ASSERT_EQ(p().para_chk(), 0);
  const SimState saved = app.state();
  dialogs.answers = {"丸めない"};
  in().saveLaunchAsPreset();
  p().cmdReset->click();
  p().cmbOrbit_Click(18);
  ASSERT_EQ(p().para_chk(), 0);
  EXPECT_EQ(app.state().site_lat, saved.site_lat);
  EXPECT_EQ(app.state().site_lon, saved.site_lon);
  EXPECT_EQ(app.state().site_alt, saved.site_alt);
  EXPECT_EQ(app.state().launch_speed, saved.launch_speed);
  EXPECT_EQ(app.state().launch_azimuth, saved.launch_azimuth);
  EXPECT_EQ(app.state().launch_elevation, saved.launch_elevation);
  EXPECT_EQ(p().txtAltitude->text(), "123.456");
  // An invalid launch is not saved; nor is a 31st preset.
  p().txtVelocity->setText("0");
  in().saveLaunchAsPreset();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "速度(第一段)が不正です。");
  p().txtVelocity->setText("7.9");
  for (int i = 19; i < 30; ++i) {
    dialogs.answers = {"追加" + std::to_string(i)};
    in().saveLaunchAsPreset();
  }
  EXPECT_EQ(app.state().preset_count, 30);
  dialogs.messages.clear();
  dialogs.answers = {"31件目"};
  in().saveLaunchAsPreset();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "衛星軌道設定ﾊﾟﾗﾒｰﾀｰは30件までです。");
  EXPECT_EQ(app.state().preset_count, 30);
}

TEST_F(WithInstruments, ALessonFromStartToFinish) {
  instruments->lessonsFolder = std::string(Q7_DATA_DIR) + "/lessons";
  instruments->resultsFolder = folder.string();
  in().actLessons->trigger();
  frmLesson* w = in().lessonWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Q7 SAT (lesson)");
  ASSERT_EQ(w->lstLessons->count(), 7);
  w->txtName->setText("山田 花子");
  w->lstLessons->setCurrentRow(0);  // 円軌道の速さ
  w->cmdStart_Click();
  // Step 1, find: the launch is typed in, nothing checked; the student finds
  // the speed.
  EXPECT_EQ(p().txtAltitude->text(), "400");
  EXPECT_EQ(p().txtVelocity->text(), "7");
  p().txtVelocity->setText("7.669");
  launch();
  EXPECT_NE(w->lblResult->text().indexOf("○"), -1) << w->lblResult->text().toStdString();
  w->cmdNext_Click();
  // Step 2, predict the period: a prediction first, then OK.
  t().cmdClose->click();
  settle();
  EXPECT_EQ(p().txtVelocity->text(), "7.669");
  w->txtPrediction->setText("90");
  w->cmdPredict_Click();
  launch();
  EXPECT_NE(w->lblResult->text().indexOf("結果: 92.6 分"), -1) << w->lblResult->text().toStdString();
  EXPECT_NE(w->lblResult->text().indexOf("×"), -1);  // 90 is outside ±2 minutes
  w->cmdNext_Click();
  EXPECT_EQ(w->score(), 1);
  ASSERT_FALSE(w->resultsPath().empty());
  const std::string csv = readFile(w->resultsPath());
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(csv.find("名前,レッスン,ファイル,ステップ,種類,予想,結果,単位,判定,試行回数,見つけた値,打上げ条件,時刻\r\n"),
            std::string::npos);
  EXPECT_NE(csv.find("山田 花子,円軌道の速さ,1_circular_speed.txt,2,予想,90,92.6,分,×,1,,\"lat 30:24:00, lon 130:58:00, "
                     "alt 400, speed 7.669, azimuth 0, elevation 0\",2021-09-14 13:05:42\r\n"),
            std::string::npos)
      << csv;
}

TEST_F(WithInstruments, AMalformedLessonIsNamedAndTheOthersWork) {
  const std::filesystem::path dir = folder / "lessons";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(std::string(Q7_DATA_DIR) + "/lessons/3_kepler_third_law.txt", dir / "3.txt");
  std::ofstream(dir / "bad.txt") << "title = 壊れた\n[step]\nquestion = q\nquantity = mass\n";
  instruments->lessonsFolder = dir.string();
  in().showLessons();
  frmLesson* w = in().lessonWindow();
  EXPECT_EQ(w->lstLessons->count(), 1);
  EXPECT_EQ(w->cmdErrors->text(), "先生へ: 読めないレッスンが 1 件あります");
  w->cmdErrors->click();
  EXPECT_EQ(w->txtTeacher->toPlainText(), "bad.txt (行 4): quantity「mass」は使えません\n");
  w->txtName->setText("生徒");
  w->cmdStart_Click();
  w->txtPrediction->setText("97");
  w->cmdPredict_Click();
  launch();
  EXPECT_NE(w->lblResult->text().indexOf("○"), -1);
}

}  // namespace
}  // namespace q7
