// The passes window and the observer window, driven offscreen with a small
// host: what the list shows is what the core finds, the chart draws the
// selected pass where its directions say, and the PDF is written safely.
#include "sky/frmPasses.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "sky/frmObserver.h"
#include "sky/flightpasses.h"
#include "support/FlightRig.h"
#include "support/RecordingDialogs.h"

namespace q7 {
namespace {

class Host : public PassesHost {
 public:
  Dialogs& dialogs() override { return d; }
  std::vector<MeanElements> shownSets() override { return sets; }
  SkyTime passesNow() const override { return now; }
  bool chooseObserver() override { return false; }
  bool ownFlight(SimState& s, SkyTime& moment) override {
    if (flight == nullptr) return false;
    s = flight->s;
    moment = flight->flight.moment();
    return true;
  }
  OwnStageSet ownStandardSet() override { return own; }
  test::RecordingDialogs d;
  std::vector<MeanElements> sets;
  test::FlightRig* flight = nullptr;  ///< the student's flight, none when null
  OwnStageSet own;
  SkyTime now{2461389.5, 0};  // 2026-12-15 00:00 UTC
};

MeanElements issLike() {
  MeanElements m;
  m.name = "ISS-LIKE";
  m.catalogNumber = 90001;
  m.epochJd = 2461388.5;
  m.epochJdFraction = 0.5;
  m.meanMotion = 15.5;
  m.eccentricity = 0.0005;
  m.inclination = 51.64;
  m.raan = 30;
  m.argPerigee = 30;
  m.meanAnomaly = 300;
  return m;
}

class PassesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    config = std::filesystem::temp_directory_path() / ("q7_passes_" + std::to_string(::getpid()));
    std::filesystem::remove_all(config);
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    for (const char* k : {"Q7SAT_OBSERVER_LAT", "Q7SAT_OBSERVER_LON", "Q7SAT_OBSERVER_HEIGHT"}) ::unsetenv(k);
  }
  void TearDown() override { std::filesystem::remove_all(config); }
  std::filesystem::path config;
};

TEST_F(PassesWindow, TheListIsWhatTheCoreFindsInJapanTime) {
  Host host;
  host.sets = {issLike()};
  ASSERT_EQ(storeObserver({35.69, 139.69, 0.04}), "");
  frmPasses w(host);
  w.spnDays->setValue(3);
  w.find();
  w.finishSearch();
  const PassList core = findPasses(passTargetOf(issLike()), Observer{35.69, 139.69, 0.04}, host.now, 3, 10);
  ASSERT_FALSE(core.passes.empty());
  ASSERT_EQ(w.grdPasses->rowCount(), static_cast<int>(core.passes.size()));
  const Pass& first = core.passes.front();
  // "12-15 hh:mm" of the rise in JST, the direction word and its degrees.
  EXPECT_EQ(w.grdPasses->item(0, frmPasses::ColRise)->text().toStdString(), jstText(first.rise.t).substr(5, 11));
  EXPECT_EQ(w.grdPasses->item(0, frmPasses::ColRiseDir)->text().toStdString(), compassWord(first.rise.azimuth));
  EXPECT_NE(w.grdPasses->item(0, frmPasses::ColRiseDir)->toolTip().toStdString().find(
                formatNumber(first.rise.azimuth, "0.0") + "°"),
            std::string::npos);
  EXPECT_EQ(w.grdPasses->item(0, frmPasses::ColTopElevation)->text().toStdString(),
            formatNumber(first.highest.elevation, "0") + "°");

  int seen = 0;
  for (const Pass& p : core.passes) seen += p.visible ? 1 : 0;
  ASSERT_GT(seen, 0);
  w.chkVisibleOnly->setChecked(true);
  EXPECT_EQ(w.grdPasses->rowCount(), seen);
  for (int r = 0; r < w.grdPasses->rowCount(); ++r) {
    EXPECT_EQ(w.grdPasses->item(r, frmPasses::ColSeen)->text().toStdString().rfind("見える", 0), 0u);
  }
}

TEST_F(PassesWindow, TheChartDrawsTheSelectedPassWhereItsDirectionsSay) {
  Host host;
  host.sets = {issLike()};
  ASSERT_EQ(storeObserver({35.69, 139.69, 0.04}), "");
  frmPasses w(host);
  w.find();
  w.finishSearch();
  ASSERT_GT(w.grdPasses->rowCount(), 0);
  w.grdPasses->selectRow(0);
  const PassList core = findPasses(passTargetOf(issLike()), Observer{35.69, 139.69, 0.04}, host.now, 1, 10);
  const Pass& p = core.passes.front();
  const int size = 400;
  const QImage chart = w.chartImage(size);
  // The chart's layout: a margin of 9 % of the side, the horizon inside it.
  const double radius = size / 2.0 - size * 0.09;
  for (const PassPoint* point : {&p.rise, &p.highest, &p.set}) {
    const ChartPoint c = chartPoint(point->azimuth, point->elevation, size / 2.0, size / 2.0, radius);
    const QColor ink = chart.pixelColor(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)));
    EXPECT_LT(ink.lightness(), 60) << point->azimuth << " " << point->elevation;
  }
  // The point opposite the rise across the zenith is not on the path.
  const ChartPoint away = chartPoint(p.rise.azimuth + 180, p.rise.elevation, size / 2.0, size / 2.0, radius);
  EXPECT_GT(chart.pixelColor(static_cast<int>(away.x), static_cast<int>(away.y)).lightness(), 200);
}

TEST_F(PassesWindow, ThePdfIsWrittenWholeOrNamedAsNotWritten) {
  Host host;
  host.sets = {issLike()};
  frmPasses w(host);
  w.find();
  w.finishSearch();
  const std::string path = (config / "passes.pdf").string();
  EXPECT_EQ(w.savePdf(path), "");
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
  const std::string failed = w.savePdf((config / "no such folder" / "passes.pdf").string());
  EXPECT_NE(failed.find("保存できませんでした"), std::string::npos) << failed;
}

TEST_F(PassesWindow, EnterSearchesEscapeClosesAndTheListKeepsItsRows) {
  Host host;
  host.sets = {issLike()};
  frmPasses w(host);
  w.show();
  const auto press = [](QWidget* at, Qt::Key key) {
    at->setFocus();
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(at, &e);
  };
  // Days typed, then Enter in the box: the search runs over the new span.
  w.spnDays->setValue(2);
  press(w.spnDays, Qt::Key_Return);
  ASSERT_TRUE(w.searching());
  w.finishSearch();
  const int rows = w.grdPasses->rowCount();
  ASSERT_GT(rows, 1);
  // Enter in the list leaves the chosen row where it is.
  w.grdPasses->selectRow(1);
  press(w.grdPasses, Qt::Key_Enter);
  EXPECT_FALSE(w.searching());
  EXPECT_EQ(w.grdPasses->currentRow(), 1);
  // Enter on a focused button presses that button, not 調べる.
  press(w.cmdClose, Qt::Key_Return);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.searching());
  w.show();
  press(w.chkVisibleOnly, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(PassesWindow, NothingToSearchSaysWhereSatellitesComeFrom) {
  Host host;
  frmPasses w(host);
  w.find();
  EXPECT_FALSE(w.searching());
  ASSERT_EQ(host.d.messages.size(), 1u);
  EXPECT_NE(host.d.messages[0].text.find("実在の衛星"), std::string::npos);
}

TEST_F(PassesWindow, AGeostationarySatelliteIsNamedAsNeverSetting) {
  Host host;
  MeanElements geo = issLike();
  geo.name = "GEO";
  geo.meanMotion = 1.0027;
  geo.inclination = 0.05;
  geo.eccentricity = 0.0002;
  // Over 140° E: the sidereal angle at the epoch plus the longitude.
  geo.raan = 0;
  geo.argPerigee = 0;
  geo.meanAnomaly = std::fmod(gmst1982(geo.epochJd + geo.epochJdFraction) * 180 / 3.14159265358979 + 140, 360);
  host.sets = {geo};
  ASSERT_EQ(storeObserver({35.69, 139.69, 0.04}), "");
  frmPasses w(host);
  w.find();
  w.finishSearch();
  EXPECT_EQ(w.grdPasses->rowCount(), 0);
  ASSERT_GE(w.lstNotes->count(), 1);
  EXPECT_NE(w.lstNotes->item(0)->text().toStdString().find("出たり沈んだりしません"), std::string::npos);
}

TEST_F(PassesWindow, TheStudentsSatelliteIsOfferedWhileItFliesAndListedFromTheFlightsMoment) {
  Host host;
  host.sets = {issLike()};
  ASSERT_EQ(storeObserver({35.69, 139.69, 0.04}), "");
  frmPasses w(host);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.cboSatellite->count(), 1);
  // A launch from Tanegashima to the east, flown a while.
  test::FlightRig rig;
  ASSERT_FALSE(rig.launch(30.4, 130.97, 400, 7.67, 0, 0).collided);
  for (int k = 0; k < 50; ++k) ASSERT_TRUE(rig.tick());
  host.flight = &rig;
  w.syncSubjects();
  ASSERT_EQ(w.cboSatellite->count(), 3);
  // The choices came while the window showed: each reads whole in the box.
  QCoreApplication::processEvents();
  for (int i = 0; i < w.cboSatellite->count(); ++i) {
    const int text = w.cboSatellite->fontMetrics().horizontalAdvance(w.cboSatellite->itemText(i));
    EXPECT_GE(w.cboSatellite->width(), text + 16) << w.cboSatellite->itemText(i).toStdString();
  }

  // As the program flies it: the core's passes of the flown path.
  w.cboSatellite->setCurrentIndex(w.cboSatellite->findData(frmPasses::OwnFlight));
  w.spnDays->setValue(2);
  w.find();
  w.finishSearch();
  const auto path = std::make_shared<const FlownPath>(flyAhead(rig.s, rig.flight.moment(), 2));
  const PassList flown = findPasses(passTargetOf(path), Observer{35.69, 139.69, 0.04}, path->from, 2, 10);
  ASSERT_FALSE(flown.passes.empty());
  ASSERT_EQ(w.grdPasses->rowCount(), static_cast<int>(flown.passes.size()));
  EXPECT_EQ(w.grdPasses->item(0, frmPasses::ColName)->text().toStdString(), "自分の衛星");
  EXPECT_EQ(w.grdPasses->item(0, frmPasses::ColRise)->text().toStdString(),
            jstText(flown.passes.front().rise.t).substr(5, 11));

  // By its standard set: none written yet is said; a set is searched from the flight's moment.
  w.cboSatellite->setCurrentIndex(w.cboSatellite->findData(frmPasses::OwnStandardSet));
  w.find();
  EXPECT_FALSE(w.searching());
  ASSERT_EQ(host.d.messages.size(), 1u);
  EXPECT_NE(host.d.messages[0].text.find("標準の軌道要素がありません"), std::string::npos);
  MeanElements own = issLike();
  own.name = "MY SAT";
  host.own.set = own;
  w.find();
  w.finishSearch();
  const PassList bySet = findPasses(passTargetOf(own), Observer{35.69, 139.69, 0.04}, rig.flight.moment(), 2, 10);
  ASSERT_EQ(w.grdPasses->rowCount(), static_cast<int>(bySet.passes.size()));
  EXPECT_EQ(w.grdPasses->item(0, frmPasses::ColName)->text().toStdString(), "MY SAT");

  // The flight ends: only the shown satellites are offered.
  host.flight = nullptr;
  w.syncSubjects();
  EXPECT_EQ(w.cboSatellite->count(), 1);
}

TEST_F(PassesWindow, TheStudentsStandardSetIsWaitedForWhileItIsFitted) {
  Host host;
  ASSERT_EQ(storeObserver({35.69, 139.69, 0.04}), "");
  test::FlightRig rig;
  ASSERT_FALSE(rig.launch(30.4, 130.97, 400, 7.67, 0, 0).collided);
  host.flight = &rig;
  frmPasses w(host);
  w.cboSatellite->setCurrentIndex(w.cboSatellite->findData(frmPasses::OwnStandardSet));
  // Still being fitted: no "none written", the search waits for it.
  host.own.pending = true;
  w.find();
  EXPECT_TRUE(w.searching());
  EXPECT_TRUE(host.d.messages.empty());
  EXPECT_TRUE(w.cmdStop->isEnabled());
  EXPECT_FALSE(w.cmdFind->isEnabled());
  ASSERT_EQ(w.lstNotes->count(), 1);
  EXPECT_EQ(w.lstNotes->item(0)->text().toStdString(),
            "自分の衛星の標準の軌道要素を計算しています。書き出しが終わると調べます。");
  w.tmrSearch_Timer();  // not yet
  EXPECT_TRUE(w.searching());
  EXPECT_EQ(w.grdPasses->rowCount(), 0);
  // Written: the next timer event starts the search with it.
  MeanElements own = issLike();
  own.name = "MY SAT";
  host.own = {own, false};
  w.tmrSearch_Timer();
  w.finishSearch();
  EXPECT_FALSE(w.searching());
  EXPECT_TRUE(host.d.messages.empty());
  const PassList bySet = findPasses(passTargetOf(own), Observer{35.69, 139.69, 0.04}, rig.flight.moment(), 1, 10);
  ASSERT_FALSE(bySet.passes.empty());
  EXPECT_EQ(w.grdPasses->rowCount(), static_cast<int>(bySet.passes.size()));
  // The student may stop waiting; refused after all, the set is said to be missing.
  host.own = {std::nullopt, true};
  w.find();
  w.cmdStop->click();
  EXPECT_FALSE(w.searching());
  EXPECT_TRUE(w.cmdFind->isEnabled());
  EXPECT_EQ(w.lstNotes->item(w.lstNotes->count() - 1)->text().toStdString(), "中止しました。");
  w.find();
  host.own.pending = false;
  w.tmrSearch_Timer();
  EXPECT_FALSE(w.searching());
  ASSERT_EQ(host.d.messages.size(), 1u);
  EXPECT_NE(host.d.messages[0].text.find("標準の軌道要素がありません"), std::string::npos);
}

TEST_F(PassesWindow, TheObserverWindowTakesAPlaceOrTypedDegreesAndRefusesBadOnes) {
  test::RecordingDialogs d;
  frmObserver o(d);
  // Nothing stored: Tokyo, 35.69° = 35° 41′ 24″ and 139.69° = 139° 41′ 24″,
  // whole seconds without a point after them; a part of a second kept.
  const auto boxes = [](const std::array<QLineEdit*, 3>& b) {
    return (b[0]->text() + " " + b[1]->text() + " " + b[2]->text()).toStdString();
  };
  EXPECT_EQ(boxes(o.txtLatitude), "35 41 24");
  EXPECT_EQ(boxes(o.txtLongitude), "139 41 24");
  o.show(Observer{-33.8688, 151.2093, 0});
  EXPECT_EQ(boxes(o.txtLatitude), "-33 52 7.68");
  EXPECT_EQ(boxes(o.txtLongitude), "151 12 33.48");
  // A place of the list fills the boxes; OK stores it.
  o.cboPlace->setCurrentIndex(1);
  emit o.cboPlace->activated(1);
  Observer got;
  std::string why;
  ASSERT_TRUE(o.read(got, why)) << why;
  EXPECT_NEAR(got.lat, observerPlaces()[0].at.lat, 1e-6);
  EXPECT_NEAR(got.lon, observerPlaces()[0].at.lon, 1e-6);
  o.cmdOK->click();
  EXPECT_NEAR(storedObserver().lat, observerPlaces()[0].at.lat, 1e-6);

  struct Case {
    const char* lat[3];
    const char* lon[3];
    const char* height;
    bool ok;
    double latDeg, lonDeg;
  } cases[] = {
      {{"35", "41", "24"}, {"139", "41", "24"}, "0.04", true, 35.69, 139.69},
      {{"-33", "52", "0"}, {"151", "12", "0"}, "0", true, -(33 + 52 / 60.0), 151.2},
      {{"-0", "30", "0"}, {"0", "0", "0"}, "", true, -0.5, 0},
      {{"35", "75", "0"}, {"139", "0", "0"}, "0", false, 0, 0},
      {{"95", "0", "0"}, {"139", "0", "0"}, "0", false, 0, 0},
      {{"35", "0", "0"}, {"139", "0", "0"}, "12", false, 0, 0},
      {{"35,5", "0", "0"}, {"139", "0", "0"}, "0", false, 0, 0},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) {
      o.txtLatitude[static_cast<size_t>(i)]->setText(QString::fromUtf8(c.lat[i]));
      o.txtLongitude[static_cast<size_t>(i)]->setText(QString::fromUtf8(c.lon[i]));
    }
    o.txtHeight->setText(QString::fromUtf8(c.height));
    ASSERT_EQ(o.read(got, why), c.ok) << c.lat[0] << " " << c.lat[1] << " " << why;
    if (c.ok) {
      EXPECT_NEAR(got.lat, c.latDeg, 1e-9);
      EXPECT_NEAR(got.lon, c.lonDeg, 1e-9);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
  // A refused entry is said and nothing is stored.
  const size_t before = d.messages.size();
  o.cmdOK->click();
  EXPECT_EQ(d.messages.size(), before + 1);
  EXPECT_NEAR(storedObserver().lat, observerPlaces()[0].at.lat, 1e-6);
}

}  // namespace
}  // namespace q7
