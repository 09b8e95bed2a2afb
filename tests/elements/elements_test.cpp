#include "elements/elements.h"

#include "elements/EarthTurn.h"

#include <gtest/gtest.h>

#include "support/Tolerances.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/NumberText.h"
#include "state/start.h"
#include "support/RecordingDialogs.h"

namespace q7 {
namespace {


class Elements : public ::testing::Test {
 protected:
  void SetUp() override { startState(s); }

  /// Start state from the site, elements E1..E4, inclination, node, angle.
  void determine(double radius, double speed, double elevation, double azimuth, double lat,
                 double lon) {
    s.start_radius = radius;
    s.launch_speed = speed;
    s.launch_elevation = elevation;
    s.launch_azimuth = azimuth;
    s.site_lat = lat;
    s.site_lon = lon;
    elementsFromStart(s, dialogs);
    inclinationSet(s);
    LANset(s);
    PERset(s);
  }

  SimState s;
  test::RecordingDialogs dialogs;
};

TEST_F(Elements, EarthTurnOfTheDefaultLaunch) {
  s.site_lat = 35;
  s.launch_speed = 10;
  s.launch_azimuth = 30;
  s.launch_elevation = 0;
  const double gained = addEarthTurn(s);
  EXPECT_EQ(formatNumber(gained, "#0.000"), "0.332");
  EXPECT_NEAR(s.launch_speed, 10.331711, 5e-7);
  EXPECT_NEAR(s.launch_azimuth, 28.943503, 5e-7);
  EXPECT_EQ(s.launch_elevation, 0);
  EXPECT_EQ(formatNumber(s.launch_azimuth, "##0.000"), "28.944");
}

TEST_F(Elements, EarthTurnKeepsTheLaunchDirectionsHemisphere) {
  // The ground speed plus the Earth's eastward speed, summed as vectors
  // (east, north) and turned back into an azimuth with atan2: a southward
  // launch stays southward (azimuth above 180).
  for (double az : {0.0, 30.0, 150.0, 200.0, 250.0, 270.0, 300.0, 350.0}) {
    s.site_lat = 35;
    s.launch_speed = 8;
    s.launch_azimuth = az;
    s.launch_elevation = 0;
    const double rad = s.pi / 180;
    const double east = 8 * std::cos(az * rad) + s.rotation_speed * std::cos(35 * rad);
    const double north = 8 * std::sin(az * rad);
    double expected = std::atan2(north, east) / rad;
    if (expected < 0) expected += 360;
    addEarthTurn(s);
    EXPECT_NEAR(s.launch_azimuth, expected, 1e-9) << az;
    EXPECT_NEAR(s.launch_speed, std::hypot(east, north), 1e-12) << az;
  }
}

TEST_F(Elements, EarthTurnTiltsAVerticalLaunch) {
  s.site_lat = 0;
  s.launch_speed = 8;
  s.launch_azimuth = 0;
  s.launch_elevation = 90;
  addEarthTurn(s);
  EXPECT_LT(s.launch_elevation, 90);
  EXPECT_NEAR(s.launch_azimuth, 0, 1e-9);
  EXPECT_NEAR(s.launch_speed, std::hypot(8, s.rotation_speed), 1e-12);
}

// The default launch after the Earth's turn has been added to it.
TEST_F(Elements, DefaultLaunch) {
  s.site_lat = 35;
  s.launch_speed = 10;
  s.launch_azimuth = 30;
  s.launch_elevation = 0;
  addEarthTurn(s);
  determine(6378, s.launch_speed, s.launch_elevation, s.launch_azimuth, 35, 137);
  EXPECT_NEAR(s.eccentricity, 0.7080128, 5e-7);
  EXPECT_NEAR(s.semi_latus, 10893.7, test::kShownKm);
  EXPECT_NEAR(s.semi_major, 21843.4, test::kShownKm);
  EXPECT_NEAR(s.semi_minor, 15425.8, test::kShownKm);
  EXPECT_NEAR(s.apogee_radius, 37308.8, test::kShownKm);
  EXPECT_NEAR(s.period, 32128.6, test::kShownSec);
  EXPECT_NEAR(86400 / s.period, 2.68919166, 5e-8);  // rev/day
  EXPECT_NEAR(s.inclination, 44.2060, test::kShownDeg);
  EXPECT_NEAR(s.node_lon, 90.9547, test::kShownDeg);
  EXPECT_NEAR(s.perigee_arg, 55.3498, test::kShownDeg);
  EXPECT_EQ(s.start_anomaly, 0);  // starts at perigee
  EXPECT_TRUE(dialogs.messages.empty());

  const ElementTexts t = elementTexts(s);
  EXPECT_EQ(t.txtE, "0.70801");
  EXPECT_EQ(t.txtA, "21843.4");
  EXPECT_EQ(t.txtB, "15425.8");
  EXPECT_EQ(t.txtL, "10893.7");
  EXPECT_EQ(t.txtQ, "37308.8");
  EXPECT_EQ(t.txtINC, "44.2");
  EXPECT_EQ(t.txtLAN, "91.0");
  EXPECT_EQ(t.txtPER, "55.3");
  EXPECT_EQ(t.txtPeriod, "32128.6");
  EXPECT_EQ(t.txtP, (std::array<std::string, 3>{"8", "55", "28"}));
}

TEST_F(Elements, LowOrbitFromAltitude) {
  determine(6378 + 300, 7.8, 0, 30, 35, 137);
  EXPECT_EQ(formatNumber(s.eccentricity, "0.00000"), "0.01929");
  EXPECT_EQ(periodParts(s.period), (std::array<double, 3>{1, 33, 12}));
}

TEST_F(Elements, OrbitJustShortOfEscapeKeepsItsPeriodParts) {
  s.start_radius = 6378;
  s.launch_elevation = 0;
  s.launch_speed = std::sqrt(2 * s.gm / 6378) * (1 - 1e-15);
  conicFromStart(s);
  ABQPSset(s, dialogs);
  ASSERT_LT(s.eccentricity, 1);
  EXPECT_GT(s.period, 1e15);
  const ElementTexts t = elementTexts(s);
  EXPECT_GT(t.txtP[0].size(), 9U);  // more hours than an int holds, shown in full
}

TEST_F(Elements, VerticalLaunchIsAParabola) {
  determine(6378 + 500, 7, 90, 30, 35, 137);
  EXPECT_EQ(s.eccentricity, 1);
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "衛星軌道が放物線です。");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
  EXPECT_EQ(dialogs.messages[0].title, "information");
  EXPECT_EQ(s.semi_major, 0);
  EXPECT_EQ(s.semi_minor, 0);
  EXPECT_EQ(s.apogee_radius, 0);
  EXPECT_EQ(s.period, 0);
  EXPECT_EQ(s.node_lon, 0);
  EXPECT_EQ(elementTexts(s).txtP, (std::array<std::string, 3>{"0", "0", "0"}));
}

TEST_F(Elements, FastLaunchIsAHyperbola) {
  determine(6378, 12, 0, 90, 0, 0);
  EXPECT_GT(s.eccentricity, 1);
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "衛星軌道が双曲線です。");
  EXPECT_EQ(dialogs.messages[0].title, "information");
  const double e = s.eccentricity;
  EXPECT_NEAR(s.semi_major, s.semi_latus / (e * e - 1), 1e-9);
  EXPECT_NEAR(s.semi_minor, s.semi_major * std::sqrt(e * e - 1), 1e-9);
  EXPECT_EQ(s.apogee_radius, 0);
  EXPECT_EQ(s.period, 0);
}

TEST_F(Elements, CircularSpeedGivesACircle) {
  const double r = 7000;
  // A speed whose L equals the radius exactly.
  s.start_radius = r;
  s.launch_elevation = 0;
  s.launch_speed = std::sqrt(s.gm / r);
  conicFromStart(s);
  EXPECT_NEAR(s.semi_latus, r, 1e-9);
  EXPECT_NEAR(s.eccentricity, 0, 1e-12);
  // With L exactly r, S is 0: the anomaly is 0 and e is 0. gm = r·v² with
  // r = 7000 and v = 7.5 makes L = (r·v)²/gm = 7000 exactly in doubles.
  s.gm = 7000 * 7.5 * 7.5;
  s.launch_speed = 7.5;
  conicFromStart(s);
  EXPECT_EQ(s.semi_latus, r);
  EXPECT_EQ(s.start_anomaly, 0);
  EXPECT_EQ(s.eccentricity, 0);
}

TEST_F(Elements, SlowLaunchStartsAtApogee) {
  determine(7000, 6.5, 0, 90, 0, 0);
  EXPECT_LT(s.semi_latus, s.start_radius);
  EXPECT_NEAR(s.start_anomaly, 180, 1e-9);
  EXPECT_NEAR(s.apogee_radius, 7000, 1e-6);
}

TEST_F(Elements, EquatorialNorthLaunch) {
  for (double lon : {137.0, -40.0}) {
    determine(6378, 8, 0, 0, 0, lon);
    EXPECT_EQ(s.inclination, 0);
    EXPECT_EQ(s.perigee_arg, 0);
    EXPECT_NEAR(s.node_lon, lon < 0 ? lon + 360 : lon, 1e-9);
  }
}

TEST_F(Elements, QVsetReachesTheTargetApogee) {
  s.start_radius = 6378;
  s.launch_elevation = 0;
  s.target_apogee = 42164;
  QVset(s);
  ABQPSset(s, dialogs);
  EXPECT_EQ(formatNumber(s.launch_speed, "##0.000"), "10.420");
  EXPECT_EQ(formatNumber(s.apogee_radius, "#####0.0"), "42164.0");
  EXPECT_NEAR(s.eccentricity, (42164.0 - 6378) / (42164 + 6378), 1e-12);
  EXPECT_EQ(s.start_anomaly, 0);

  // A target below the start radius makes the start point the apogee.
  s.target_apogee = 6678;
  s.start_radius = 7000;
  QVset(s);
  ABQPSset(s, dialogs);
  EXPECT_NEAR(s.start_anomaly, 180, 1e-9);
  EXPECT_NEAR(s.apogee_radius, 7000, 1e-6);
  EXPECT_NEAR(s.semi_major * (1 - s.eccentricity), 6678, 1e-6);
}

// The node and the angle from it, against the orbit normal worked out
// independently from the launch direction.
TEST_F(Elements, NodeAndAngleAgreeWithTheAngularMomentum) {
  const double pi = s.pi;
  std::vector<double> azimuths = {90, 270};  // due north and south have branches of their own
  for (double az = 5; az < 360; az += 20) azimuths.push_back(az);
  for (double lat : {-50.0, -20.0, 0.0, 20.0, 50.0}) {
    for (double az : azimuths) {
      determine(6678, 7.8, 0, az, lat, 30);
      // Start point and horizontal velocity in the frame x 90°E, y north, z 0°E.
      const double la = lat * pi / 180;
      const double lo = 30 * pi / 180;
      const double r[3] = {std::cos(la) * std::sin(lo), std::sin(la), std::cos(la) * std::cos(lo)};
      const double east[3] = {std::cos(lo), 0, -std::sin(lo)};
      const double north[3] = {-std::sin(la) * std::sin(lo), std::cos(la), -std::sin(la) * std::cos(lo)};
      const double a = az * pi / 180;
      double v[3];
      for (int i = 0; i < 3; ++i) v[i] = std::cos(a) * east[i] + std::sin(a) * north[i];
      // h = r × v; (x, y, z) is right-handed.
      const double hx = r[1] * v[2] - r[2] * v[1];
      const double hy = r[2] * v[0] - r[0] * v[2];
      const double hz = r[0] * v[1] - r[1] * v[0];
      const double incl = std::acos(hy / std::sqrt(hx * hx + hy * hy + hz * hz)) * 180 / pi;
      EXPECT_NEAR(s.inclination, incl, 1e-6) << lat << " " << az;
      // Ascending node: pole × h, longitude measured from z towards x.
      const double nx = hz;  // (0, 1, 0) × h
      const double nz = -hx;
      double nodeLon = std::atan2(nx, nz) * 180 / pi;
      if (nodeLon < 0) nodeLon += 360;
      EXPECT_NEAR(std::fmod(s.node_lon + 360, 360), nodeLon, 1e-6) << lat << " " << az;
      // Argument of latitude of the start point.
      const double nlen = std::hypot(nx, nz);
      const double cosu = (r[0] * nx + r[2] * nz) / nlen;
      double u = std::acos(std::clamp(cosu, -1.0, 1.0)) * 180 / pi;
      if (r[1] < 0) u = 360 - u;
      EXPECT_NEAR(std::fmod(s.perigee_arg + 360, 360), std::fmod(u + 360, 360), 1e-6)
          << lat << " " << az;
    }
  }
}

}  // namespace
}  // namespace q7
