// Real satellites beside the flight: the satellites window, its file, and
// the marks on the trace window's map and 3D view.
#include "sky/frmSatellites.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "lesson/frmLesson.h"
#include "sky/elementsets.h"
#include "sky/frmPasses.h"
#include "sky/sgp4.h"
#include "sky/standard.h"
#include "input/frmParameter2.h"
#include "platform/Settings.h"
#include "shell/placement.h"
#include "support/AppFixture.h"
#include "support/VerificationSet.h"
#include "trace/frmGraph.h"

namespace q7 {
namespace {

using test::verificationFile;

/// One satellite of an OMM file in XML, as catalogues serve them.
std::string ommEntry(const char* name, int number, const char* epoch, double n, double e, double i, double raan,
                     double argp, double m) {
  char buf[2048];
  std::snprintf(buf, sizeof buf,
                "<omm id=\"CCSDS_OMM_VERS\" version=\"2.0\"><header><CREATION_DATE/><ORIGINATOR/></header>"
                "<body><segment><metadata><OBJECT_NAME>%s</OBJECT_NAME><OBJECT_ID>X</OBJECT_ID>"
                "<CENTER_NAME>EARTH</CENTER_NAME><REF_FRAME>TEME</REF_FRAME><TIME_SYSTEM>UTC</TIME_SYSTEM>"
                "<MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY></metadata><data><meanElements>"
                "<EPOCH>%s</EPOCH><MEAN_MOTION>%.8f</MEAN_MOTION><ECCENTRICITY>%.7f</ECCENTRICITY>"
                "<INCLINATION>%.4f</INCLINATION><RA_OF_ASC_NODE>%.4f</RA_OF_ASC_NODE>"
                "<ARG_OF_PERICENTER>%.4f</ARG_OF_PERICENTER><MEAN_ANOMALY>%.4f</MEAN_ANOMALY></meanElements>"
                "<tleParameters><EPHEMERIS_TYPE>0</EPHEMERIS_TYPE><CLASSIFICATION_TYPE>U</CLASSIFICATION_TYPE>"
                "<NORAD_CAT_ID>%d</NORAD_CAT_ID><ELEMENT_SET_NO>999</ELEMENT_SET_NO><REV_AT_EPOCH>1</REV_AT_EPOCH>"
                "<BSTAR>0.0001</BSTAR><MEAN_MOTION_DOT>0</MEAN_MOTION_DOT><MEAN_MOTION_DDOT>0</MEAN_MOTION_DDOT>"
                "</tleParameters></data></segment></body></omm>\n",
                name, epoch, n, e, i, raan, argp, m, number);
  return buf;
}

class Satellites : public test::AppFixture {
 protected:
  bool withInstruments() const override { return true; }
  void SetUp() override {
    // The settings of this test only: the file remembered goes here.
    const std::string config = (std::filesystem::temp_directory_path() /
                                ("q7_sat_config_" + std::to_string(::getpid())))
                                   .string();
    std::filesystem::remove_all(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::unsetenv("Q7SAT_SATELLITE_FILE");
    configFolder = config;
    AppFixture::SetUp();
  }
  void TearDown() override {
    AppFixture::TearDown();
    std::filesystem::remove_all(configFolder);
  }
  Instruments& in() { return *instruments; }
  frmSatellites& w() { return *in().satellitesWindow(); }
  /// Opens a file through 表示 → 実在の衛星….
  void open(const std::string& path) {
    dialogs.openAnswer = {path};
    in().actSatellites->trigger();
    readDone();
  }
  /// Lets the event loop run until the window's read has ended.
  void readDone() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return in().satellitesWindow() == nullptr || !w().reading(); }, 60000))
        << "the read never ended";
  }
  /// Lets the event loop run the drawing the last ticks asked for, with the
  /// flight's own timer held so that no tick runs meanwhile.
  void drawn() {
    const bool running = app.hasTraceWindow() && t().tmrTrace->isActive();
    if (running) t().tmrTrace->stop();
    // The satellites are drawn with the screen's next frame: until then the
    // sky stands at an earlier moment than the flight.
    EXPECT_TRUE(QTest::qWaitFor([this] {
      if (!app.flight().isOpen() || w().sky().empty()) return true;
      const SkyTime sky = w().sky().moment();
      const SkyTime flight = app.flight().moment();
      return sky.jd == flight.jd && sky.fraction == flight.fraction;
    })) << "the satellites never caught up with the flight";
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    if (running) t().tmrTrace->start();
  }
  /// An OMM file of three satellites with epochs on the morning of the
  /// fixed clock's day (2021-09-14 04:05:42 UTC) and one broken entry.
  std::string generatedOmm() {
    const std::string path = (folder / "stations.xml").string();
    std::ofstream f(path, std::ios::binary);
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ndm>\n"
      << ommEntry("ISS (ZARYA)", 25544, "2021-09-14T00:00:00.000", 15.48, 0.0004, 51.64, 300, 90, 0)
      << ommEntry("HIMAWARI-8", 40267, "2021-09-13T12:00:00.000", 1.0027, 0.0001, 0.05, 90, 180, 40)
      << ommEntry("NOAA 19", 33591, "2021-09-14T02:00:00.000", 14.12, 0.0014, 99.19, 200, 100, 260)
      << "<omm><body><segment><data><meanElements><EPOCH>bad</EPOCH></meanElements></data></segment></body></omm>\n"
      << "</ndm>\n";
    return path;
  }
  /// An OMM CSV file of 10 005 copies of one set under different numbers.
  std::string bigCatalogue() {
    const std::string path = (folder / "big.csv").string();
    std::ofstream f(path, std::ios::binary);
    f << "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,"
         "MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,"
         "MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n";
    for (int i = 1; i <= static_cast<int>(frmSatellites::kMaxListed) + 5; ++i) {
      f << "SAT " << i << ",X,2021-09-14T00:00:00.000,15.0,0.001,53.0," << i % 360 << ",0,0,0,U," << i
        << ",999,1,0.0001,0,0\n";
    }
    return path;
  }
  /// Every cell's text fits its column (nothing cut to "…").
  void expectTextsFit() {
    QTableWidget& g = *w().grdSatellites;
    for (int row = 0; row < g.rowCount(); ++row) {
      for (int c = frmSatellites::ColNumber; c < frmSatellites::ColumnCount - 1; ++c) {
        const QString text = g.item(row, c)->text();
        EXPECT_LE(g.fontMetrics().horizontalAdvance(text), g.columnWidth(c)) << row << "," << c << " " << text.toStdString();
      }
    }
  }
  std::string configFolder;
};

TEST_F(Satellites, TheVerificationSetIsListedOldOrBrokenAndNotDrawnBeforeALaunch) {
  const std::string tle = verificationFile("SGP4-VER.TLE");
  ASSERT_FALSE(tle.empty()) << "needs Debian's python3-sgp4 (apt install python3-sgp4)";
  open(tle);
  ASSERT_NE(in().satellitesWindow(), nullptr);
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(w().windowTitle(), "Q7 SAT (satellites)");
  ASSERT_EQ(w().grdSatellites->rowCount(), 33);
  // Nothing refused; five lines of its made-up sets have check digits that
  // do not match, each noted.
  EXPECT_EQ(w().lblFaults->text().toStdString(), "読めなかった項目: なし、注意: 5 件（読み込みました）");
  EXPECT_EQ(w().lstFaults->count(), 5);
  // More than thirty: they open hidden, and the teacher shows them all.
  EXPECT_TRUE(w().lblFile->text().contains(QString::fromUtf8("はじめはすべて隠しています")));
  EXPECT_TRUE(w().grdSatellites->item(0, frmSatellites::ColLatitude)->text().isEmpty());
  w().cmdShowAll->click();
  // Before a launch the satellites stand at the clock's moment in UTC.
  EXPECT_EQ(w().lblTime->text(), QString::fromUtf8("表示中の時刻 (UTC): 2021-09-14 04:05:42（現在）"));
  int broken = 0;
  int old = 0;
  for (int row = 0; row < 33; ++row) {
    const QString state = w().grdSatellites->item(row, frmSatellites::ColState)->text();
    // Every set of the verification set is decades old by 2021: each row
    // is either too old or says why SGP4 cannot fly it.
    if (state.contains(QString::fromUtf8("SGP4 の誤差コード"))) {
      ++broken;
      EXPECT_TRUE(w().grdSatellites->item(row, frmSatellites::ColLatitude)->text().isEmpty()) << row;
    } else {
      ++old;
      EXPECT_TRUE(state.startsWith(QString::fromUtf8("古い（元期から "))) << state.toStdString();
      EXPECT_FALSE(w().grdSatellites->item(row, frmSatellites::ColLatitude)->text().isEmpty()) << row;
    }
  }
  EXPECT_GT(broken, 0);
  EXPECT_GT(old, 0);
  // The first set, 00005, has its epoch at day 179.78495062 of 2000:
  // 27 June, 0.78495062 × 86400 s = 18:50:19.7.
  EXPECT_EQ(w().grdSatellites->item(0, frmSatellites::ColNumber)->text(), "5");
  EXPECT_EQ(w().grdSatellites->item(0, frmSatellites::ColEpoch)->text(), "2000-06-27 18:50:20");
  screenshot(w(), "satellites-verification-set");
  // In a flight, those SGP4 can fly are drawn on the map, the others not.
  launch();
  drawn();
  ASSERT_TRUE(app.hasTraceWindow());
  EXPECT_EQ(t().picMap->layer().marks.size(), static_cast<size_t>(old));
  broken = 0;
  for (int row = 0; row < 33; ++row) {
    broken += w().grdSatellites->item(row, frmSatellites::ColState)->text().contains(QString::fromUtf8("SGP4 の誤差コード"));
  }
  EXPECT_EQ(broken, 33 - old);
  expectTextsFit();
  // A second file's longer texts widen the columns they need.
  open(generatedOmm());
  w().refresh();
  expectTextsFit();
  // The file is remembered for the next time.
  std::ifstream conf(configFolder + "/q7sat/q7sat.conf");
  const std::string text((std::istreambuf_iterator<char>(conf)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "satellite_file=" + tle + "\n");
}

TEST_F(Satellites, FlyWithTheFlightOnTheMapAndInThe3DView) {
  open(generatedOmm());
  ASSERT_EQ(w().grdSatellites->rowCount(), 3);
  ASSERT_EQ(w().lstFaults->count(), 1);
  EXPECT_TRUE(w().lstFaults->item(0)->text().contains(QString::fromUtf8(" 行目: ")));
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(w().grdSatellites->item(row, frmSatellites::ColState)->text().isEmpty());

  launch();
  countdown();
  ticks(3);
  drawn();
  // The flight's moment: the launch (04:05:42 UTC) and the simulated time.
  const SkyTime at = w().sky().moment();
  const double simAt = app.state().sim_time;
  const SkyTime expected = later(skyTimeOf({2021, 9, 14, 4, 5, 42, 0}), app.state().sim_time);
  EXPECT_GT(app.state().sim_time, 0);
  EXPECT_NEAR((at.jd - expected.jd + at.fraction - expected.fraction) * 86400, 0, 1e-3);
  EXPECT_TRUE(w().lblTime->text().contains(QString::fromUtf8("飛行中の時刻")));

  const OverlayLayer& map = t().picMap->layer();
  ASSERT_EQ(map.marks.size(), 3u);
  EXPECT_EQ(map.marks[0].label, "ISS (ZARYA)");
  EXPECT_EQ(map.marks[1].label, "HIMAWARI-8");
  EXPECT_GE(map.paths.size(), 3u);
  // Himawari hangs over 137.3° E: its mean longitude 90 + 180 + 40 = 310°
  // less the sidereal angle at its epoch, 172.70° (the 1982 formula, worked
  // in Python). Its marker is drawn there, in its colour.
  const Sky::Satellite& himawari = w().sky().satellites()[1];
  EXPECT_NEAR(himawari.lon, 137.3, 0.5);
  EXPECT_NEAR(himawari.lat, 0, 0.1);
  const MapPoint m = mapPosition(app.state(), himawari.lat, himawari.lon);
  EXPECT_DOUBLE_EQ(map.marks[1].at.x(), m.x);
  const QImage picture = t().picMap->composed();
  EXPECT_EQ(QColor(picture.pixel(static_cast<int>(m.x), static_cast<int>(m.y))), frmSatellites::colourOf(1));
  EXPECT_FALSE(t().pic3D->layer().paths.empty());

  // Warp moves them with the flight: one timer event at ×50 is fifty of ×1.
  double before = app.state().sim_time;
  ticks(1);
  const double event = app.state().sim_time - before;
  in().setWarp(50);
  before = app.state().sim_time;
  ticks(1);
  drawn();
  EXPECT_NEAR(app.state().sim_time - before, 50 * event, 1e-6);
  const SkyTime warped = w().sky().moment();
  EXPECT_NEAR((warped.jd - at.jd + warped.fraction - at.fraction) * 86400, app.state().sim_time - simAt, 1e-3);

  // Hidden, a satellite leaves the views and is not flown.
  w().grdSatellites->item(0, frmSatellites::ColShown)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(w().sky().satellites()[0].shown);
  ASSERT_EQ(t().picMap->layer().marks.size(), 2u);
  EXPECT_EQ(t().picMap->layer().marks[0].label, "HIMAWARI-8");
  EXPECT_TRUE(w().grdSatellites->item(0, frmSatellites::ColLatitude)->text().isEmpty());
  w().grdSatellites->item(0, frmSatellites::ColShown)->setCheckState(Qt::Checked);
  ticks(20);
  drawn();
  screenshot(t(), "satellites-trace");
  screenshot(w(), "satellites-window");

  // After the flight they stand at the clock's moment again, off the views.
  t().cmdClose->click();
  settle();
  EXPECT_TRUE(w().lblTime->text().endsWith(QString::fromUtf8("（現在）")));
}

/// A further stage fired at a fire point ("IADFN") of a low orbit, with the
/// time warp of the flight.
struct BurnCase {
  const char* name;
  int firePoint;
  int warp;
};

class SatellitesPastABurn : public Satellites, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(SatellitesPastABurn, KeepTheFlightsClockAndTheSetsFormOneTimeline) {
  const BurnCase c = GetParam();
  open(generatedOmm());
  // 300 km up at 7.8 km/s: perigee 300 km, apogee some 530 km, sets for both stages.
  p().txtAltitude->setText("300");
  p().txtVelocity->setText("7.8");
  p().txtElevation->setText("0");
  p().chkTLE->setChecked(true);
  launch();
  app.finishStageSets();  // fitted beside the windows: told once written
  countdown();
  in().setWarp(c.warp);
  // The launch at the fixed clock's 13:05:42 JST.
  const SkyTime launched = skyTimeOf({2021, 9, 14, 4, 5, 42, 0});
  const auto onTheFlightsClock = [&](const char* when) {
    drawn();
    EXPECT_NEAR(secondsBetween(later(launched, app.state().sim_time), w().sky().moment()), 0, 1e-3)
        << c.name << " " << when << " at " << app.state().sim_time << " s";
  };
  ticks(3);
  onTheFlightsClock("before the burn");
  // The class takes its time over the further stage: two hours pass on the wall.
  clock.set({2021, 9, 14, 15, 5, 42, 9 * 3600});
  t().optStage2[static_cast<size_t>(c.firePoint)]->click();
  for (int i = 0; i < 2000 && !app.hasParameter2Window(); ++i) {
    ticks(1);
    onTheFlightsClock("flying to the fire point");
  }
  ASSERT_TRUE(app.hasParameter2Window()) << c.name;
  const double burnAt = app.state().sim_time;
  frmParameter2& stage2 = app.parameter2Window();
  // A push of 50 m/s along the path: the orbit stays closed and clear of the ground.
  stage2.txtVelocityN->setText(QString::number(stage2.txtVelocityC->text().toDouble() + 0.05, 'f', 3));
  stage2.chkTLE->setChecked(true);
  stage2.cmdOK->click();
  app.finishStageSets();  // fitted beside the windows: told once written
  ASSERT_TRUE(dialogs.messages.empty()) << c.name << ": " << dialogs.messages[0].text;
  onTheFlightsClock("at the burn");
  for (int i = 0; i < 20; ++i) {
    ticks(1);
    onTheFlightsClock("after the burn");
  }

  // Both stages' sets, as a tracker reads them: the second's epoch is the
  // flight's moment of the burn.
  ElementSetFile first;
  ElementSetFile second;
  ASSERT_EQ(readElementSetFile((folder / "Q7SAT_1.omm.xml").string(), first), FileError::None);
  ASSERT_EQ(readElementSetFile((folder / "Q7SAT_2.omm.xml").string(), second), FileError::None);
  ASSERT_EQ(first.sets.size(), 1u);
  ASSERT_EQ(second.sets.size(), 1u);
  const MeanElements& s1 = first.sets[0];
  const MeanElements& s2 = second.sets[0];
  EXPECT_NEAR(secondsBetween(launched, {s1.epochJd, s1.epochJdFraction}), 0, 1e-3) << c.name;
  EXPECT_NEAR(secondsBetween(later(launched, burnAt), {s2.epochJd, s2.epochJdFraction}), 0, 1e-3) << c.name;
  // The burn changes the speed, not the place: the first stage's set flown
  // to the burn and the second's at its epoch meet there, each within the
  // fit's limit of the flight (the burn falls in the first revolution).
  Sgp4 before(s1);
  Sgp4 after(s2);
  std::array<double, 3> r1{};
  std::array<double, 3> v1{};
  std::array<double, 3> r2{};
  std::array<double, 3> v2{};
  ASSERT_EQ(before.propagate(secondsBetween({s1.epochJd, s1.epochJdFraction}, {s2.epochJd, s2.epochJdFraction}) / 60,
                             r1, v1),
            0);
  ASSERT_EQ(after.propagate(0, r2, v2), 0);
  EXPECT_LT(std::hypot(r1[0] - r2[0], r1[1] - r2[1], r1[2] - r2[2]), 2 * kFitLimitKm) << c.name;
}

INSTANTIATE_TEST_SUITE_P(FirePoints, SatellitesPastABurn,
                         ::testing::Values(BurnCase{"at once", 0, 1}, BurnCase{"at the ascending node", 1, 1},
                                           BurnCase{"at apogee", 3, 1}, BurnCase{"at the ascending node x50", 1, 50}),
                         [](const ::testing::TestParamInfo<BurnCase>& i) {
                           std::string name = i.param.name;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

TEST_F(Satellites, FilesThatGiveNoSatellitesAreRefusedWithTheReason) {
  const struct {
    const char* name;
    const char* text;  ///< nullptr: no file
    const char* said;
  } cases[] = {
      {"missing.tle", nullptr, "を読めませんでした。(53: "},
      {"empty.tle", "", "に読める軌道要素がありません。"},
      {"cut.tle", "ISS\n1 25544U 98067A   21257.00000000  .00000000  00000-0  00000-0 0  9990\n",
       "に読める軌道要素がありません。\n"},
  };
  for (const auto& c : cases) {
    const std::string path = (folder / c.name).string();
    if (c.text != nullptr) std::ofstream(path, std::ios::binary) << c.text;
    dialogs.messages.clear();
    open(path);
    ASSERT_EQ(dialogs.messages.size(), 1u) << c.name;
    EXPECT_NE(dialogs.messages[0].text.find(path + " " + c.said), std::string::npos) << dialogs.messages[0].text;
    EXPECT_TRUE(in().satellitesWindow() == nullptr || !w().isVisible()) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(configFolder + "/q7sat/q7sat.conf")) << "nothing remembered";
}

TEST_F(Satellites, ThePassesOfTheFileOfLastTimeAreSoughtOnceItIsRead) {
  // 表示 → 見える時刻… with no satellite shown opens the file of last time,
  // read beside the windows: the search waits for it rather than finding
  // nothing to search.
  const std::string path = generatedOmm();
  ASSERT_EQ(storeSetting("satellite_file", path), FileError::None);
  in().actPasses->trigger();
  readDone();
  frmPasses* passes = in().passesWindow();
  ASSERT_NE(passes, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return passes->searching() || passes->lstNotes->count() > 0 || !dialogs.messages.empty(); }));
  passes->finishSearch();
  for (const auto& m : dialogs.messages) ADD_FAILURE() << m.text;
  EXPECT_EQ(passes->prgSearch->maximum(), 3) << "the three satellites read";
  EXPECT_EQ(passes->prgSearch->value(), 3);
}

TEST_F(Satellites, TheLastFileIsOpenedWithoutAskingUntilTheListIsEmptied) {
  // As a run before left it.
  const std::string path = generatedOmm();
  ASSERT_EQ(storeSetting("satellite_file", path), FileError::None);
  in().actSatellites->trigger();
  readDone();
  EXPECT_TRUE(dialogs.opens.empty()) << "not asked";
  ASSERT_NE(in().satellitesWindow(), nullptr);
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(w().file(), path);
  EXPECT_EQ(w().grdSatellites->rowCount(), 3);
  // Its open button asks, starting in the file's folder.
  w().cmdOpen->click();
  ASSERT_EQ(dialogs.opens.size(), 1u);
  EXPECT_EQ(dialogs.opens[0].text, folder.string());
  // Emptied (after a question), the list forgets its file: the next time asks.
  w().cmdClear->click();
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(w().grdSatellites->rowCount(), 0);
  w().close();
  in().actSatellites->trigger();
  EXPECT_EQ(dialogs.opens.size(), 2u);
  EXPECT_FALSE(w().isVisible()) << "nothing chosen, nothing shown";
}

TEST_F(Satellites, AWrongCheckDigitIsReadWithANote) {
  // The ISS set of the published SGP4 examples, its first line's check
  // digit 7 typed as 8: the set flies, and the list says which line to
  // look at.
  const std::string path = (folder / "typo.tle").string();
  std::ofstream(path, std::ios::binary)
      << "ISS (ZARYA)\n1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2928\n"
         "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n";
  open(path);
  ASSERT_EQ(w().sky().size(), 1U);
  ASSERT_EQ(w().lstFaults->count(), 1);
  EXPECT_FALSE(w().lstFaults->isHidden());
  EXPECT_EQ(w().lstFaults->item(0)->text().toStdString(),
            "2 行目: 「1 」の行のチェックディジットが合いません（8、計算では 7）。"
            "打ち間違いがないか確かめてください（そのまま読み込みました）。");
  EXPECT_EQ(w().lblFaults->text().toStdString(), "読めなかった項目: なし、注意: 1 件（読み込みました）");
  EXPECT_EQ(w().sky().satellites()[0].error, kSgp4Ok);
}

TEST_F(Satellites, ABigCatalogueOpensHiddenAndIsCutAtTheListsLimit) {
  // 10 005 copies of one set under different numbers: more than the list
  // takes, far more than are shown at first.
  const std::string path = bigCatalogue();
  open(path);
  ASSERT_EQ(w().sky().size(), frmSatellites::kMaxListed);
  ASSERT_EQ(w().lstFaults->count(), 1);
  EXPECT_EQ(w().lstFaults->item(0)->text().toStdString(),
            std::to_string(frmSatellites::kMaxListed + 2) + " 行目: " + std::to_string(frmSatellites::kMaxListed + 1) +
                " 機目から先は読み込みません（一覧は " + std::to_string(frmSatellites::kMaxListed) + " 機までです）。");
  for (const Sky::Satellite& s : w().sky().satellites()) ASSERT_FALSE(s.shown);
  EXPECT_TRUE(w().lblFile->text().contains(QString::fromUtf8("はじめはすべて隠しています")));
  // Ticked one by one, they are drawn.
  w().grdSatellites->item(7, frmSatellites::ColShown)->setCheckState(Qt::Checked);
  launch();
  drawn();
  ASSERT_EQ(t().picMap->layer().marks.size(), 1u);
  EXPECT_EQ(t().picMap->layer().marks[0].label, "SAT 8");
}

TEST_F(Satellites, AFileIsReadBesideTheWindowWhichStaysInUseAndMayStopIt) {
  const std::string small = generatedOmm();
  open(small);
  ASSERT_EQ(w().sky().size(), 3U);
  // The open returns before a byte is read: the list keeps its satellites,
  // shows the read's progress, and events are handled meanwhile.
  const std::string big = bigCatalogue();
  w().openFile(big);
  ASSERT_TRUE(w().reading());
  EXPECT_EQ(w().sky().size(), 3U);
  EXPECT_TRUE(w().barRead->isVisibleTo(&w()));
  EXPECT_TRUE(w().cmdStop->isVisibleTo(&w()));
  EXPECT_FALSE(w().cmdOpen->isEnabled());
  EXPECT_FALSE(w().cmdClear->isEnabled());
  QCoreApplication::processEvents();
  // Stopped, it changes nothing: the satellites and the file of last time stay.
  w().cmdStop->click();
  EXPECT_FALSE(w().reading());
  EXPECT_EQ(w().sky().size(), 3U);
  EXPECT_EQ(w().file(), small);
  EXPECT_EQ(w().grdSatellites->rowCount(), 3);
  EXPECT_FALSE(w().barRead->isVisibleTo(&w()));
  EXPECT_TRUE(w().cmdOpen->isEnabled());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(setting("satellite_file"), small);
  // Read to its end, it takes the list's place and is remembered.
  w().openFile(big);
  readDone();
  EXPECT_EQ(w().sky().size(), frmSatellites::kMaxListed);
  EXPECT_EQ(w().file(), big);
  EXPECT_EQ(setting("satellite_file"), big);
  EXPECT_FALSE(w().cmdStop->isVisibleTo(&w()));
}

TEST_F(Satellites, AFileOverTheLimitIsRefusedForItsSize) {
  const std::string path = (folder / "huge.tle").string();
  std::filesystem::resize_file((std::ofstream(path), path), kMaxElementSetBytes + 1);
  open(path);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, path + " は大きすぎます。軌道要素ファイルは 64 MB までです。");
}

/// A screen less its 30-px taskbar, and the font the class has.
struct SatellitesScreen {
  QRect free;
  const char* family;
};

class SatellitesOnAScreen : public Satellites, public ::testing::WithParamInterface<SatellitesScreen> {
 protected:
  void SetUp() override {
    Satellites::SetUp();
    appFont = QApplication::font();
    QFont font(GetParam().family);
    font.setPointSizeF(9);
    QApplication::setFont(font);
  }
  void TearDown() override {
    QApplication::setFont(appFont);
    Satellites::TearDown();
  }
  QFont appFont;
};

// The window is placed as it opens and its file is read after: the notes on
// the unreadable entries then grow it. It takes its new room by the same
// rules, off the first-stage window's menu bar and the trace window's map
// and 3D view; where the screen has room it shows every column, in either
// font, and where it narrows, its first columns whole.
TEST_P(SatellitesOnAScreen, AFileWithUnreadableEntriesLeavesTheWindowWhereItsPlacedAndItsFirstColumnsInSight) {
  const QRect free = GetParam().free;
  const std::string at = std::to_string(free.width()) + " × " + std::to_string(free.height()) + " " +
                         GetParam().family + ": ";
  app.freeArea = free;
  launch();
  countdown();
  open(generatedOmm());
  ASSERT_TRUE(w().isVisible()) << at;
  ASSERT_FALSE(w().lstFaults->isHidden()) << at;
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  // It stands where the rules place it now, with all it shows: placed
  // again, it stays.
  const QRect r = w().frameGeometry();
  EXPECT_GE(w().height(), w().minimumSizeHint().height()) << at;
  in().satellitesOutgrown();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(w().frameGeometry(), r) << at;
  EXPECT_TRUE(free.contains(r)) << at;
  const QWidget* bar = p().menuBar();
  EXPECT_FALSE(r.intersects(QRect(bar->mapToGlobal(QPoint()), bar->size()))) << at << "the first-stage menu bar";
  // The trace window's views, its design area scrolled to its buttons
  // where the screen is lower than the window.
  const QRect client = t().geometry();
  const std::vector<ScreenRect> views = traceViews({client.x(), client.y(), 625, kTraceDesignHeight},
                                                   std::max(0, kTraceDesignHeight - client.height()));
  for (size_t i : {0U, 1U}) {
    const ScreenRect v = views[i];
    EXPECT_FALSE(r.intersects(QRect(v.x, v.y, v.w, v.h)))
        << at << "(" << r.x() << ", " << r.y() << ", " << r.width() << " × " << r.height() << ") covers "
        << (i == 0 ? "the map" : "the 3D view") << " at (" << v.x << ", " << v.y << ", " << v.w << " × " << v.h << ")"
        << "; least " << w().minimumWidth() << " × " << w().minimumHeight();
  }
  QTableWidget& g = *w().grdSatellites;
  const QAbstractItemView& view = g;
  const int viewport = g.viewport()->width();
  if (w().width() >= w().property("q7designSize").toSize().width()) {
    // Every column in sight, the last (状態) at its measured width.
    EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0) << at;
    EXPECT_GE(g.columnWidth(frmSatellites::ColState), view.sizeHintForColumn(frmSatellites::ColState)) << at;
  } else {
    for (int c : {static_cast<int>(frmSatellites::ColShown), static_cast<int>(frmSatellites::ColName)}) {
      EXPECT_LE(g.columnViewportPosition(c) + g.columnWidth(c), viewport) << at << "column " << c;
    }
  }
}

// 1920 × 1080 with ui_scale 1.5 is 1364 × 746 logical pixels (the trace
// window capped to fit).
INSTANTIATE_TEST_SUITE_P(
    Screens, SatellitesOnAScreen,
    ::testing::Values(SatellitesScreen{QRect(0, 0, 1024, 738), "IPAPGothic"},
                      SatellitesScreen{QRect(0, 0, 1024, 738), "Noto Sans CJK JP"},
                      SatellitesScreen{QRect(0, 0, 1280, 690), "IPAPGothic"},
                      SatellitesScreen{QRect(0, 0, 1366, 738), "Noto Sans CJK JP"},
                      SatellitesScreen{QRect(0, 0, 1920, 1050), "IPAPGothic"},
                      SatellitesScreen{QRect(0, 0, 1920, 1050), "Noto Sans CJK JP"},
                      SatellitesScreen{QRect(0, 0, 1364, 746), "Noto Sans CJK JP"}),
    [](const ::testing::TestParamInfo<SatellitesScreen>& info) {
      std::string name = std::to_string(info.param.free.width()) + "x" + std::to_string(info.param.free.height()) +
                         "_" + info.param.family;
      std::erase(name, ' ');
      return name;
    });

TEST_F(Satellites, AMinimisedWindowComesBackFromItsMenu) {
  // A classroom computer may have no taskbar: the menu that opened a window
  // brings it back when it was minimised, as the trace window's buttons do.
  instruments->lessonsFolder = std::string(Q7_DATA_DIR) + "/lessons";
  open(generatedOmm());
  launch();
  countdown();
  struct Case {
    const char* name;
    QAction* action;
    std::function<QWidget*()> window;
  };
  const Case cases[] = {
      {"satellites", in().actSatellites, [this]() -> QWidget* { return in().satellitesWindow(); }},
      {"passes", in().actPasses, [this]() -> QWidget* { return in().passesWindow(); }},
      {"graph", in().actGraph, [this]() -> QWidget* { return in().graphWindow(); }},
      {"lessons", in().actLessons, [this]() -> QWidget* { return in().lessonWindow(); }},
  };
  for (const Case& c : cases) {
    c.action->trigger();
    QWidget* window = c.window();
    ASSERT_NE(window, nullptr) << c.name;
    ASSERT_TRUE(window->isVisible()) << c.name;
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized()) << c.name;
    c.action->trigger();
    EXPECT_FALSE(c.window()->isMinimized()) << c.name;
    EXPECT_TRUE(c.window()->isVisible()) << c.name;
  }
  // The passes window's search ends before the fixture closes the flight.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !in().passesWindow()->searching(); }, 60000));
}

}  // namespace
}  // namespace q7
