#include "input/frmParameter2.h"

#include <QTest>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/NumberText.h"
#include "support/AppFixture.h"

namespace q7 {
namespace {

class FurtherStage : public test::AppFixture {
 protected:
  /// Default launch, armed at once, one tick: the further-stage window opens.
  void reachFirePoint(int index = 0, int maxTicks = 1) {
    if (!t().isVisible()) {
      launch();
      countdown();
    }
    t().optStage2[index]->click();
    for (int i = 0; i < maxTicks && !app.hasParameter2Window(); ++i) t().tmrTrace_Timer();
    ASSERT_TRUE(app.hasParameter2Window());
  }
  frmParameter2& w() { return app.parameter2Window(); }
  std::string read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(FurtherStage, WindowAsDesigned) {
  reachFirePoint();
  EXPECT_EQ(w().windowTitle(), "Q7 SAT (parameter2)");
  EXPECT_EQ(w().size(), QSize(241, 345));
  EXPECT_EQ(w().fraNew->geometry(), QRect(16, 120, 209, 169));
  EXPECT_EQ(w().chkBQ->geometry(), QRect(16, 120, 177, 12));
  EXPECT_EQ(w().cmdOK->geometry(), QRect(136, 304, 73, 25));
  EXPECT_TRUE(w().cmdOK->isDefault());
  EXPECT_FALSE(w().txtVelocityC->isEnabled());
  EXPECT_FALSE(w().txtAzimuthC->isEnabled());
  EXPECT_FALSE(w().txtElevationC->isEnabled());
  EXPECT_EQ(w().txtVelocityN->toolTip(), "0km/sを除く正値");
  EXPECT_EQ(w().chkTLE->toolTip(), "軌道要素ﾃﾞｰﾀのﾌｧｲﾙ保存");
  for (QWidget* c : w().findChildren<QWidget*>()) {
    const QRect inWindow(c->mapTo(&w(), QPoint(0, 0)), c->size());
    EXPECT_TRUE(w().rect().contains(inWindow)) << c->objectName().toStdString();
  }
  screenshot(w(), "frmParameter2");
}

TEST_F(FurtherStage, OkWithTheSpeedStillZeroIsRefused) {
  reachFirePoint();
  w().cmdOK->click();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "速度(第二段)が不正です。");
  EXPECT_TRUE(app.hasParameter2Window());
  EXPECT_FALSE(t().tmrTrace->isActive());
}

TEST_F(FurtherStage, CheckBoxesExcludeEachOther) {
  reachFirePoint();
  w().chkCircle->click();
  EXPECT_FALSE(w().txtVelocityN->isEnabled());
  EXPECT_FALSE(w().txtElevationN->isEnabled());
  EXPECT_FALSE(w().chkBQ->isEnabled());
  w().chkCircle->click();
  EXPECT_TRUE(w().txtVelocityN->isEnabled());
  EXPECT_TRUE(w().chkBQ->isEnabled());

  dialogs.answers = {""};  // Cancel
  w().chkBQ->click();
  EXPECT_FALSE(w().chkBQ->isChecked());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(w().chkCircle->isEnabled());

  dialogs.answers = {formatNumber(std::floor(app.state().sat_radius), "0")};  // not above
  w().chkBQ->click();
  EXPECT_FALSE(w().chkBQ->isChecked());
  EXPECT_EQ(dialogs.messages.size(), 1U);

  dialogs.answers = {"42164"};
  w().chkBQ->click();
  EXPECT_TRUE(w().chkBQ->isChecked());
  EXPECT_FALSE(w().chkCircle->isEnabled());
  EXPECT_FALSE(w().txtVelocityN->isEnabled());
  EXPECT_EQ(dialogs.inputs.back().prompt, "目標遠点距離(km)の入力");
}

TEST_F(FurtherStage, CircularOrbitFliesOnAndIsSaved) {
  reachFirePoint();
  const double r = app.state().sat_radius;
  const double time = app.state().sim_time;
  w().chkCircle->click();
  w().chkTLE->setChecked(true);
  w().cmdOK->click();
  // A circle just above the ground after one tick: the teaching file is
  // written, the standard set is refused with its reason.
  app.finishStageSets();  // fitted beside the windows: told once written
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_NE(dialogs.messages[0].text.find("Q7SAT_2.tle と Q7SAT_2.omm.xml は保存しません。"), std::string::npos)
      << dialogs.messages[0].text;
  EXPECT_FALSE(app.hasParameter2Window());
  EXPECT_TRUE(t().tmrTrace->isActive());
  EXPECT_TRUE(t().cmdStop->isEnabled());
  EXPECT_EQ(app.state().stage_state, 2);
  EXPECT_EQ(app.state().fire_point, "");
  EXPECT_EQ(app.state().sim_time, time);  // the clock runs on
  EXPECT_EQ(t().txtE->text(), "0.00000");
  EXPECT_EQ(t().txtQ->text().toStdString(), formatNumber(r, "#####0.0"));
  for (QRadioButton* o : t().optStage2) EXPECT_FALSE(o->isChecked());
  const std::string tle = read("TLE_Q7_2.txt");
  EXPECT_EQ(tle.substr(0, 11), "Q7 SAT #2\r\n");
  EXPECT_EQ(std::count(tle.begin(), tle.end(), '\n'), 3);
  EXPECT_NE(tle.find("\r\n2 99992 "), std::string::npos);
  EXPECT_TRUE(read("Q7SAT_2.tle").empty());
  // The flight goes on around the new orbit.
  ticks(50);
  EXPECT_NEAR(app.state().sat_radius, r, 5);
}

TEST_F(FurtherStage, FirstStageElementSet) {
  p().chkTLE->setChecked(true);
  launch();
  app.finishStageSets();  // fitted beside the windows: told once written
  const std::string tle = read("TLE_Q7_1.txt");
  EXPECT_EQ(tle,
            "Q7 SAT #1\r\n"
            "1 99991U 99999A   21257.17013889  .00000000 000000-0 000000-4 0 9999?\r\n"
            "2 99991 044.2060 090.9547 7080128 055.3498 000.0000 02.6891916600000?\r\n");
  // The default launch has its perigee at the ground, where SGP4 has the
  // satellite decay: no standard set, and the reason.
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text,
            "SGP4 では最初の1周のうちに衛星が地球に落下したことになり（エラーコード 6、近地点が地表に近すぎます）、"
            "標準形式の軌道要素でこの飛行を表せません。Q7SAT_1.tle と Q7SAT_1.omm.xml は保存しません。");
  EXPECT_TRUE(read("Q7SAT_1.tle").empty());
  EXPECT_TRUE(read("Q7SAT_1.omm.xml").empty());
}

TEST_F(FurtherStage, FirstStageStandardSetInLowOrbit) {
  // From 300 km up at 7.75 km/s: beside the teaching file the standard set,
  // epoch to the second and fitted through SGP4 (its figures are checked in
  // the core tests and by python3-sgp4).
  p().txtAltitude->setText("300");
  p().txtVelocity->setText("7.75");
  p().txtElevation->setText("0");
  p().chkTLE->setChecked(true);
  launch();
  app.finishStageSets();  // fitted beside the windows: told once written
  EXPECT_TRUE(dialogs.messages.empty());
  const std::string standard = read("Q7SAT_1.tle");
  EXPECT_EQ(standard.substr(0, 11), "Q7 SAT #1\r\n");
  EXPECT_NE(standard.find("1 99991U 21999A   21257.17062500 "), std::string::npos) << standard;
  EXPECT_NE(read("Q7SAT_1.omm.xml").find("<EPOCH>2021-09-14T04:05:42.000000</EPOCH>"), std::string::npos);
}

TEST_F(FurtherStage, StandardSetNamedForThePresetAndNumberedFromTheSettings) {
  ::setenv("Q7SAT_SATELLITE_NUMBER", "90007", 1);
  ::setenv("Q7SAT_SATELLITE_NAME", "SATO", 1);
  // As a pick from the list: the box takes the item, then reports it.
  p().cmbOrbit->setCurrentIndex(1);
  p().cmbOrbit_Click(1);  // 種子島から低軌道(高度300km)
  p().chkTLE->setChecked(true);
  launch();
  ::unsetenv("Q7SAT_SATELLITE_NUMBER");
  ::unsetenv("Q7SAT_SATELLITE_NAME");
  app.finishStageSets();  // fitted beside the windows: told once written
  EXPECT_TRUE(dialogs.messages.empty());
  // "SATO " is 5 characters, leaving 19 for the preset name's 17: all of it,
  // in the OMM. The TLE's name line keeps the ASCII start trackers can read.
  const std::string standard = read("Q7SAT_1.tle");
  EXPECT_EQ(standard.substr(0, standard.find('\r')), "SATO");
  EXPECT_NE(standard.find("\r\n1 90007U "), std::string::npos) << standard;
  const std::string omm = read("Q7SAT_1.omm.xml");
  EXPECT_NE(omm.find("<OBJECT_NAME>SATO 種子島から低軌道(高度300km)</OBJECT_NAME>"), std::string::npos) << omm;
  EXPECT_NE(omm.find("<NORAD_CAT_ID>90007</NORAD_CAT_ID>"), std::string::npos);
}

TEST_F(FurtherStage, UnusableSettingIsToldAndTheDefaultWritten) {
  ::setenv("Q7SAT_SATELLITE_NUMBER", "123456", 1);
  p().txtAltitude->setText("300");
  p().txtVelocity->setText("7.75");
  p().txtElevation->setText("0");
  p().chkTLE->setChecked(true);
  launch();
  ::unsetenv("Q7SAT_SATELLITE_NUMBER");
  app.finishStageSets();  // fitted beside the windows: told once written
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text,
            "設定 satellite_number: 衛星番号は 1～99999 の整数です。その設定の代わりに既定の値を使います。");
  const std::string standard = read("Q7SAT_1.tle");
  EXPECT_EQ(standard.substr(0, 11), "Q7 SAT #1\r\n");  // no preset chosen: the name alone
  EXPECT_NE(standard.find("\r\n1 99991U "), std::string::npos) << standard;
}

TEST_F(FurtherStage, UnwritableElementSetIsTold) {
  app.tleFolder = (folder / "missing").string();
  p().chkTLE->setChecked(true);
  launch();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
  EXPECT_NE(dialogs.messages[0].text.find("TLE_Q7_1.txt"), std::string::npos);
  EXPECT_TRUE(app.hasTraceWindow());  // the launch itself went through
}

TEST_F(FurtherStage, UnwritableStandardSetIsToldByName) {
  std::filesystem::create_directories(folder / "Q7SAT_1.tle");  // a folder where the file would go
  p().txtAltitude->setText("300");
  p().txtVelocity->setText("7.75");
  p().txtElevation->setText("0");
  p().chkTLE->setChecked(true);
  launch();
  app.finishStageSets();  // fitted beside the windows: told once written
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_NE(dialogs.messages[0].text.find("Q7SAT_1.tle に軌道要素を保存できませんでした。(75: 通常のファイルではありません)"),
            std::string::npos)
      << dialogs.messages[0].text;
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Q7SAT_1.tle")) << "refused, left alone";
  EXPECT_FALSE(read("TLE_Q7_1.txt").empty()) << "the specified file is written all the same";
}

TEST_F(FurtherStage, CancelLetsTheFlightGoOn) {
  for (int round = 0; round < 2; ++round) {
    const double before = t().isVisible() ? app.state().plane_offset : 0;
    reachFirePoint();
    w().cmdCancel->click();
    EXPECT_FALSE(app.hasParameter2Window());
    EXPECT_EQ(app.state().plane_offset, before);
    EXPECT_EQ(app.state().stage_state, 2);
    EXPECT_EQ(app.state().fire_point, "");
    EXPECT_TRUE(t().tmrTrace->isActive());
    EXPECT_TRUE(t().cmd3DZoom->isEnabled());
    settle();
  }
}

TEST_F(FurtherStage, ClosingTheWindowCancels) {
  reachFirePoint();
  w().close();
  EXPECT_FALSE(app.hasParameter2Window());
  EXPECT_EQ(app.state().stage_state, 2);
  EXPECT_TRUE(t().tmrTrace->isActive());
}

TEST_F(FurtherStage, TwoStagesRaiseALowOrbitToGeostationaryHeight) {
  // Low orbit, then a transfer orbit fired at once, circularised at apogee.
  p().txtAltitude->setText("300");
  p().txtVelocity->setText("7.73");
  p().txtAzimuth->setText("0");
  launch();
  countdown();
  ticks(20);
  reachFirePoint(0);
  dialogs.answers = {"42164"};
  w().chkBQ->click();
  w().chkTLE->setChecked(true);
  w().cmdOK->click();
  app.finishStageSets();  // fitted beside the windows: told once written
  ASSERT_TRUE(dialogs.messages.empty());
  EXPECT_NEAR(app.state().apogee_radius, 42164, 1e-6);
  EXPECT_EQ(t().txtRV->text(), "(0.000)");
  const std::string transfer = read("TLE_Q7_2.txt");

  const double time = app.state().sim_time;
  reachFirePoint(3, 5000);  // apogee, some five hours later
  EXPECT_GT(app.state().sim_time, time);
  EXPECT_NEAR(app.state().sat_radius, 42164, 42164 * 0.01);
  w().chkCircle->click();
  w().chkTLE->setChecked(true);
  w().cmdOK->click();
  app.finishStageSets();  // fitted beside the windows: told once written
  ASSERT_TRUE(dialogs.messages.empty());
  EXPECT_LT(app.state().eccentricity, 1e-9);
  EXPECT_NEAR(app.state().start_radius, 42164, 42164 * 0.01);
  EXPECT_NEAR(app.state().period, 86164, 1500);
  // The third stage's element set replaced the second's.
  const std::string circular = read("TLE_Q7_2.txt");
  EXPECT_NE(circular, transfer);
  EXPECT_NE(circular.find(" 0000000 "), std::string::npos);  // e = 0 in its column
  ticks(100);
  EXPECT_NEAR(app.state().sat_radius, app.state().start_radius, 20);
}

TEST_F(FurtherStage, OpenOrbitKeepsTheEarlierElementSet) {
  std::ofstream(folder / "TLE_Q7_1.txt", std::ios::binary) << "earlier";
  p().chkTLE->setChecked(true);
  p().txtVelocity->setText("12");
  launch();
  EXPECT_EQ(read("TLE_Q7_1.txt"), "earlier");
}

TEST_F(FurtherStage, ClosingTheTraceUnloadsIt) {
  reachFirePoint();
  t().cmdClose->click();
  EXPECT_FALSE(app.hasParameter2Window());
  EXPECT_FALSE(app.hasTraceWindow());
  EXPECT_TRUE(p().cmdOK->isEnabled());
}

TEST_F(FurtherStage, BurnIntoTheEarthEndsTheFlight) {
  reachFirePoint();
  w().txtVelocityN->setText("2");
  w().cmdOK->click();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "地球に衝突しました。");
  EXPECT_FALSE(app.hasTraceWindow());
  EXPECT_FALSE(app.hasParameter2Window());
  EXPECT_TRUE(p().cmdOK->isEnabled());
}

TEST_F(FurtherStage, AnOpenOrbitBurnSavesNothingAndDrawsNoBlueTrack) {
  reachFirePoint();
  const auto blue = [this] {
    const QImage& img = t().picMap->canvas();
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == 0x0000FF ? 1 : 0;
    }
    return n;
  };
  const int before = blue();
  w().txtVelocityN->setText("15");
  w().chkTLE->setChecked(true);
  w().cmdOK->click();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "衛星軌道が双曲線です。");
  EXPECT_FALSE(std::filesystem::exists(folder / "TLE_Q7_2.txt"));
  EXPECT_FALSE(t().shaMap2->isVisible()) << "no blue marker for an open orbit";
  EXPECT_EQ(blue(), before) << "no orbit equation is drawn for an open orbit";
  EXPECT_TRUE(t().tmrTrace->isActive());
}

TEST_F(FurtherStage, ElementSetsOnlyWhenAsked) {
  launch();  // TLE作成 left unchecked
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  countdown();
  reachFirePoint();
  w().chkCircle->click();
  w().cmdOK->click();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(FurtherStage, TwoQuickEntersConfirmTheStageAndKeepTheFlight) {
  reachFirePoint();
  EXPECT_EQ(w().focusWidget(), w().txtVelocityN) << "the window takes the focus on its first entry";
  w().chkCircle->click();
  QTest::keyClick(w().txtVelocityN, Qt::Key_Return);  // the default button, OK
  EXPECT_TRUE(dialogs.messages.empty());
  settle();
  ASSERT_FALSE(app.hasParameter2Window());
  ASSERT_NE(t().focusWidget(), nullptr);
  EXPECT_EQ(t().focusWidget(), t().cmdStop);
  QTest::keyClick(t().focusWidget(), Qt::Key_Return);  // lands in the trace window
  EXPECT_TRUE(app.hasTraceWindow());
  EXPECT_EQ(t().cmdStop->text(), "resume");
}

TEST_F(FurtherStage, SecondLegStopsAtItsApogee) {
  reachFirePoint();
  w().txtVelocityN->setText("8.5");
  w().txtElevationN->setText("0");
  w().cmdOK->click();
  ASSERT_TRUE(dialogs.messages.empty());
  const double Q = app.state().apogee_radius;
  reachFirePoint(3, 3000);  // apogee
  EXPECT_NEAR(app.state().sat_radius, Q, Q * 0.01);
}

}  // namespace
}  // namespace q7
