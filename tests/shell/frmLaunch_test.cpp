/*
 * Drives Q7App's startup and its first-stage windows through a fixture whose dialogs, clock and
 * launcher are recording fakes. Startup tests call Main, which starts the download program with
 * the version-list path and shows the splash and satellite windows. Each test calls
 * tmrLaunch_Timer by hand, and endFetch runs the download's end callback. With the version check
 * on, the parameter window appears once the splash has ended or been closed and the download has
 * ended or fetchWaitLimitMs has passed. Shell tests turn the splash off and check the azimuth and
 * elevation pictures by their red pixels, the documents opened, and quitting.
 */
#include "shell/frmLaunch.h"

#include <QTest>
#include <cmath>
#include <fstream>
#include <functional>

#include "globe/frmIndicators.h"
#include "support/AppFixture.h"

namespace q7 {
namespace {

/// Dialogs that also note whether the first-stage window was showing when a
/// box appeared.
class WatchingDialogs : public test::RecordingDialogs {
 public:
  // Records the box as the base class does, then runs the hook, so a test can look at the window
  // state at the moment the box appears.
  void message(const std::string& text, MsgIcon icon, const std::string& title) override {
    RecordingDialogs::message(text, icon, title);
    if (onMessage) onMessage();
  }
  // Empty unless a test sets it.
  std::function<void()> onMessage;
};

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by the process id and the test name, so a version list written by one
    // test is not seen by another.
    dir = std::filesystem::temp_directory_path() /
          ("q7_start_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    app.globeModelPath = std::string(Q7_DATA_DIR) + "/planets2.csv";
    app.presetsPath = std::string(Q7_DATA_DIR) + "/orbit_pa.csv";
    // The download program's output path. Tests write this file themselves before endFetch to set
    // the version it lists.
    app.versionListPath = (dir / "dim.csv").string();
    app.fetchProgram = "/opt/q7/q7fetch";
    app.docSite = "file:///opt/q7/doc/";
    app.freeArea = QRect(0, 0, 1920, 1050);
  }
  void TearDown() override {
    // Closed windows are deleted later by Qt. Sending the deferred deletes here frees them before
    // the folder is removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::filesystem::remove_all(dir);
  }
  frmParameter& p() { return app.parameterWindow(); }
  /// The download program ends (it was started by Main).
  void endFetch(size_t n = 0) {
    ASSERT_GT(launcher.starts.size(), n);
    ASSERT_TRUE(launcher.starts[n].ended);
    launcher.starts[n].ended();
  }

  WatchingDialogs dialogs;
  // A fixed local time with an offset of 9 hours, given in seconds, so nothing depends on the real
  // clock.
  test::FixedClock clock{{2021, 9, 14, 13, 5, 42, 9 * 3600}};
  test::RecordingLauncher launcher;
  // app is declared after the fakes it refers to, so they are built before it and destroyed after
  // it.
  Q7App app{dialogs, clock, launcher};
  std::filesystem::path dir;
};

TEST_F(Startup, StartsTheDownloadProgramFirst) {
  app.Main();
  ASSERT_EQ(launcher.starts.size(), 1U);
  EXPECT_EQ(launcher.starts[0].program, "/opt/q7/q7fetch");
  EXPECT_EQ(launcher.starts[0].args, std::vector<std::string>{app.versionListPath});
  EXPECT_TRUE(launcher.starts[0].minimized);
  EXPECT_TRUE(launcher.starts[0].ended) << "its end is watched";
}

TEST_F(Startup, WithoutAListAddressNothingIsFetchedOrChecked) {
  app.versionCheck = false;
  app.Main();
  EXPECT_TRUE(launcher.starts.empty());
  // Ten ticks take the splash to its end.
  for (int n = 0; n < 10; ++n) app.launchWindow().tmrLaunch_Timer();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(p().isVisible());
}

TEST_F(Startup, AnEarlyCloseWaitsForTheDownload) {
  app.Main();
  app.launchWindow().close();
  EXPECT_FALSE(app.hasLaunchWindow());
  EXPECT_FALSE(app.hasSatelliteWindow());
  EXPECT_FALSE(p().isVisible()) << "the list is not checked before the download has ended";
  EXPECT_TRUE(dialogs.messages.empty());
  // One list line: the program's name and its listed version, separated by a comma and ended by CR
  // LF.
  std::ofstream(app.versionListPath) << "人工衛星の軌道(q7-sat),4.9\r\n";
  endFetch();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "新しいﾊﾞｰｼﾞｮﾝ(4.9)があります。");
  EXPECT_TRUE(p().isVisible());
}

TEST_F(Startup, ADownloadThatNeverEndsIsNotWaitedForeverOn) {
  // A 50 ms limit lets the wait below see the download given up within its 5 s bound.
  app.fetchWaitLimitMs = 50;
  app.Main();
  app.satelliteWindow().close();
  EXPECT_FALSE(p().isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(p().isVisible(), 5000);
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "ﾀﾞｳﾝﾛｰﾄﾞｻｲﾄへのｱｸｾｽができません。\r\nﾀﾞｳﾝﾛｰﾄﾞを中止します。");
  endFetch();  // ending late changes nothing
  EXPECT_EQ(dialogs.messages.size(), 1U);
}

TEST_F(Startup, GoesOnWhenTheDownloadProgramCannotStart) {
  // The launcher reports that the program could not start; startup must still show the splash.
  launcher.succeed = false;
  app.Main();
  EXPECT_TRUE(app.launchWindow().isVisible());
}

TEST_F(Startup, FillsThePresetList) {
  app.Main();
  // The shipped presets file has 17 entries, and the tooltip gives the same count.
  EXPECT_EQ(p().cmbOrbit->count(), 17);
  EXPECT_EQ(p().cmbOrbit->itemText(0), "既定の打上げ(長楕円軌道)");
  EXPECT_EQ(p().cmbOrbit->toolTip(), "衛星軌道設定ﾊﾟﾗﾒｰﾀｰ(17件)");
  // The current text differs from item 0, so no preset is picked at start.
  EXPECT_EQ(p().cmbOrbit->currentText(), "-----");
  EXPECT_TRUE(dialogs.messages.empty());
  // Picking a preset fills the boxes; nothing else changes.
  p().txtVLatitude[0]->setText("20");
  p().cmbOrbit_Click(7);
  EXPECT_EQ(p().txtLatitude[0]->text(), "34");
  EXPECT_EQ(p().txtLatitude[1]->text(), "44");
  EXPECT_EQ(p().txtLongitude[0]->text(), "-120");
  EXPECT_EQ(p().txtAltitude->text(), "700.0");
  EXPECT_EQ(p().txtVelocity->text(), "7.504");
  EXPECT_EQ(p().txtAzimuth->text(), "260.3");
  EXPECT_EQ(p().txtVLatitude[0]->text(), "20");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Startup, WarnsWithoutPresets) {
  app.presetsPath = (dir / "missing.csv").string();
  app.Main();
  ASSERT_GE(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "衛星軌道設定ﾊﾟﾗﾒｰﾀｰがありません。");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
  EXPECT_EQ(dialogs.messages[0].title, "exclamation");
  EXPECT_EQ(p().cmbOrbit->count(), 0);
  EXPECT_EQ(p().cmbOrbit->toolTip(), "衛星軌道設定ﾊﾟﾗﾒｰﾀｰ(0件)");
}

TEST_F(Startup, SplashCountsTenSecondsThenChecksTheVersion) {
  app.Main();
  frmLaunch& l = app.launchWindow();
  frmSatellite& s = app.satelliteWindow();
  EXPECT_TRUE(l.isVisible());
  EXPECT_TRUE(s.isVisible());
  EXPECT_FALSE(p().isVisible());
  EXPECT_EQ(l.windowTitle(), "Q7 SAT (galaxy)");
  EXPECT_EQ(s.windowTitle(), "Q7 SAT (satellite)");
  EXPECT_EQ(l.lblSatellite->text(), "quasar 7 satellite 4.8");
  // The timer fires every second; the test calls the tick handler itself instead of waiting.
  EXPECT_EQ(l.tmrLaunch->interval(), 1000);
  EXPECT_TRUE(l.tmrLaunch->isActive());
  EXPECT_EQ(s.picSatellite->toolTip(), "「はやぶさ」の最後");
  Shape* square = s.shaCDWN;
  EXPECT_EQ(square->left(), 16);
  EXPECT_EQ(square->top(), 180);
  // Each tick moves the square 12 pixels right, from 16 to 124 at the ninth tick, and only the
  // ninth tick turns it red.
  for (int n = 1; n <= 9; ++n) {
    l.tmrLaunch_Timer();
    EXPECT_EQ(square->left(), 16 + 12 * n);
    EXPECT_EQ(square->fill() == QColor(0xFF, 0, 0), n == 9) << n;
  }
  // The download ends with no list written, so the check finds no version and reports that the
  // site cannot be reached.
  endFetch();
  EXPECT_TRUE(dialogs.messages.empty());
  bool parameterShownAtMessage = true;
  // Records whether the parameter window was already showing when the box appeared; it must appear
  // only after the message.
  dialogs.onMessage = [&] { parameterShownAtMessage = p().isVisible(); };
  l.tmrLaunch_Timer();
  // The tenth tick ends the splash and closes both of its windows.
  EXPECT_EQ(app.state().splash_ticks, 10);
  EXPECT_FALSE(app.hasLaunchWindow());
  EXPECT_FALSE(app.hasSatelliteWindow());
  ASSERT_EQ(dialogs.messages.size(), 1U);  // no list: the site cannot be reached
  EXPECT_EQ(dialogs.messages[0].text, "ﾀﾞｳﾝﾛｰﾄﾞｻｲﾄへのｱｸｾｽができません。\r\nﾀﾞｳﾝﾛｰﾄﾞを中止します。");
  EXPECT_FALSE(parameterShownAtMessage);
  EXPECT_TRUE(p().isVisible());
}

TEST_F(Startup, SplashAnnouncesAListedVersion) {
  std::ofstream(app.versionListPath) << "人工衛星の軌道(q7-sat),4.9\r\n";
  app.Main();
  endFetch();
  for (int n = 0; n < 10; ++n) app.launchWindow().tmrLaunch_Timer();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "新しいﾊﾞｰｼﾞｮﾝ(4.9)があります。");
  // The version list is deleted once it has been read.
  EXPECT_FALSE(std::filesystem::exists(app.versionListPath));
}

TEST_F(Startup, ClosingTheSplashStillOpensTheFirstStage) {
  // Runs once closing the launch window and once closing the satellite window. Each run uses a
  // fresh app that shares the fakes, so launcher.starts.back() is this run's download.
  for (bool launchFirst : {true, false}) {
    Q7App other(dialogs, clock, launcher);
    other.presetsPath = app.presetsPath;
    other.versionListPath = app.versionListPath;
    other.Main();
    launcher.starts.back().ended();
    if (launchFirst) {
      other.launchWindow().close();
    } else {
      other.satelliteWindow().close();
    }
    EXPECT_TRUE(other.parameterWindow().isVisible());
    EXPECT_FALSE(other.hasLaunchWindow());
    EXPECT_FALSE(other.hasSatelliteWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(Startup, LooksAsDesigned) {
  app.Main();
  for (int n = 0; n < 9; ++n) app.launchWindow().tmrLaunch_Timer();
  // Screenshots are saved only when Q7_SCREENSHOT_DIR is set; the size checks run either way.
  const QString out = qEnvironmentVariable("Q7_SCREENSHOT_DIR");
  if (!out.isEmpty()) {
    app.launchWindow().grab().save(out + "/frmLaunch.png");
    app.satelliteWindow().grab().save(out + "/frmSatellite.png");
  }
  EXPECT_EQ(app.launchWindow().size(), QSize(321, 296));
  EXPECT_EQ(app.satelliteWindow().size(), QSize(321, 216));
  EXPECT_EQ(app.launchWindow().picLaunch->canvas().size(), QSize(301, 277));
}

class Shell : public Startup {
 protected:
  void SetUp() override {
    Startup::SetUp();
    // With the splash off, Main shows the parameter window at once for every Shell test.
    app.splashEnabled = false;
    app.Main();
  }
  // Scans every pixel for pure red, with the 0xFFFFFF mask ignoring alpha, and keeps the one
  // farthest from the start. With no red pixel it returns the start itself.
  QPointF rayEnd(const QImage& img, QPointF from) {
    // The red pixel farthest from the ray's start.
    QPointF best = from;
    double far = 0;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        if ((img.pixel(x, y) & 0xFFFFFF) != 0xFF0000) continue;
        const double d = std::hypot(x - from.x(), y - from.y());
        if (d > far) {
          far = d;
          best = QPointF(x, y);
        }
      }
    }
    return best;
  }
};

TEST_F(Shell, AzimuthPicture) {
  struct Case {
    const char* text;
    double angle;
  };
  // -360 and 360 both draw as 0 degrees; 360.5, tried below, is out of range and refused.
  for (const Case& c : {Case{"30", 30}, Case{"-360", 0}, Case{"360", 0}, Case{"270", 270}}) {
    p().txtAzimuth->setText(c.text);
    p().cmdAzimuth->click();
    ASSERT_TRUE(app.hasAzimuthWindow()) << c.text;
    frmAzimuth& w = app.azimuthWindow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.tmrAzimuth->isActive());
    EXPECT_EQ(w.tmrAzimuth->interval(), 3000);
    // The ray starts at 98.5,98.5 and is 68.5 pixels long; y is subtracted because screen y grows
    // downward. At 30 degrees the end is near 98.5+59.3, 98.5-34.25.
    const QPointF end = rayEnd(w.picAzimuth->canvas(), {98.5, 98.5});
    const double a = c.angle * M_PI / 180;
    EXPECT_NEAR(end.x(), 98.5 + 68.5 * std::cos(a), 2.0) << c.text;
    EXPECT_NEAR(end.y(), 98.5 - 68.5 * std::sin(a), 2.0) << c.text;
    const QString out = qEnvironmentVariable("Q7_SCREENSHOT_DIR");
    if (!out.isEmpty()) w.grab().save(out + "/frmAzimuth.png");
    w.tmrAzimuth_Timer();  // three seconds later
    EXPECT_FALSE(app.hasAzimuthWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  p().txtAzimuth->setText("360.5");
  p().cmdAzimuth->click();
  EXPECT_FALSE(app.hasAzimuthWindow());
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "方位角(第一段)が不正です。");
}

TEST_F(Shell, ElevationPicture) {
  struct Case {
    const char* text;
    QPointF end;
  };
  // A 48-pixel ray from 112,104: 0 points straight up and 90 straight right. At 30 the end is
  // 48·sin30 = 24 right and 48·cos30 ≈ 41.57 up.
  for (const Case& c : {Case{"0", {112, 56}}, Case{"90", {160, 104}}, Case{"30", {112 + 24, 104 - 41.57}}}) {
    p().txtElevation->setText(c.text);
    p().cmdElevation->click();
    ASSERT_TRUE(app.hasElevationWindow());
    frmElevation& w = app.elevationWindow();
    const QPointF end = rayEnd(w.picElevation->canvas(), {112, 104});
    EXPECT_NEAR(end.x(), c.end.x(), 2.0) << c.text;
    EXPECT_NEAR(end.y(), c.end.y(), 2.0) << c.text;
    const QString out = qEnvironmentVariable("Q7_SCREENSHOT_DIR");
    if (!out.isEmpty()) w.grab().save(out + "/frmElevation.png");
    w.close();
    EXPECT_FALSE(app.hasElevationWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Values below 0 or above 90, and text that is not a number, each give the same error box and
  // open no window.
  for (const char* bad : {"-1", "90.5", "x"}) {
    dialogs.messages.clear();
    p().txtElevation->setText(bad);
    p().cmdElevation->click();
    EXPECT_FALSE(app.hasElevationWindow());
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0].text, "仰角(第一段)が不正です。");
  }
}

TEST_F(Shell, HelpAndExplanationDocuments) {
  p().cmdHelp->click();
  EXPECT_EQ(launcher.urls, std::vector<std::string>{"file:///opt/q7/doc/manual/q7sat.pdf"});
  launcher.urls.clear();
  p().cmdExplan->click();
  // The explanation button opens these four documents in this order.
  EXPECT_EQ(launcher.urls, (std::vector<std::string>{"file:///opt/q7/doc/R_range.pdf", "file:///opt/q7/doc/BS.pdf",
                                                     "file:///opt/q7/doc/orbit2.pdf", "file:///opt/q7/doc/orbit.pdf"}));
  p().cmdExplan->click();
  EXPECT_EQ(launcher.urls.size(), 8U);  // four more each time
  // When the launcher cannot open a document, an error box is shown.
  launcher.succeed = false;
  p().cmdHelp->click();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
}

TEST_F(Shell, ClosingTheFirstStageWindowEndsTheProgram) {
  // Closing the first-stage window sets the quit request, which the test reads back.
  p().close();
  EXPECT_TRUE(app.quitRequested());
}

}  // namespace
}  // namespace q7
