// The teaching instruments wired into the running windows.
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
  in().actVectors->trigger();
  EXPECT_FALSE(velocity->isVisible());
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
  EXPECT_EQ(after.substr(before.size()), "\"私の打上げ, 南から\",-12,30.5,0,137,0,0,0,7.9,30,0\r\n");
  EXPECT_EQ(p().cmbOrbit->count(), 18);
  EXPECT_EQ(p().cmbOrbit->toolTip(), "衛星軌道設定ﾊﾟﾗﾒｰﾀｰ(18件)");
  // Read back, it gives the same entries.
  p().cmbOrbit_Click(17);
  EXPECT_EQ(p().txtLatitude[0]->text(), "-12");
  EXPECT_EQ(p().txtLatitude[1]->text(), "31");  // shown with the list's own pattern
  EXPECT_EQ(app.state().presets[18][2], "30.5");
  // An invalid launch is not saved; nor is a 31st preset.
  p().txtVelocity->setText("0");
  in().saveLaunchAsPreset();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "速度(第一段)が不正です。");
  p().txtVelocity->setText("7.9");
  for (int i = 18; i < 30; ++i) {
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
  ASSERT_EQ(w->lstLessons->count(), 6);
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
  EXPECT_NE(csv.find("名前,レッスン,ステップ,予想,結果,許容範囲内,時刻\r\n"), std::string::npos);
  EXPECT_NE(csv.find("山田 花子,円軌道の速さ,2,90,92.6 分,×,2021-09-14 13:05:42\r\n"), std::string::npos) << csv;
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
  EXPECT_EQ(w->lblErrors->text(), "読めないレッスン: bad.txt (行 4): quantity「mass」は使えません\n");
  w->txtName->setText("生徒");
  w->cmdStart_Click();
  w->txtPrediction->setText("97");
  w->cmdPredict_Click();
  launch();
  EXPECT_NE(w->lblResult->text().indexOf("○"), -1);
}

}  // namespace
}  // namespace q7
