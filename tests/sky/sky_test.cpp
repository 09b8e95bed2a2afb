#include "sky/sky.h"

#include <gtest/gtest.h>

#include <cmath>

#include "state/start.h"

namespace q7 {
namespace {

// An ISS-like set with its epoch at 2026-12-06 12:00 UTC (day 340.5).
constexpr const char* kStation =
    "STATION\n"
    "1 25544U 98067A   26340.50000000  .00016717  00000-0  30000-3 0  9998\n"
    "2 25544  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000000005\n";

Sky skyOf(const std::string& text) {
  Sky sky;
  sky.load(readElementSets(text));
  return sky;
}

SkyTime epochPlusMinutes(const Sky& sky, size_t i, double minutes) {
  const MeanElements& m = sky.satellites()[i].set;
  return later({m.epochJd, m.epochJdFraction}, minutes * 60);
}

TEST(Sky, GeodeticMatchesAClosedForm) {
  // Heikkinen's closed form (1982) on WGS-84, worked in Python for (1000, 2000, 7000) km.
  double lat = 0, lon = 0, h = 0;
  geodeticOf({1000, 2000, 7000}, lat, lon, h);
  EXPECT_NEAR(lat, 72.38086262809215, 1e-9);
  EXPECT_NEAR(lon, 63.43494882292201, 1e-12);
  EXPECT_NEAR(h, 989.7442657295309, 1e-6);
  geodeticOf({0, 0, -7000}, lat, lon, h);
  EXPECT_EQ(lat, -90);
  EXPECT_NEAR(h, 7000 - 6356.752314245, 1e-6);
}

TEST(Sky, PlacesASatelliteWhereTrackersDo) {
  // References: Debian's python3-sgp4 for the TEME position, its 1982
  // sidereal angle to turn it, Heikkinen's closed form for the geodetic values.
  struct Case {
    double minutes, x, y, z, lat, lon, height;
  };
  const Case cases[] = {
      {90, -2592.485073649231, 6198.09264699658, -1032.6088772162745, -8.792233890094558, -165.15157931868362,
       419.68266228169637},
      {4320, 2568.0129958424113, -6197.945965413724, -1087.441240560619, -9.264169657339162, 34.260753096912275,
       418.86445815426043},
  };
  Sky sky = skyOf(kStation);
  ASSERT_EQ(sky.size(), 1u);
  for (const Case& c : cases) {
    sky.placeAt(epochPlusMinutes(sky, 0, c.minutes));
    const Sky::Satellite& s = sky.satellites()[0];
    ASSERT_TRUE(s.placed);
    EXPECT_NEAR(s.teme[0], c.x, 1e-5);
    EXPECT_NEAR(s.teme[1], c.y, 1e-5);
    EXPECT_NEAR(s.teme[2], c.z, 1e-5);
    EXPECT_NEAR(s.lat, c.lat, 1e-6);
    EXPECT_NEAR(s.lon, c.lon, 1e-6);
    EXPECT_NEAR(s.height, c.height, 1e-4);
    EXPECT_NEAR(s.ageDays, c.minutes / 1440, 1e-9);
  }
}

TEST(Sky, SummarisesEachSet) {
  const Sky sky = skyOf(kStation);
  const Sky::Satellite& s = sky.satellites()[0];
  EXPECT_EQ(s.set.name, "STATION");
  EXPECT_EQ(s.set.catalogNumber, 25544);
  EXPECT_EQ(s.line, 1);
  // 1440 / 15.5 min; a = (μ/n²)^(1/3) with μ = 398600.8 km³/s², n = 15.5·2π/86400 rad/s,
  // worked in Python: a = 6794.8651 km, so a·(1 ∓ 0.0005) − 6378.137.
  EXPECT_NEAR(s.periodMinutes, 92.903226, 1e-6);
  EXPECT_NEAR(s.perigeeHeight, 413.3307, 1e-3);
  EXPECT_NEAR(s.apogeeHeight, 420.1255, 1e-3);
}

TEST(Sky, ASetIsOldAfterFourteenDays) {
  Sky sky = skyOf(kStation);
  const struct {
    double days;
    bool old;
    const char* state;
  } cases[] = {{0, false, ""},
               {13.9, false, ""},
               {14.1, true, "古い（元期から 14.1 日）"},
               {-14.1, false, "元期の 14.1 日前です"}};
  for (const auto& c : cases) {
    sky.placeAt(epochPlusMinutes(sky, 0, c.days * 1440));
    EXPECT_EQ(sky.isOld(0), c.old) << c.days;
    EXPECT_EQ(skyRowTexts(sky, 0).state, c.state) << c.days;
    EXPECT_EQ(skyRowTexts(sky, 0).age.rfind("古い ", 0) == 0, c.old) << c.days;
  }
}

TEST(Sky, RowTextsOfTheList) {
  Sky sky = skyOf(kStation);
  sky.placeAt(epochPlusMinutes(sky, 0, 90));
  const SkyRowTexts r = skyRowTexts(sky, 0);
  EXPECT_EQ(r.name, "STATION");
  EXPECT_EQ(r.number, "25544");
  EXPECT_EQ(r.epoch, "2026-12-06 12:00:00");  // day 340.5 of 2026
  EXPECT_EQ(r.age, "0.1 日");
  EXPECT_EQ(r.period, "92.9 分");
  EXPECT_EQ(r.perigee, "413 km");
  EXPECT_EQ(r.apogee, "420 km");
  EXPECT_EQ(r.inclination, "51.64°");
  EXPECT_EQ(r.lat, "-8.79°");   // as placed above
  EXPECT_EQ(r.lon, "-165.15°");
  EXPECT_EQ(r.height, "420 km");
  EXPECT_FALSE(r.broken);
  // Dates across a year's end and a rounding into the next day.
  EXPECT_EQ(skyTimeText({2461405.5, 0.9999999}), "2027-01-01 00:00:00");
  EXPECT_EQ(skyTimeText({2451544.5, 0.5}), "2000-01-01 12:00:00");
  EXPECT_EQ(skyTimeText({2460735.5, 0}), "2025-03-01 00:00:00");  // JD by Python's date ordinals
}

TEST(Sky, OneRevolutionOfTrackComesBackWestOfItsStart) {
  Sky sky = skyOf(kStation);
  sky.placeAt(epochPlusMinutes(sky, 0, 600));
  const std::vector<Sky::TrackPoint> rev = sky.revolutionAhead(0);
  ASSERT_GE(rev.size(), static_cast<size_t>(Sky::kTrackPoints));
  EXPECT_EQ(rev.front().lat, sky.satellites()[0].lat);
  // After one period the ground track is back at nearly the same latitude,
  // shifted west by the Earth's turn in 92.9 min (0.25068°/min → 23.29°)
  // and the node's regression (about −5°/day → 0.32°): −23.6°.
  double shift = rev.back().lon - rev.front().lon;
  if (shift > 180) shift -= 360;
  if (shift < -180) shift += 360;
  EXPECT_NEAR(shift, -23.6, 0.3);
  EXPECT_NEAR(rev.back().lat, rev.front().lat, 0.6);
  // Later moments keep using and then move the track on without a gap, a
  // revolution at a time (at ×50 and at ×200, over several revolutions).
  for (const double warp : {50.0, 200.0}) {
    for (double m = 600; m < 1200; m += 7.18 / 60 * warp) {
      sky.placeAt(epochPlusMinutes(sky, 0, m));
      const auto r = sky.revolutionAhead(0);
      ASSERT_GE(r.size(), static_cast<size_t>(Sky::kTrackPoints)) << m;
      // The next point is at most one step (period / kTrackPoints, 3.0° of arc) on.
      EXPECT_LT(std::fabs(r[1].lat - r[0].lat), 3.1) << m;
      EXPECT_GT(r.size(), static_cast<size_t>(Sky::kTrackPoints - 1)) << m;
      // Its last point is within a step of a period on: 23.6° west of the
      // satellite, give or take a step's 3.0° of arc, up to 4.8° of
      // longitude at the orbit's 51.6° (a revolution too many or too few
      // would be another 23.6° off).
      double on = r.back().lon - r.front().lon;
      if (on > 180) on -= 360;
      if (on < -180) on += 360;
      EXPECT_NEAR(on, -23.6, 4.9) << m;
      EXPECT_NEAR(r.back().lat, r.front().lat, 3.1) << m;
    }
  }
}

TEST(Sky, HiddenAndBrokenSatellitesAreNeitherPlacedNorDrawn) {
  // 19 revolutions a day: an orbit 0.93 Earth radii across, inside the
  // Earth, which SGP4 finds decayed at the epoch (its error 6).
  Sky sky = skyOf(std::string(kStation) +
                  "BROKEN\n"
                  "1 00001U 00000A   26340.50000000  .00000000  00000-0  00000-0 0  9991\n"
                  "2 00001  10.0000  10.0000 0010000  10.0000  10.0000 19.00000000000008\n");
  ASSERT_EQ(sky.size(), 2u);
  EXPECT_EQ(sky.satellites()[1].error, kSgp4Decayed);
  EXPECT_FALSE(sgp4ErrorText(sky.satellites()[1].error).empty());
  EXPECT_TRUE(skyRowTexts(sky, 1).broken);
  EXPECT_NE(skyRowTexts(sky, 1).state.find("SGP4 の誤差コード 6）"), std::string::npos) << skyRowTexts(sky, 1).state;
  sky.setShown(0, false);
  sky.placeAt(epochPlusMinutes(sky, 0, 10));
  EXPECT_FALSE(sky.satellites()[0].placed);
  EXPECT_EQ(sky.satellites()[0].ageDays, 0) << "nothing computed for a hidden satellite";
  EXPECT_FALSE(sky.satellites()[1].placed);
  SimState s;
  startState(s);
  EXPECT_TRUE(skyDrawing(s, sky, 0).map.empty());
  sky.setShown(0, true);
  sky.placeAt(epochPlusMinutes(sky, 0, 10));
  EXPECT_EQ(skyDrawing(s, sky, 0).map.size(), 1u);
}

TEST(Sky, GroundTrackIsCutAtTheDateLine) {
  SimState s;
  startState(s);
  Sky sky = skyOf(kStation);
  sky.placeAt(epochPlusMinutes(sky, 0, 0));
  const SkyDrawing d = skyDrawing(s, sky, 0);
  ASSERT_EQ(d.map.size(), 1u);
  const auto& lines = d.map[0].lines;
  // One revolution covers 360° of longitude less the westward shift: it
  // crosses ±180° once, so it comes in two pieces joined at the edges.
  ASSERT_EQ(lines.size(), 2u);
  const double width = 2 * s.map_cx;
  const SkyPixel end = lines[0].back();
  const SkyPixel begin = lines[1].front();
  EXPECT_TRUE((end.x == 0 && begin.x == width) || (end.x == width && begin.x == 0));
  EXPECT_EQ(end.y, begin.y);
  for (const auto& line : lines) {
    for (size_t k = 1; k < line.size(); ++k) EXPECT_LT(std::fabs(line[k].x - line[k - 1].x), width / 4);
  }
}

TEST(Sky, AGeostationarySatelliteFacesAViewerAboveItsLongitude) {
  // A circular equatorial set at the geostationary rate whose mean longitude
  // at the epoch is the sidereal angle plus 135°: it hangs over 135° E.
  SimState s;
  startState(s);
  const double gmst = gmstDegrees({2461380.5, 0.5});
  MeanElements m;
  m.name = "GEO";
  m.catalogNumber = 99000;
  m.epochJd = 2461380.5;
  m.epochJdFraction = 0.5;
  m.meanMotion = 1.00273791;
  m.meanAnomaly = std::fmod(gmst + 135, 360);
  ElementSetFile f;
  f.sets = {m};
  f.lines = {1};
  Sky sky;
  sky.load(f);
  sky.placeAt({2461380.5, 0.5});
  ASSERT_TRUE(sky.satellites()[0].placed);
  EXPECT_NEAR(sky.satellites()[0].lon, 135, 0.1);
  EXPECT_NEAR(sky.satellites()[0].lat, 0, 0.03);  // the lunar and solar terms lift it a little
  EXPECT_NEAR(sky.satellites()[0].height, 35786, 5);

  s.view_lat = 0;
  s.view_lon = 135;
  SkyDrawing d = skyDrawing(s, sky, gmst);
  ASSERT_EQ(d.view3d.size(), 1u);
  EXPECT_TRUE(d.view3d[0].marker);
  EXPECT_NEAR(d.view3d[0].at.x, s.view3d_c, 0.1 * 42164 * s.view3d_scale * 3.1416 / 180);
  EXPECT_NEAR(d.view3d[0].at.y, s.view3d_c, 0.5);
  // The viewer on the far side sees it hidden behind the Earth, and its
  // ring in two arcs around the disc.
  s.view_lon = -45;
  d = skyDrawing(s, sky, gmst);
  EXPECT_FALSE(d.view3d[0].marker);
  EXPECT_GE(d.view3d[0].lines.size(), 1u);
  // A viewer a quarter turn east sees it at the left edge of its ring.
  s.view_lon = 225;
  d = skyDrawing(s, sky, gmst);
  EXPECT_TRUE(d.view3d[0].marker);
  EXPECT_NEAR(d.view3d[0].at.x, s.view3d_c - 42164 * s.view3d_scale, 1);
}

TEST(Sky, AGeostationarySatelliteAtAnEquinoxMidnightIsInTheEarthsShadow) {
  // Over 135° E at 15:00 UTC on 20 March 2026, the equinox (14:46 UTC):
  // midnight below it, the Sun in the equator's plane straight behind the
  // Earth, whose shadow covers ±8.7° (asin 6378 / 42164) of the ring, some
  // 35 minutes. Half a day later the satellite is over the noon side.
  SimState s;
  startState(s);
  const SkyTime midnight{2461119.5, 0.625};
  MeanElements m;
  m.name = "GEO";
  m.catalogNumber = 99000;
  m.epochJd = midnight.jd;
  m.epochJdFraction = midnight.fraction;
  m.meanMotion = 1.00273791;
  m.meanAnomaly = std::fmod(gmstDegrees(midnight) + 135, 360);
  ElementSetFile f;
  f.sets = {m};
  f.lines = {1};
  Sky sky;
  sky.load(f);
  for (const auto& [minutes, lit] : {std::pair{0.0, false}, std::pair{25.0, false}, std::pair{50.0, true},
                                     std::pair{720.0, true}}) {
    sky.placeAt(later(midnight, minutes * 60));
    EXPECT_EQ(sky.satellites()[0].sunlit, lit) << minutes;
    const SkyDrawing d = skyDrawing(s, sky, gmstDegrees(midnight));
    ASSERT_EQ(d.map.size(), 1u);
    EXPECT_EQ(d.map[0].sunlit, lit) << minutes;
    EXPECT_EQ(d.view3d[0].sunlit, lit) << minutes;
  }
}

}  // namespace
}  // namespace q7
