/*
 * Tests for the trace window, driven through the shared application fixture. A typical test fills
 * in the first-stage window p() with enter(), calls launch() to open the trace window t(), runs
 * the countdown, and advances the flight with ticks(). It then checks the value boxes, enabled
 * states, timers, pixel counts on the canvases, the dialogs the fixture records, and the shared
 * simulation state in app.state(). Small windows (sat view, 3D zoom, further stage) are reached
 * through app and are checked against the trace window's lifetime and layout.
 */
#include "trace/frmTrace.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QWindow>
#include <QTest>
#include <cmath>
#include <fstream>

#include "input/frmParameter2.h"
#include "support/AppFixture.h"
#include "platform/NumberText.h"
#include "state/SurfaceSizes.h"
#include "trace/frmSatView.h"

namespace q7 {
namespace {

// Fixture helpers shared by every test below; all of them act on the first-stage window p() or on
// images, never on the trace window directly.
class Flight : public test::AppFixture {
 protected:
  // Only index 0 of the latitude and longitude arrays is written, so the other parts keep whatever
  // the fixture left there; the shadow test sets indices 1 and 2 itself.
  void enter(const char* lat, const char* lon, const char* alt, const char* speed, const char* az,
             const char* el) {
    p().txtLatitude[0]->setText(lat);
    p().txtLongitude[0]->setText(lon);
    p().txtAltitude->setText(alt);
    p().txtVelocity->setText(speed);
    p().txtAzimuth->setText(az);
    p().txtElevation->setText(el);
  }
  int countColour(const QImage& img, QRgb rgb) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
      // Masking with 0xFFFFFF compares only the RGB bits and ignores alpha, so an opaque and a
      // translucent pure blue both count for countColour(img, 0x0000FF).
      for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF) ? 1 : 0;
    }
    return n;
  }
  // These first-stage controls must be disabled while a trace window is open and enabled again
  // once it is gone; several tests loop over this list both ways.
  std::vector<QWidget*> flightDisabled() {
    return {p().chkQV, p().cmdAzimuth, p().cmdElevation, p().cmdConfirm, p().cmdReset, p().cmdOK};
  }
};

TEST_F(Flight, DefaultLaunchOpensTheTrace) {
  // No enter() call, so the launch uses the fixture's default inputs.
  launch();
  ASSERT_TRUE(app.hasTraceWindow());
  EXPECT_TRUE(t().isVisible());
  EXPECT_EQ(t().windowTitle(), "Q7 SAT (orbit)");
  EXPECT_TRUE(dialogs.messages.empty());
  // The parenthesised txtRV part is what the Earth's turn adds; launching from 300 km expects
  // "(0.000)" there instead.
  EXPECT_EQ(t().txtRV->text(), "(0.332)");
  EXPECT_EQ(t().txtIV->text(), "10.332");
  EXPECT_EQ(p().lblAzimuth->toolTip(), "28.944");
  EXPECT_EQ(p().lblElevation->toolTip(), "0.000");
  const QStringList boxes = {t().txtE->text(), t().txtA->text(),   t().txtB->text(),   t().txtL->text(),
                             t().txtQ->text(), t().txtINC->text(), t().txtLAN->text(), t().txtPER->text(),
                             t().txtPeriod->text(), t().txtP[0]->text(), t().txtP[1]->text(), t().txtP[2]->text()};
  // The boxes are joined into one string so a failure shows all twelve at once. The last three are
  // the period 32128.6 s split as 8 h 55 min 28 s (8·3600 + 55·60 + 28.6).
  EXPECT_EQ(boxes.join(" "), "0.70801 21843.4 15425.8 10893.7 37308.8 44.2 91.0 55.3 32128.6 8 55 28");
  // Streaming the object name identifies which control failed inside the loop.
  for (QWidget* w : flightDisabled()) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(p().chkTLE->isEnabled());
  EXPECT_TRUE(p().cmdQuit->isEnabled());
  EXPECT_TRUE(t().cmdStart->isEnabled());
  EXPECT_FALSE(t().cmdStop->isEnabled());
  EXPECT_FALSE(t().cmd3DZoom->isEnabled());
  // A 10 ms precise timer that stays inactive until the countdown ends.
  EXPECT_EQ(t().tmrTrace->interval(), 10);
  EXPECT_EQ(t().tmrTrace->timerType(), Qt::PreciseTimer);
  EXPECT_FALSE(t().tmrTrace->isActive());
  // The blue orbit on all three views, the globe and the Earth disc.
  EXPECT_GT(countColour(t().picMap->canvas(), 0x0000FF), 200);
  EXPECT_GT(countColour(t().pic3D->canvas(), 0x0000FF), 100);
  EXPECT_GT(countColour(t().pic3D->canvas(), 0x808080), 300);
  EXPECT_GT(countColour(t().pic2D->canvas(), 0x0000FF), 300);
  EXPECT_TRUE(t().shaMap2->isVisible());
  // The flight starts at the launch site.
  const SimState& s = app.state();
  // Before any tick the plane sits on its x axis at the start radius with time 0.
  EXPECT_EQ(s.plane_x, s.start_radius);
  EXPECT_EQ(s.plane_y, 0);
  EXPECT_EQ(s.prev_radius, s.start_radius);
  EXPECT_EQ(s.prev_lat, 35);
  EXPECT_EQ(s.sim_time, 0);
  EXPECT_NEAR(s.sat_speed, s.launch_speed, 1e-9);
  screenshot(t(), "frmTrace_start");
}

TEST_F(Flight, LaunchFromAltitudeAddsNoEarthTurn) {
  enter("35", "137", "300", "7.8", "30", "0");
  launch();
  // At 300 km the Earth-turn part is zero, unlike the "(0.332)" of the default ground launch.
  EXPECT_EQ(t().txtRV->text(), "(0.000)");
  EXPECT_EQ(t().txtE->text(), "0.01929");
  // Period shown as hours, minutes and seconds, the same split as the default case.
  EXPECT_EQ(t().txtP[0]->text() + " " + t().txtP[1]->text() + " " + t().txtP[2]->text(), "1 33 12");
}

TEST_F(Flight, OpenOrbitsAreToldAndNotDrawn) {
  struct Case {
    const char *alt, *speed, *el;
    const char* message;
    const char* semiMajor;
  };
  // Each case pairs inputs that give an open orbit with the one information message and the
  // semi-major axis text expected for it.
  const Case cases[] = {{"500", "7", "90", "衛星軌道が放物線です。", "0.0"},
                        {"0", "12", "0", "衛星軌道が双曲線です。", "14723.9"}};
  for (const auto& c : cases) {
    // The recorded messages accumulate across iterations, so they are cleared before each launch.
    dialogs.messages.clear();
    enter("35", "137", c.alt, c.speed, "30", c.el);
    launch();
    ASSERT_EQ(dialogs.messages.size(), 1U) << c.message;
    EXPECT_EQ(dialogs.messages[0].text, c.message);
    EXPECT_EQ(dialogs.messages[0].title, "information");
    EXPECT_EQ(t().txtA->text(), c.semiMajor);
    EXPECT_EQ(t().txtQ->text(), "0.0");
    EXPECT_EQ(t().txtPeriod->text(), "0.0");
    EXPECT_FALSE(t().shaMap->isVisible());
    EXPECT_FALSE(t().shaMap2->isVisible());
    // The map holds exactly as much blue as the bare background image, so no orbit was drawn on
    // it.
    EXPECT_EQ(countColour(t().picMap->canvas(), 0x0000FF), countColour(QImage(":/pictures/map_political.png"), 0x0000FF));
    // Nothing is written into the fixture's folder for an open orbit.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // Closing and settling first lets the next case open a fresh trace window.
    t().cmdClose->click();
    settle();
  }
}

TEST_F(Flight, OrbitIntoTheEarthIsACollision) {
  enter("-20", "10", "200", "8", "200", "10");
  launch();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "地球に衝突しました。");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
  // The collision is detected at launch, with the orbit angle left at 206, and no trace window
  // stays open.
  EXPECT_EQ(app.state().orbit_angle, 206);
  EXPECT_FALSE(app.hasTraceWindow());
  for (QWidget* w : flightDisabled()) EXPECT_TRUE(w->isEnabled());
}

TEST_F(Flight, SurfaceLaunchesAreNoCollision) {
  // Elevation 0 from the ground starts on the surface; rounding at 0 and 360
  // degrees must not count as meeting the Earth.
  for (const char* lat : {"35", "0", "-33", "60"}) {
    for (const char* az : {"30", "90", "0", "200", "315"}) {
      for (const char* speed : {"8.5", "9", "10.5"}) {
        dialogs.messages.clear();
        enter(lat, "137", "0", speed, az, "0");
        launch();
        EXPECT_TRUE(dialogs.messages.empty()) << lat << " " << az << " " << speed;
        // A launch that opens no window still passes as long as no message appeared.
        if (app.hasTraceWindow()) t().cmdClose->click();
        settle();
      }
    }
  }
}

TEST_F(Flight, EquatorialNorthLaunch) {
  enter("0", "-40", "0", "8", "0", "0");
  launch();
  // The longitude −40 is reported as the node 360 − 40 = 320.0.
  EXPECT_EQ(t().txtINC->text(), "0.0");
  EXPECT_EQ(t().txtPER->text(), "0.0");
  EXPECT_EQ(t().txtLAN->text(), "320.0");
}

TEST_F(Flight, TargetApogeeBranches) {
  // The queued answer is the reply the input dialog gets when chkQV is checked; it becomes the
  // target apogee.
  dialogs.answers = {"42164"};
  QTest::mouseClick(p().chkQV, Qt::LeftButton);
  ASSERT_TRUE(p().chkQV->isChecked());
  enter("35", "137", "0", "10", "30", "10");
  launch();
  EXPECT_FALSE(p().chkQV->isChecked());  // elevation 10: unchecked, entered speed used
  EXPECT_NE(t().txtRV->text(), "(0.000)");
  t().cmdClose->click();
  settle();

  dialogs.answers = {"42164"};
  QTest::mouseClick(p().chkQV, Qt::LeftButton);
  enter("35", "137", "0", "10", "30", "0");
  launch();
  // At elevation 0 the entered 10 km/s is replaced by 10.420 so that txtQ reaches exactly 42164.0.
  EXPECT_EQ(t().txtIV->text(), "10.420");
  EXPECT_EQ(t().txtRV->text(), "(0.000)");
  EXPECT_EQ(t().txtQ->text(), "42164.0");
  // The azimuth tooltip keeps the entered 30, unlike the default launch's 28.944.
  EXPECT_EQ(p().lblAzimuth->toolTip(), "30.000");
}

TEST_F(Flight, CountdownThenFlight) {
  launch();
  t().cmdStart->click();
  EXPECT_FALSE(t().cmdStart->isEnabled());
  EXPECT_TRUE(t().lblCD->isVisibleTo(&t()));
  EXPECT_EQ(t().tmrCD->interval(), 1000);
  QStringList seen{t().lblCD->text()};
  // The label starts at 3; calling the slot directly three times steps it to 2, 1, 0 without
  // waiting the 1000 ms interval.
  for (int i = 0; i < 3; ++i) {
    t().tmrCD_Timer();
    seen << t().lblCD->text();
  }
  EXPECT_EQ(seen.join(","), "3,2,1,0");
  EXPECT_FALSE(t().tmrTrace->isActive());
  EXPECT_FALSE(t().cmdStop->isEnabled());  // no stop during the countdown
  // The fourth call ends the countdown: label hidden, tmrCD stopped, tmrTrace started, stop and
  // zoom enabled, one beep.
  t().tmrCD_Timer();
  EXPECT_FALSE(t().lblCD->isVisibleTo(&t()));
  EXPECT_FALSE(t().tmrCD->isActive());
  EXPECT_TRUE(t().tmrTrace->isActive());
  EXPECT_TRUE(t().cmdStop->isEnabled());
  EXPECT_TRUE(t().cmd3DZoom->isEnabled());
  EXPECT_EQ(dialogs.beeps, 1);
}

TEST_F(Flight, TicksShowTheRunningValues) {
  launch();
  countdown();
  // 519 ticks × 7.18 s = 3726.42 s, shown as 3726.4, which is 1 h 2 min 6 s in the three time
  // boxes.
  ticks(519);
  EXPECT_EQ(t().txtTime->text(), "3726.4");
  EXPECT_EQ(t().txtT[0]->text() + t().txtT[1]->text() + t().txtT[2]->text(), "126");
  EXPECT_TRUE(t().lblLatitude->text().startsWith("緯度 = "));
  EXPECT_TRUE(t().lblLongitudeR->text().startsWith("経度 = "));
  EXPECT_GT(countColour(t().picMap->canvas(), 0xFF0000), 150);
}

TEST_F(Flight, StopAndResumeKeepTheState) {
  launch();
  countdown();
  ticks(10);
  // The same button pauses and resumes, its caption toggling between "stop" and "resume".
  t().cmdStop->click();
  EXPECT_EQ(t().cmdStop->text(), "resume");
  EXPECT_FALSE(t().tmrTrace->isActive());
  const double time = app.state().sim_time;
  // Events are processed for 50 ms; an active 10 ms timer would have advanced sim_time in that
  // time.
  QTest::qWait(50);  // the timer is off: nothing moves
  EXPECT_EQ(app.state().sim_time, time);
  t().cmdStop->click();
  EXPECT_EQ(t().cmdStop->text(), "stop");
  EXPECT_TRUE(t().tmrTrace->isActive());
  ticks(1);
  // One tick adds 7.18 s, so resuming continues from the kept time.
  EXPECT_NEAR(app.state().sim_time, time + 7.18, 1e-9);
}

TEST_F(Flight, TimerDrivesTheFlight) {
  launch();
  countdown();
  // The timer's own events, however slowly a loaded machine delivers them.
  EXPECT_TRUE(QTest::qWaitFor([this] { return app.state().sim_time > 7.18 * 5; }, 60000));
}

TEST_F(Flight, CloseGivesTheFirstStageBack) {
  // Both the close button and the frame's close must end the flight the same way.
  for (bool byFrame : {false, true}) {
    launch();
    // The sat view opens before the countdown; zoom only after it, since cmd3DZoom is enabled by
    // the countdown's end.
    t().cmdSatView->click();
    countdown();
    t().cmd3DZoom->click();
    ticks(2);
    if (byFrame) {
      t().close();
    } else {
      t().cmdClose->click();
    }
    // Closing the trace window takes both small windows with it and re-enables the first stage.
    EXPECT_FALSE(app.hasTraceWindow());
    EXPECT_FALSE(app.hasSatViewWindow());
    EXPECT_FALSE(app.hasZoomWindow());
    for (QWidget* w : flightDisabled()) EXPECT_TRUE(w->isEnabled());
    settle();
  }
}

TEST_F(Flight, EnterClosesTheTraceFromClose) {
  launch();
  // The window is activated so the Return key reaches the focused close button.
  t().activateWindow();
  t().cmdClose->setFocus();
  QTest::keyClick(t().cmdClose, Qt::Key_Return);
  EXPECT_FALSE(app.hasTraceWindow());
}

TEST_F(Flight, QuitEndsTheProgram) {
  launch();
  countdown();
  t().cmdQuit->click();
  // Quit requests the program's end and stops the flight timer.
  EXPECT_TRUE(app.quitRequested());
  EXPECT_FALSE(t().tmrTrace->isActive());
}

TEST_F(Flight, FirePointOptions) {
  launch();
  // Option 2 selects fire point "D" and option 4 "N"; the chosen option is drawn red, the others
  // blue.
  t().optStage2[2]->click();
  EXPECT_EQ(app.state().fire_point, "D");
  EXPECT_EQ(t().optStage2[2]->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
  EXPECT_EQ(t().optStage2[0]->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
  t().optStage2[4]->click();
  EXPECT_EQ(app.state().fire_point, "N");
  EXPECT_FALSE(t().optStage2[2]->isChecked());
  // While the further-stage window is open a click changes nothing.
  app.state().stage_state = 1;
  t().optStage2[0]->click();
  EXPECT_EQ(app.state().fire_point, "N");
  EXPECT_FALSE(t().optStage2[0]->isChecked());
  EXPECT_TRUE(t().optStage2[4]->isChecked());
  EXPECT_EQ(t().optStage2[0]->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
}

TEST_F(Flight, ArmedPointHandsOverToTheFurtherStage) {
  launch();
  // Armed before the start, the first tick after the countdown opens the further-stage window and
  // halts the flight.
  t().optStage2[0]->click();  // at once, armed before the start
  countdown();
  ticks(1);
  ASSERT_TRUE(app.hasParameter2Window());
  frmParameter2& w = app.parameter2Window();
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(t().tmrTrace->isActive());
  EXPECT_FALSE(t().cmdStop->isEnabled());
  EXPECT_FALSE(t().cmd3DZoom->isEnabled());
  EXPECT_EQ(dialogs.beeps, 2);  // the countdown's and the trigger's
  const SimState& s = app.state();
  EXPECT_EQ(s.stage_state, 1);
  // The plane offset takes the current orbit angle at hand-over.
  EXPECT_EQ(s.plane_offset, s.orbit_angle);
  EXPECT_EQ(w.txtVelocityN->text(), "0.000");
  // The current speed box matches sat_speed formatted with three decimals; the new-speed box
  // starts at zero.
  EXPECT_EQ(w.txtVelocityC->text().toStdString(), formatNumber(s.sat_speed, "##0.000"));
  // split('.').value(1) is empty when there is no dot, so a missing decimal part fails the
  // six-digit check.
  EXPECT_EQ(w.txtAzimuthN->text().split('.').value(1).size(), 6);
  EXPECT_EQ(w.txtElevationC->text().split('.').value(1).size(), 6);
  ticks(3);  // the timer is off; a stray tick while the window is open must not fire again
  EXPECT_EQ(s.stage_state, 1);
}

TEST_F(Flight, CollisionDuringTheFlight) {
  enter("0", "0", "100", "7.9", "90", "0");
  launch();
  t().cmdSatView->click();
  countdown();
  // After the countdown the satellite is pushed downwards; within 60 ticks it meets the Earth and
  // every window closes with one message.
  app.state().plane_vx = -3;  // falling
  ticks(60);
  EXPECT_FALSE(app.hasTraceWindow());
  EXPECT_FALSE(app.hasSatViewWindow());
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "地球に衝突しました。");
  for (QWidget* w : flightDisabled()) EXPECT_TRUE(w->isEnabled());
}

TEST_F(Flight, SmallWindowsFollowTheSatellite) {
  launch();
  // The coverage overlay is requested before the flight; satview_open and zoom_open track the
  // small windows.
  t().chkRange->setChecked(true);
  t().cmdSatView->click();
  EXPECT_EQ(app.state().satview_open, 1);
  countdown();
  t().cmd3DZoom->click();
  EXPECT_EQ(app.state().zoom_open, 1);
  ticks(30);
  frmSatView& sv = app.satViewWindow();
  frm3DZoom& z = app.zoomWindow();
  EXPECT_TRUE(sv.lblSatVelocity->text().startsWith("速度 (km/s) = "));
  EXPECT_TRUE(sv.lblSatAltitude->text().startsWith("高度 (km)    = "));
  EXPECT_TRUE(z.lblRArea->text().startsWith("面積 (Mk㎡) = "));
  EXPECT_GT(countColour(sv.picSatView->canvas(), 0xFFFFFF), 50);  // coverage circle
  EXPECT_GT(countColour(sv.picSatView->canvas(), 0x808080), 100);  // globe
  EXPECT_GT(countColour(t().picMapR->canvas(), 0x000000), 100);    // circle on the overlay
  EXPECT_TRUE(t().picMapR->isVisibleTo(&t()));
  // Close hides, and the flags follow.
  sv.cmdClose->click();
  EXPECT_EQ(app.state().satview_open, 0);
  EXPECT_TRUE(app.hasSatViewWindow());
  z.close();
  EXPECT_EQ(app.state().zoom_open, 0);
  t().chkRange->setChecked(false);
  // With chkRange off, the overlay is hidden after the next tick.
  ticks(1);
  EXPECT_FALSE(t().picMapR->isVisibleTo(&t()));
}

TEST_F(Flight, EscapeClosesTheSmallWindowsAndTheFlagsFollow) {
  launch();
  countdown();
  t().cmdSatView->click();
  t().cmd3DZoom->click();
  // Escape hides each small window and clears its flag, and later ticks draw nothing into the
  // hidden sat view.
  QTest::keyClick(&app.satViewWindow(), Qt::Key_Escape);
  QTest::keyClick(&app.zoomWindow(), Qt::Key_Escape);
  EXPECT_FALSE(app.satViewWindow().isVisible());
  EXPECT_FALSE(app.zoomWindow().isVisible());
  EXPECT_EQ(app.state().satview_open, 0);
  EXPECT_EQ(app.state().zoom_open, 0);
  // Nothing is drawn into them any more.
  const QImage before = app.satViewWindow().picSatView->canvas();
  ticks(5);
  EXPECT_EQ(app.satViewWindow().picSatView->canvas(), before);
}

TEST_F(Flight, CoverageOverlayAppearsWithTheTickThatDrawsIt) {
  launch();
  t().chkRange->setChecked(true);
  EXPECT_FALSE(t().picMapR->isVisibleTo(&t())) << "no empty grey map before the first tick";
  countdown();
  ticks(1);
  EXPECT_TRUE(t().picMapR->isVisibleTo(&t()));
  EXPECT_GT(countColour(t().picMapR->canvas(), 0x000000), 0) << "its circle is drawn";
  t().chkRange->setChecked(false);
  // Hiding happens at once, while showing waited for the first tick's drawing.
  EXPECT_FALSE(t().picMapR->isVisibleTo(&t())) << "unchecking uncovers the tracks at once";
}

TEST_F(Flight, TheSatellitesMarkersFadeInTheEarthsShadow) {
  // Launched east along the equator from 137°28' E at 400 km at the
  // fixture's moment, as in FlightRun.TheSatelliteIsInTheEarthsShadowOnTheNightSideOnly:
  // in the Earth's shadow from about 23 to 59 minutes after the launch.
  enter("0", "137", "400", "7.67", "0", "0");
  // Fills the remaining latitude and longitude parts, giving 0°0'0" and 137°28'0".
  p().txtLatitude[1]->setText("0");
  p().txtLatitude[2]->setText("0");
  p().txtLongitude[1]->setText("28");
  p().txtLongitude[2]->setText("0");
  launch();
  ASSERT_TRUE(app.hasTraceWindow());
  countdown();
  // Two pixels above the marker's centre: inside its circle, clear of the
  // track, which runs along the equator through the centre.
  const auto shown = [this] {
    const Shape& m = *t().shaMap;
    const QImage img = t().picMap->composed();
    // The marker's centre pixel is left + (width − 1)/2 rounded; for left 100 and width 9 that is
    // x 104. The sample is taken 2 px above it.
    return QColor(img.pixel(static_cast<int>(std::lround(m.left() + (m.width() - 1) / 2.0)),
                            static_cast<int>(std::lround(m.top() + (m.height() - 1) / 2.0)) - 2));
  };
  const struct {
    double minutes;
    bool lit;
  } moments[] = {{5, true}, {40, false}, {80, true}};
  for (const auto& m : moments) {
    while (app.hasTraceWindow() && app.state().sim_time < m.minutes * 60) ticks(1);
    ASSERT_TRUE(app.hasTraceWindow());
    SCOPED_TRACE(m.minutes);
    // All three markers share the same lit or dim state at each moment.
    EXPECT_EQ(t().shaMap->isDim(), !m.lit);
    EXPECT_EQ(t().shaMapR->isDim(), !m.lit);
    EXPECT_EQ(t().sha3D->isDim(), !m.lit);
    const QColor c = shown();
    if (m.lit) {
      EXPECT_EQ(c, QColor(Qt::red)) << "drawn full";
    } else {
      EXPECT_NE(c, QColor(Qt::red)) << "drawn faint";
      // Faint but still reddish: more red than green.
      EXPECT_GT(c.red(), c.green()) << "still the marker's colour";
    }
  }
}

TEST_F(Flight, SpeedsWhoseSquaresOverflowLeaveAsAnOpenOrbit) {
  // 1e154 km/s is a finite number, but r·v squared is not: the conic has no
  // finite elements, and the launch is an open orbit whose boxes stay empty.
  enter("35", "137", "0", "1e154", "30", "0");
  launch();
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "衛星軌道が双曲線です。");
  EXPECT_FALSE(t().shaMap->isVisible());
  countdown();
  ticks(20);
  ASSERT_TRUE(app.hasTraceWindow());
  // Every line edit and label in the trace window is scanned for NaN or infinity text after twenty
  // ticks.
  for (QLineEdit* box : t().findChildren<QLineEdit*>()) {
    EXPECT_FALSE(box->text().contains("NaN") || box->text().contains("inf", Qt::CaseInsensitive))
        << box->objectName().toStdString() << " " << box->text().toStdString();
  }
  for (QLabel* label : t().findChildren<QLabel*>()) {
    EXPECT_FALSE(label->text().contains("NaN") || label->text().contains("inf", Qt::CaseInsensitive))
        << label->objectName().toStdString() << " " << label->text().toStdString();
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(Flight, EnterPressesTheFocusedButtonAndNeverEndsAFlightByAccident) {
  launch();
  // Makes the trace window active so the key events reach its widgets.
  QApplication::setActiveWindow(&t());
  t().cmdStart->setFocus();
  QTest::keyClick(t().cmdStart, Qt::Key_Return);
  ASSERT_TRUE(app.hasTraceWindow());
  EXPECT_FALSE(t().cmdStart->isEnabled()) << "Enter on start starts the countdown";
  ASSERT_NE(t().focusWidget(), nullptr);
  // After start the focus must not rest on close, or the next Enter would end the flight.
  EXPECT_NE(t().focusWidget(), t().cmdClose);
  QTest::keyClick(t().focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(app.hasTraceWindow()) << "a second Enter does not close the flight";
  // Four slot calls run the countdown to its end (3, 2, 1, 0, then flight).
  for (int i = 0; i < 4; ++i) t().tmrCD_Timer();
  EXPECT_EQ(t().focusWidget(), t().cmdStop) << "once flying, the focus rests on stop";
  QTest::keyClick(t().cmdStop, Qt::Key_Return);
  EXPECT_EQ(t().cmdStop->text(), "resume");
  EXPECT_TRUE(app.hasTraceWindow());
}

TEST_F(Flight, ValueBoxesTakeNoFocusAndShowWholeValues) {
  launch();
  for (QLineEdit* box : t().findChildren<QLineEdit*>()) {
    // No value box can take focus, so Tab and Enter only ever reach buttons.
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus) << box->objectName().toStdString();
  }
  // A radius of the lunar-distance preset in a 47-px box: every digit shows.
  t().showValue(t().txtR, "182138.5");
  EXPECT_EQ(t().txtR->text(), "182138.5");
  EXPECT_LE(QFontMetrics(t().txtR->font()).horizontalAdvance("182138.5"), t().txtR->width() - 2);
  EXPECT_LT(t().txtR->font().pointSizeF(), 8.25);
  EXPECT_EQ(t().txtR->toolTip(), "182138.5 km");
  // A far escape value cannot be read whole at any readable size: the box
  // shows it in 億 (232360375.4 km = 2.32… × 10⁸ km), the tooltip exactly.
  t().showValue(t().txtAltitude, "232360375.4");
  const QString far = t().txtAltitude->text();
  EXPECT_TRUE(far.endsWith(QString::fromUtf8("億"))) << far.toStdString();
  EXPECT_TRUE(far.startsWith("2.3")) << far.toStdString();
  EXPECT_GE(t().txtAltitude->font().pointSizeF(), 7.0);
  EXPECT_LE(QFontMetrics(t().txtAltitude->font()).horizontalAdvance(far), t().txtAltitude->width() - 2);
  EXPECT_EQ(t().txtAltitude->toolTip(), "232360375.4 km");
  // A value that fits gets the design font and tooltip back.
  t().showValue(t().txtR, "7000.0");
  EXPECT_EQ(t().txtR->font().pointSizeF(), 8.25);
  EXPECT_EQ(t().txtR->toolTip(), "km");
}

TEST_F(Flight, SmallWindowsOpenBesideTheTraceWindow) {
  launch();
  countdown();
  t().cmdSatView->click();
  t().cmd3DZoom->click();
  const QRect trace = t().frameGeometry();
  const QRect sat = app.satViewWindow().frameGeometry();
  const QRect zoom = app.zoomWindow().frameGeometry();
  // The three windows must not overlap, and both small windows lie inside app.freeArea.
  EXPECT_FALSE(sat.intersects(zoom));
  EXPECT_FALSE(sat.intersects(trace));
  EXPECT_FALSE(zoom.intersects(trace));
  EXPECT_TRUE(app.freeArea.contains(sat) && app.freeArea.contains(zoom));
  // The button brings an open window back without moving it.
  app.satViewWindow().move(sat.topLeft() + QPoint(5, 5));
  t().cmdSatView->click();
  EXPECT_EQ(app.satViewWindow().frameGeometry().topLeft(), sat.topLeft() + QPoint(5, 5));
}

TEST_F(Flight, OnASmallScreenTheTraceWindowScrollsWithItsButtonsInView) {
  // 1280 × 720 with a 30 px taskbar; 1920 × 1080 at 150 % with a 30 px
  // taskbar is 1280 × 700 in logical pixels (run at that scale by CTest too).
  for (const QRect free : {QRect(0, 0, 1280, 690), QRect(0, 0, 1280, 700)}) {
    app.freeArea = free;
    launch();
    // With the title bar and borders the window system adds (here as for the
    // first-stage window), the window fits.
    const QSize frame = p().frameGeometry().size() - p().geometry().size();
    EXPECT_LE(t().size().height() + frame.height(), free.height());
    // Less than the design height 706 means the content scrolls rather than shrinking out of the
    // screen.
    EXPECT_LT(t().size().height(), 706) << "it scrolls";
    for (QWidget* b : std::initializer_list<QWidget*>{t().cmdSatView, t().cmd3DZoom, t().cmdStart, t().cmdStop,
                                                      t().cmdClose, t().cmdQuit, t().chkShrink}) {
      // mapTo gives the button's top-left in window coordinates; the whole button must lie inside
      // the window's rect.
      const QRect inWindow(b->mapTo(&t(), QPoint(0, 0)), b->size());
      EXPECT_TRUE(t().rect().contains(inWindow)) << b->objectName().toStdString() << " is out of view";
    }
    t().cmdClose->click();
    settle();
  }
  app.freeArea = QRect(0, 0, 1280, 690);
  launch();
  const QSize size = t().size();
  const QSize frame = p().frameGeometry().size() - p().geometry().size();
  EXPECT_LE(size.height() + frame.height(), 690);
  EXPECT_LE(size.width() + frame.width(), 1280);
  for (QWidget* b : std::initializer_list<QWidget*>{t().cmdSatView, t().cmd3DZoom, t().cmdStart, t().cmdStop,
                                                    t().cmdClose, t().cmdQuit, t().chkShrink}) {
    const QRect inWindow(b->mapTo(&t(), QPoint(0, 0)), b->size());
    EXPECT_TRUE(t().rect().contains(inWindow)) << b->objectName().toStdString() << " is out of view";
  }
  // Controls keep their places in the window's design area.
  EXPECT_EQ(t().cmdStart->geometry(), QRect(320, 664, 64, 25));
  // Clicking start in view starts the countdown.
  QTest::mouseClick(t().cmdStart, Qt::LeftButton);
  EXPECT_FALSE(t().cmdStart->isEnabled());
  // On a large screen the window keeps its design size.
  t().cmdClose->click();
  settle();
  // With 1050 px free the window keeps its 625 × 706 design size.
  app.freeArea = QRect(0, 0, 1920, 1050);
  launch();
  EXPECT_EQ(t().size(), QSize(625, 706));
}

TEST_F(Flight, ClosingTheFirstWindowDuringAFlightAsksFirst) {
  launch();
  // Refusing the question keeps the program and the trace window; accepting on the second close
  // requests the quit.
  dialogs.confirmAnswer = false;
  p().close();
  ASSERT_EQ(dialogs.questions.size(), 1U);
  EXPECT_EQ(dialogs.questions[0].text, "飛行中です。プログラムを終了しますか？");
  EXPECT_FALSE(app.quitRequested());
  EXPECT_TRUE(t().isVisible());
  dialogs.confirmAnswer = true;
  p().close();
  EXPECT_TRUE(app.quitRequested());
}

TEST_F(Flight, EscapeFliesOutOfSight) {
  enter("35", "137", "0", "12", "30", "0");
  launch();
  t().chkRange->setChecked(true);
  t().cmdSatView->click();
  countdown();
  t().cmd3DZoom->click();
  // 3000 ticks × 7.18 s = 21540 s, about six hours.
  ticks(3000);  // six hours on a hyperbola
  ASSERT_TRUE(app.hasTraceWindow());
  EXPECT_GT(app.state().sat_radius, 100000);
  EXPECT_FALSE(app.satViewWindow().shaOO->isVisible());  // beyond the geostationary radius
  EXPECT_FALSE(app.satViewWindow().shaMH->isVisible());
  EXPECT_EQ(countColour(app.satViewWindow().picSatView->canvas(), 0xFFFFFF), 0);  // no coverage circle
  // The altitude label still shows a long value rather than an empty one.
  EXPECT_GT(app.satViewWindow().lblSatAltitude->text().size(), 10);
}

TEST_F(Flight, TheArrowNotesNeverCoverEachOtherInEitherFontAtEitherScale) {
  // The legend, the wrapped scale sentence and the time warp, measured by
  // the window in each face the design fonts map to, at the design size and
  // half as large again (a projector's ui_scale 1.5 draws no larger in
  // logical pixels; this is the harder case).
  launch();
  // The three notes are found by object name inside the 2D picture.
  QLabel* legend = t().pic2D->findChild<QLabel*>("lblArrows");
  QLabel* scale = t().pic2D->findChild<QLabel*>("lblArrowScale");
  QLabel* warp = t().pic2D->findChild<QLabel*>("lblWarp");
  ASSERT_TRUE(legend && scale && warp);
  // The drawable area inside the picture box's border.
  const QRect inner(PictureBox::kBorder, PictureBox::kBorder, kPic2D.width, kPic2D.height);
  for (const char* family : {"IPAPGothic", "Noto Sans CJK JP"}) {
    for (const double zoom : {1.0, 1.5}) {
      const std::string what = std::string(family) + " ×" + std::to_string(zoom);
      for (QLabel* l : {legend, scale, warp}) {
        QFont f(family);
        // Warp is 9 pt bold, legend 8.25 pt, scale 8 pt, each multiplied by the zoom.
        f.setPointSizeF((l == warp ? 9 : l == legend ? 8.25 : 8) * zoom);
        f.setBold(l == warp);
        l->setFont(f);
      }
      // showWarp lays the labels out again, so the geometries are read afterwards.
      t().showWarp(200);
      const QRect a = legend->geometry(), b = scale->geometry(), c = warp->geometry();
      EXPECT_FALSE(a.intersects(b)) << what;
      EXPECT_FALSE(a.intersects(c)) << what;
      EXPECT_FALSE(b.intersects(c)) << what;
      for (QLabel* l : {legend, scale, warp}) {
        EXPECT_TRUE(inner.contains(l->geometry())) << what << " " << l->objectName().toStdString();
      }
      // Each shows its whole text: the sentence all its lines, the others their width.
      EXPECT_GE(b.height(), scale->heightForWidth(b.width())) << what;
      EXPECT_GE(a.width(), legend->sizeHint().width()) << what;
      EXPECT_GE(c.width(), warp->sizeHint().width()) << what;
      // A one-line advance at least the box width shows that the sentence really wraps.
      EXPECT_GE(QFontMetrics(scale->font()).horizontalAdvance(scale->text()), b.width()) << what << ": wraps";
    }
  }
}

TEST_F(Flight, LooksRightAfterSomeTicks) {
  launch();
  t().chkRange->setChecked(true);
  t().cmdSatView->click();
  countdown();
  t().cmd3DZoom->click();
  // 400 ticks, about 2872 s of flight, before the three screenshots are taken.
  ticks(400);
  screenshot(t(), "frmTrace");
  screenshot(app.satViewWindow(), "frmSatView");
  screenshot(app.zoomWindow(), "frm3DZoom");
  EXPECT_TRUE(app.hasTraceWindow());
}

}  // namespace
}  // namespace q7
