// Pictures checked by where they draw: a known value lands at the pixel its
// axis or frame says, so a curve drawn upside down, mirrored or against the
// wrong scale shows even though as much ink is used.
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "globe/frmVPoint.h"
#include "platform/qt/PictureBox.h"
#include "support/AppFixture.h"
#include "trace/frmGraph.h"
#include "trace/graphAxis.h"
#include "trace/orbit.h"

namespace q7 {
namespace {

/// The rows within `reach` px of `y` in columns x − dx … x + dx where the
/// picture has a pixel that `is` accepts; the one nearest to `y`.
template <typename Is>
std::optional<int> nearestRow(const QImage& img, double x, double y, int dx, int reach, Is is) {
  std::optional<int> best;
  for (int r = 0; r <= reach; ++r) {
    for (int yy : {static_cast<int>(std::lround(y)) - r, static_cast<int>(std::lround(y)) + r}) {
      for (int xx = static_cast<int>(std::lround(x)) - dx; xx <= static_cast<int>(std::lround(x)) + dx; ++xx) {
        if (xx >= 0 && yy >= 0 && xx < img.width() && yy < img.height() && is(img.pixel(xx, yy))) return yy;
      }
    }
  }
  return best;
}

bool reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }
bool bluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 90 && qGreen(c) < 90; }

TEST(WhereDrawn, TheGraphPutsEachValueWhereItsAxesSay) {
  // An altitude rising from 100 to 1100 km and a speed falling from 8 to
  // 6 km/s over 1000 s.
  FlightHistory h;
  for (int k = 0; k <= 100; ++k) {
    FlightSample f;
    f.time = 10.0 * k;
    f.altitude = 100 + f.time;
    f.radius = 6378 + f.altitude;
    f.speed = 8 - f.time / 500;
    h.add(f);
  }
  frmGraph g(h, [] { return std::string("×1"); });
  g.resize(760, 680);
  const QImage img = g.grab().toImage();
  ASSERT_EQ(img.size(), QSize(760, 680)) << "drawn at one pixel per logical pixel";
  const QRect box = g.panelPlaces()[0].box;
  // The scales as the axis rules make them (tested on their own); the
  // drawing maps them linearly onto the panel: time left to right, values
  // bottom to top.
  const AxisScale time = timeAxis(0, 1000);
  // A short panel asks for fewer grid lines, and so for coarser steps.
  const int ticks = g.panelPlaces()[0].maxTicks;
  const AxisScale alt = historyAxis(h, {FlightHistory::Altitude}, "km", 0, ticks);
  const AxisScale speed = historyAxis(h, {FlightHistory::Speed}, "km/s", 0, ticks);
  const auto xOf = [&](double t) { return box.left() + (t - time.lo) / (time.hi - time.lo) * box.width(); };
  const auto yOf = [&](const AxisScale& a, double v) { return box.bottom() - (v - a.lo) / (a.hi - a.lo) * box.height(); };
  for (double t : {100.0, 500.0, 900.0}) {
    const double x = xOf(t);
    const double ya = yOf(alt, 100 + t);
    const std::optional<int> red = nearestRow(img, x, ya, 1, 12, reddish);
    ASSERT_TRUE(red.has_value()) << "no altitude curve near t = " << t;
    EXPECT_NEAR(*red, ya, 3) << "altitude " << 100 + t << " km at t = " << t;
    // The speed is dashed: looked for a dash's length either side.
    const double ys = yOf(speed, 8 - t / 500);
    const std::optional<int> blue = nearestRow(img, x, ys, 7, 12, bluish);
    ASSERT_TRUE(blue.has_value()) << "no speed curve near t = " << t;
    EXPECT_NEAR(*blue, ys, 3) << "speed " << 8 - t / 500 << " km/s at t = " << t;
  }
  // Higher later, lower later: the altitude's curve climbs to the right,
  // the speed's falls.
  EXPECT_LT(yOf(alt, 1000), yOf(alt, 200));
  EXPECT_GT(yOf(speed, 6), yOf(speed, 7.6));
}

class WhereDrawnInFlight : public test::AppFixture {};

TEST_F(WhereDrawnInFlight, TheTrackAndTheMarkersStandWhereTheirFramesSay) {
  // The default launch: 35° N 137° E, azimuth 30°, north-east.
  launch();
  countdown();
  FlightSample last;
  app.flight().feed().onSample([&last](const FlightSample& f) { last = f; });
  const SimState& s = app.state();
  // The map: equirectangular, longitude to the right from its centre, latitude
  // up (the launch site at x = cx + cx·137/180, y = cy − cy·35/90 − 2).
  const double siteX = s.map_cx + s.map_cx * 137 / 180;
  const double siteY = s.map_cy - s.map_cy * 35 / 90 - 2;
  const auto pixel = [](const QImage& img, double x, double y) {
    return img.pixel(static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5))) & 0xFFFFFFU;
  };
  EXPECT_EQ(pixel(t().picMap->canvas(), siteX, siteY), 0x0000FFU) << "the orbit starts at the launch site";
  ticks(20);
  ASSERT_GT(last.time, 0);
  ASSERT_GT(last.lat, 35);
  ASSERT_GT(last.lon, 137);
  const auto centre = [](const Shape& m) {
    return QPointF(m.left() + (m.width() - 1) / 2.0, m.top() + (m.height() - 1) / 2.0);
  };
  const QPointF marker = centre(*t().shaMap);
  EXPECT_NEAR(marker.x(), s.map_cx + s.map_cx * last.lon / 180, 0.51) << "east is to the right";
  EXPECT_NEAR(marker.y(), s.map_cy - s.map_cy * last.lat / 90 - 2, 0.51) << "north is up";
  EXPECT_GT(marker.x(), siteX);
  EXPECT_LT(marker.y(), siteY);
  EXPECT_EQ(pixel(t().picMap->canvas(), marker.x(), marker.y()), 0xFF0000U) << "the flown track ends under the marker";
  // The 2D view: the plane of the orbit with the launch to the right of the
  // Earth's centre and the flight going up from there.
  const QPointF sat = centre(*t().sha2D);
  EXPECT_NEAR(sat.x(), s.view2d_cx + s.plane_x * s.view2d_scale, 0.51);
  EXPECT_NEAR(sat.y(), s.view2d_cy - s.plane_y * s.view2d_scale, 0.51);
  EXPECT_LT(sat.y(), s.view2d_cy) << "downrange is up";
  EXPECT_EQ(pixel(t().pic2D->canvas(), sat.x(), sat.y()), 0xFF0000U) << "the flown track ends under the marker";
  // The 3D view: the view frame's x to the right and y up from the globe's centre.
  ASSERT_TRUE(t().sha3D->isVisible()) << "the default view sees the launch";
  const QPointF view = centre(*t().sha3D);
  EXPECT_NEAR(view.x(), s.view3d_c + s.sat_view_xyz[1] * s.view3d_scale, 0.51);
  EXPECT_NEAR(view.y(), s.view3d_c - s.sat_view_xyz[2] * s.view3d_scale, 0.51);
  EXPECT_EQ(pixel(t().pic3D->canvas(), view.x(), view.y()), 0xFF0000U) << "the flown track ends under the marker";
}

TEST_F(WhereDrawnInFlight, ThePreviewPutsTheLaunchSiteWhereAnOrthographicViewDoes) {
  // The view point's preview of the globe, seen from far away above the
  // view point: a point at latitude φ, longitude λ seen from φ0, λ0 lies
  // R·cos φ·sin(λ − λ0) to the right of the centre and
  // R·(cos φ0·sin φ − sin φ0·cos φ·cos(λ − λ0)) above it.
  QTest::mouseClick(p().cmdConfirm, Qt::LeftButton);
  ASSERT_TRUE(app.hasVPointWindow());
  const SimState& s = app.state();
  const double rad = M_PI / 180;
  const double lat0 = s.view_lat * rad;
  const double lon0 = app.vpointWindow().txtLongitude[0]->text().toDouble() * rad;
  const double lat = 35 * rad;
  const double dlon = 137 * rad - lon0;
  const double r = s.earth_radius * s.vpoint_scale;
  const double x = s.vpoint_c + r * std::cos(lat) * std::sin(dlon);
  const double y = s.vpoint_c - r * (std::cos(lat0) * std::sin(lat) - std::sin(lat0) * std::cos(lat) * std::cos(dlon));
  // The red circle's middle: the mean of its red pixels.
  const QImage& img = app.vpointWindow().picVPoint->canvas();
  double sx = 0, sy = 0;
  int n = 0;
  for (int py = 0; py < img.height(); ++py) {
    for (int px = 0; px < img.width(); ++px) {
      if ((img.pixel(px, py) & 0xFFFFFFU) == 0xFF0000U) {
        sx += px;
        sy += py;
        ++n;
      }
    }
  }
  ASSERT_GT(n, 0) << "no launch site drawn";
  EXPECT_NEAR(sx / n, x, 1.5) << "east of the view point is to the right";
  EXPECT_NEAR(sy / n, y, 1.5) << "north is up";
  EXPECT_GT(sx / n, s.vpoint_c);
  EXPECT_LT(sy / n, s.vpoint_c);
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

class WhereDrawnWithInstruments : public test::AppFixture {
 protected:
  bool withInstruments() const override { return true; }
};

TEST_F(WhereDrawnWithInstruments, DayAndNightOnTheMapStandWhereTheSunIs) {
  // The fixture's launch at 04:05:42 UTC on 14 September 2021, eight days
  // before the equinox: the Astronomical Almanac's low-precision formulae
  // (worked in Python) put the Sun over 3.34° N 117.47° E (apparent noon
  // there; the declination falls 0.39° a day towards the equinox).
  launch();
  countdown();
  ticks(3);
  const SimState& s = app.state();
  const DayNightLayer& dn = t().picMap->dayNight();
  ASSERT_FALSE(dn.empty());
  const double perDegree = s.map_cx / 180;
  const MapPoint sun = mapPosition(s, 3.34, 117.47);
  EXPECT_NEAR(dn.sun.x(), sun.x, 0.1 * perDegree);
  EXPECT_NEAR(dn.sun.y(), sun.y, 0.1 * perDegree);
  // The veil darkens the night side only: the point opposite the Sun, not
  // a point of the day side clear of the Sun's disc.
  const QImage shown = t().picMap->composed();
  const QImage under = t().picMap->canvas();
  const auto at = [](const QImage& img, const MapPoint& p) {
    return QColor(img.pixel(static_cast<int>(p.x), static_cast<int>(p.y))).lightness();
  };
  const MapPoint night = mapPosition(s, -3.34, 117.47 - 180);
  const MapPoint day = mapPosition(s, 20, 100);
  EXPECT_LT(at(shown, night), at(under, night));
  EXPECT_EQ(at(shown, day), at(under, day));
}

TEST(WhereDrawn, ASatelliteInTheEarthsShadowIsDrawnFaint) {
  PictureBox box(QStringLiteral("picTest"), QSize(100, 40), Qt::white, nullptr);
  OverlayLayer layer;
  const QColor orange(230, 120, 0);
  layer.marks.push_back({QPointF(25, 20), orange, QString(), false});
  layer.marks.push_back({QPointF(75, 20), orange, QString(), true});
  box.setLayer(std::move(layer));
  const QImage img = box.composed();
  EXPECT_EQ(QColor(img.pixel(25, 20)), orange);
  const QColor faint(img.pixel(75, 20));
  EXPECT_GT(faint.lightness(), orange.lightness() + 40) << "blended with the white beneath";
  EXPECT_GT(faint.red(), faint.blue()) << "still the satellite's colour";
}

}  // namespace
}  // namespace q7
