#include "globe/globe.h"

#include <gtest/gtest.h>

#include "support/Tolerances.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "state/start.h"

namespace q7 {
namespace {

namespace fs = std::filesystem;
const std::string kModel = std::string(Q7_DATA_DIR) + "/planets2.csv";

// The committed model: closed, outward-wound, on the sphere, within limits.
TEST(GlobeModelFile, IsAClosedOutwardSphere) {
  SimState s;
  std::string problem;
  ASSERT_EQ(loadGlobe(s, kModel, problem), GlobeLoad::Loaded) << problem;
  const int n = s.globe_vertex_count;
  const int m = s.globe_face_count;
  EXPECT_GT(n, 100);
  EXPECT_LE(n, 20000);
  EXPECT_LE(m, 20000);
  for (int i = 1; i <= n; ++i) {
    const auto& v = s.globe_vertices[static_cast<size_t>(i)];
    EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 100, 1e-5) << "vertex " << i - 1;
  }
  std::map<std::pair<int, int>, int> directed;
  for (int k = 1; k <= m; ++k) {
    const auto& f = s.globe_faces[static_cast<size_t>(k)];
    const int corners = static_cast<int>(f[1]);
    ASSERT_TRUE(corners == 3 || corners == 4);
    const auto P = [&](int j) { return s.globe_vertices[static_cast<size_t>(f[static_cast<size_t>(j + 2)]) + 1]; };
    // Outward: (P2 − P1) × (P3 − P1) points away from the centre.
    const auto a = P(0), b = P(1), c = P(2);
    const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const double wx = c[0] - a[0], wy = c[1] - a[1], wz = c[2] - a[2];
    const double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
    EXPECT_GT(nx * a[0] + ny * a[1] + nz * a[2], 0) << "face " << k - 1 << " is wound inward";
    for (int j = 0; j < corners; ++j) {
      const int from = static_cast<int>(f[static_cast<size_t>(j + 2)]);
      const int to = static_cast<int>(f[static_cast<size_t>((j + 1) % corners + 2)]);
      ++directed[{from, to}];
    }
  }
  // Closed and consistently wound: each edge once in each direction.
  for (const auto& [edge, count] : directed) {
    EXPECT_EQ(count, 1) << edge.first << "->" << edge.second;
    EXPECT_EQ(directed.count({edge.second, edge.first}), 1U) << edge.first << "->" << edge.second;
  }
}

class GlobeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    startState(s);
    dir = fs::temp_directory_path() / ("q7_globe_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string write(const std::string& text) {
    const fs::path p = dir / "planets2.csv";
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  SimState s;
  fs::path dir;
  std::vector<Segment> out;
};

// A unit square pyramid: the apex on +z, so its four side faces face a viewer
// at latitude 0, longitude 0.
const char* const kPyramid =
    "5,0,0\n"
    "0,0,100\n100,0,0\n0,100,0\n-100,0,0\n0,-100,0\n"
    "5,0,0,0,0\n"
    "3,0,1,2,0\n3,0,2,3,0\n3,0,3,4,0\n3,0,4,1,0\n"
    "4,1,4,3,2\n";

TEST_F(GlobeFile, CornersLandWhereTheViewPutsThem) {
  const std::string path = write(kPyramid);
  const WframeResult r = wframe(s, kSurfaceVPoint, 0, 0, false, out, path);
  EXPECT_TRUE(r.refusal.empty());
  EXPECT_EQ(r.clear, 0xFFFFFFU);
  const double C = s.vpoint_c;
  const double K = s.earth_radius * s.vpoint_scale;
  ASSERT_EQ(out.size(), 12U);  // four visible triangles; the base faces away
  EXPECT_NEAR(out[0].x1, C, test::kRoundingPx);      // apex (0, 0, 100) at the centre
  EXPECT_NEAR(out[0].y1, C, test::kRoundingPx);
  EXPECT_NEAR(out[0].x2, C + K, test::kRoundingPx);  // (100, 0, 0) at (C + K, C)
  EXPECT_NEAR(out[0].y2, C, test::kRoundingPx);
  EXPECT_NEAR(out[1].y2, C - K, test::kRoundingPx);  // (0, 100, 0) up
  EXPECT_EQ(s.globe_faces[5][6], 1);      // the base is flagged hidden
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(s.globe_faces[static_cast<size_t>(k)][6], 0);
}

TEST_F(GlobeFile, ViewPointTurnsTheModel) {
  // The pyramid's corners seen from other view points, worked out by hand:
  // the model is turned by −lon about its y axis, then by lat about x.
  //  - from (0°, 90°E) the corner (100, 0, 0) (longitude 90° E on the
  //    equator) faces the viewer: (0, 0, 100); the apex (0, 0, 100) goes to
  //    the left edge: (−100, 0, 0);
  //  - from (30°N, 0°) the apex (0, 0, 100) lies below the centre:
  //    (0, −100·sin 30°, 100·cos 30°).
  const std::string path = write(kPyramid);
  struct Case {
    double lat, lon;
    int vertex;  // from 1
    double x, y, z;
  };
  const Case cases[] = {
      {0, 90, 2, 0, 0, 100},
      {0, 90, 1, -100, 0, 0},
      {0, -90, 4, 0, 0, 100},
      {30, 0, 1, 0, -50, 100 * std::sqrt(3.0) / 2},
      {-30, 0, 1, 0, 50, 100 * std::sqrt(3.0) / 2},
  };
  for (const Case& c : cases) {
    wframe(s, kSurfaceVPoint, c.lat, c.lon, false, out, path);
    const auto& w = s.globe_view[static_cast<size_t>(c.vertex)];
    EXPECT_NEAR(w[0], c.x, 1e-9) << c.lat << ", " << c.lon << " vertex " << c.vertex;
    EXPECT_NEAR(w[1], c.y, 1e-9) << c.lat << ", " << c.lon << " vertex " << c.vertex;
    EXPECT_NEAR(w[2], c.z, 1e-9) << c.lat << ", " << c.lon << " vertex " << c.vertex;
  }
}

TEST_F(GlobeFile, EveryEdgeOfAVisibleFaceIsDrawnAndEdgeOnFacesAreVisible) {
  // A square face toward the viewer gives its four edges, the closing one
  // (last corner back to the first) included.
  wframe(s, kSurfaceVPoint, 0, 0, false, out,
         write("4,0,0\n-50,-50,100\n50,-50,100\n50,50,100\n-50,50,100\n1,0,0,0,0\n4,0,1,2,3\n"));
  ASSERT_EQ(out.size(), 4U);
  const double C = s.vpoint_c;
  const double K = s.earth_radius * s.vpoint_scale / 100;
  EXPECT_NEAR(out[3].x1, C - 50 * K, test::kRoundingPx);  // (-50, 50) back to (-50, -50)
  EXPECT_NEAR(out[3].y1, C - 50 * K, test::kRoundingPx);
  EXPECT_NEAR(out[3].x2, C - 50 * K, test::kRoundingPx);
  EXPECT_NEAR(out[3].y2, C + 50 * K, test::kRoundingPx);
  // A face seen exactly edge-on (its normal at 90° to the line of sight)
  // counts as facing the viewer.
  s.globe_vertex_count = 0;  // read the next model
  wframe(s, kSurfaceVPoint, 0, 0, false, out,
         write("3,0,0\n0,0,100\n0,100,100\n0,0,0\n1,0,0,0,0\n3,0,1,2,0\n"));
  EXPECT_EQ(s.globe_faces[1][6], 0);
  EXPECT_EQ(out.size(), 3U);
}

TEST_F(GlobeFile, NorthPoleSeenFromAbove) {
  wframe(s, kSurface3D, 90, 0, false, out, write(kPyramid));
  // (0, 100, 0) is now at the centre of pic3D.
  const auto& w = s.globe_view[3];
  EXPECT_NEAR(w[0], 0, 1e-9);
  EXPECT_NEAR(w[1], 0, 1e-9);
  EXPECT_NEAR(w[2], 100, 1e-9);
}

TEST_F(GlobeFile, LongitudesBeyond180GiveTheFoldedPicture) {
  const std::string path = write(kPyramid);
  std::vector<Segment> folded;
  wframe(s, kSurfaceZoom, 20, 200, false, out, path);
  wframe(s, kSurfaceZoom, 20, -160, false, folded, path);
  ASSERT_EQ(out.size(), folded.size());
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i].x1, folded[i].x1, 1e-9);
    EXPECT_NEAR(out[i].y2, folded[i].y2, 1e-9);
  }
}

TEST_F(GlobeFile, ZeroLengthNormalIsDrawn) {
  // Three corners on one line.
  wframe(s, kSurfaceVPoint, 0, 0, false, out, write("3,0,0\n0,0,100\n0,0,50\n0,0,0\n1,0,0,0,0\n3,0,1,2,0\n"));
  EXPECT_EQ(s.globe_faces[1][6], 0);
  EXPECT_EQ(out.size(), 3U);
}

TEST_F(GlobeFile, SatelliteViewShrinksWithDistance) {
  const std::string path = write(kPyramid);
  s.sat_radius = 2 * s.globe_radius;
  wframe(s, kSurfaceSatView, 0, 0, false, out, path);
  const double full = out[0].x2 - s.satview_c;
  wframe(s, kSurfaceSatView, 0, 0, true, out, path);
  EXPECT_NEAR(out[0].x2 - s.satview_c, full / 2, test::kRoundingPx);
  EXPECT_NEAR(full, 62.8, 0.05);  // px, the Earth's outline radius at f = 1
}

TEST_F(GlobeFile, ReadsTheModelOnceForAllSurfaces) {
  const std::string path = write(kPyramid);
  wframe(s, kSurfaceVPoint, 0, 0, false, out, path);
  fs::remove(path);
  EXPECT_NO_THROW(wframe(s, kSurfaceZoom, 0, 0, false, out, path));
  EXPECT_EQ(out.size(), 12U);
}

TEST_F(GlobeFile, EmptyFileIsReadAgainNextTime) {
  const std::string path = write("");
  wframe(s, kSurfaceVPoint, 0, 0, false, out, path);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(s.globe_vertex_count, 0);
  write(kPyramid);
  wframe(s, kSurfaceVPoint, 0, 0, false, out, path);
  EXPECT_EQ(out.size(), 12U);
}

TEST_F(GlobeFile, MissingFileIsError53) {
  try {
    wframe(s, kSurfaceVPoint, 0, 0, false, out, (dir / "none.csv").string());
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

TEST_F(GlobeFile, MalformedFilesAreRefusedOnce) {
  const char* const bad[] = {
      "3,0,0\n0,0,100\nx,0,0\n0,1,0\n1,0,0,0,0\n3,0,1,2,0\n",          // not a number
      "20001,0,0\n0,0,1\n",                                           // too many vertices
      "-1,0,0\n",                                                     // negative count
      "3,0,0\n0,0,100\n100,0,0\n0,100,0\n1,0,0,0,0\n3,0,1,3,0\n",     // vertex number 3 of 0..2
      "3,0,0\n0,0,100\n100,0,0\n0,100,0\n1,0,0,0,0\n3,0,1,-1,0\n",    // negative vertex number
      "3,0,0\n0,0,100\n100,0,0\n0,100,0\n1,0,0,0,0\n5,0,1,2,0\n",     // five corners
      "3,0,0\n0,0,100\n100,0,0\n",                                    // ends early
      "3,0,0\n0,0,100\n100,0,0\n0,100,0\n2,0,0,0,0\n3,0,1,2,0\n",     // fewer faces than declared
      "3,0,0\n0,0,100\n100,0,0\n0,100,0\n1,0,0,0,0\n3,0,1,2\n",       // face record cut short
      "3,0,0\n0,0,100\n100,0,0\n0,100,0\n20001,0,0,0,0\n",            // too many faces
      "3,0,0\n0,0,100\n100,0,0\n0,100,0\n1,0,0,0,0\n8888888888888884.2,0,1,2,0\n",  // corner count beyond int (found by fuzzing)
  };
  for (const char* text : bad) {
    SimState st;
    startState(st);
    const std::string path = write(text);
    const WframeResult r = wframe(st, kSurfaceVPoint, 0, 0, false, out, path);
    EXPECT_FALSE(r.refusal.empty()) << text;
    EXPECT_TRUE(out.empty()) << text;
    EXPECT_EQ(st.globe_vertex_count, 0) << text;
    // Not read again, not told again.
    write(kPyramid);
    EXPECT_TRUE(wframe(st, kSurfaceVPoint, 0, 0, false, out, path).refusal.empty());
    EXPECT_TRUE(out.empty());
  }
}

class Markers : public ::testing::Test {
 protected:
  void SetUp() override { startState(s); }
  void site(double lat, double lon) {
    s.site_lat = lat;
    s.site_lon = lon;
    // The launch site relative to the reference point (as the first-stage check sets it).
    const double pi = 4 * std::atan(1.0);
    const double R = s.earth_radius;
    s.site_point[1][0] = R * std::cos(lat * pi / 180) * std::sin(lon * pi / 180);
    s.site_point[2][0] = R * std::sin(lat * pi / 180);
    s.site_point[3][0] = R * std::cos(lat * pi / 180) * std::cos(lon * pi / 180) - R;
  }
  SimState s;
};

TEST_F(Markers, OriginAtTheCentreSeenFromAbove) {
  const MarkerPlace m = oo00(s, kSurfaceVPoint, 0, 0, false);
  EXPECT_EQ(m.action, MarkerPlace::Action::DrawCircle);
  EXPECT_NEAR(m.x, s.vpoint_c, test::kRoundingPx);
  EXPECT_NEAR(m.y, s.vpoint_c, test::kRoundingPx);
  const MarkerPlace z = oo00(s, kSurfaceZoom, 0, 0, false);
  EXPECT_EQ(z.action, MarkerPlace::Action::MoveShape);
  EXPECT_NEAR(z.x, s.zoom_c, test::kRoundingPx);
}

TEST_F(Markers, FarSideHidesTheViews) {
  EXPECT_EQ(oo00(s, kSurfaceVPoint, 0, 180, false).action, MarkerPlace::Action::HideViews);
  EXPECT_EQ(oo00(s, kSurface3D, 0, 180, false).action, MarkerPlace::Action::HideViews);
  EXPECT_EQ(oo00(s, kSurfaceSatView, 0, 180, false).action, MarkerPlace::Action::HideSatView);
}

TEST_F(Markers, RimIsShown) {
  const MarkerPlace m = oo00(s, kSurface3D, 0, 90, false);  // θ = 90 exactly
  EXPECT_EQ(m.action, MarkerPlace::Action::MoveShape);
  EXPECT_NEAR(m.x, s.view3d_c - s.earth_radius * s.view3d_scale, 1e-9);
}

TEST_F(Markers, LaunchSiteSeenFromAboveIsCentred) {
  site(35, 137);
  oo00(s, kSurfaceVPoint, 35, 137, false);
  const MarkerPlace m = myhome(s, kSurfaceVPoint, 35, 137, false);
  EXPECT_EQ(m.action, MarkerPlace::Action::DrawCircle);
  EXPECT_NEAR(m.x, s.vpoint_c, 1e-9);
  EXPECT_NEAR(m.y, s.vpoint_c, 1e-9);
  oo00(s, kSurfaceVPoint, -35, 137 - 180, false);
  EXPECT_EQ(myhome(s, kSurfaceVPoint, -35, 137 - 180, false).action, MarkerPlace::Action::HideViews);
}

TEST_F(Markers, SatelliteViewShrinkRule) {
  site(0, 10);
  s.sat_radius = s.geo_radius + 1;
  oo00(s, kSurfaceSatView, 0, 0, true);
  EXPECT_EQ(myhome(s, kSurfaceSatView, 0, 0, true).action, MarkerPlace::Action::HideSatView);
  oo00(s, kSurfaceSatView, 0, 0, false);
  const MarkerPlace full = myhome(s, kSurfaceSatView, 0, 0, false);
  EXPECT_EQ(full.action, MarkerPlace::Action::MoveShape);
  s.sat_radius = 2 * s.globe_radius;
  oo00(s, kSurfaceSatView, 0, 0, true);
  const MarkerPlace half = myhome(s, kSurfaceSatView, 0, 0, true);
  EXPECT_NEAR(half.x - s.satview_c, (full.x - s.satview_c) / 2, 1e-9);
}

// A globe that turns with the flight is drawn at a rounded view: a turn by
// δ° moves a point of a globe R px across by at most R·δ·π/180 px, and a
// change of radius by as much as it; neither may pass half a step.
TEST(KeptGlobeView, MovesNoPointByMoreThanHalfAStep) {
  SimState s;
  startState(s);
  const double pi = 4 * std::atan(1.0);
  const double zoom = s.zoom_scale;
  const struct {
    const char* what;
    double scale;
    double lat, lon;
  } cases[] = {
      {"the zoom", zoom, 35.3, 137.123},
      {"a low satellite's view", zoom * 6378 / 6778.3, -12.7, -3600.44},  // the turned longitude runs on past a turn
      {"a far satellite's, a globe of a pixel", zoom * 6378 / 384000, 89.9, 0.3},
  };
  for (const auto& c : cases) {
    const SurfaceFrame exact{98.5, c.scale, 0xC0C0FF};
    const GlobeView v = keptGlobeView(s, exact, c.lat, c.lon);
    const double radius = s.earth_radius * c.scale;
    const double kept = s.earth_radius * v.frame.scale;
    const double half = kGlobeStepPx / 2 + 1e-9;
    EXPECT_LE(std::abs(kept - radius), half) << c.what;
    EXPECT_LE(std::abs(v.lat - c.lat) * pi / 180 * kept, half) << c.what;
    EXPECT_LE(std::abs(v.lon - c.lon) * pi / 180 * kept, half) << c.what;
    EXPECT_EQ(v.frame.c, exact.c);
    EXPECT_EQ(v.frame.clear, exact.clear);
  }
  const SurfaceFrame frame{98.5, zoom, 0xC0C0FF};
  // One tick at x1 turns the Earth by 7.18 s x 360/86160 s = 0.03 deg, a
  // step of the zoom's globe (62.82 px, kept at 62.75) is 0.25/62.75 rad = 0.228 deg.
  EXPECT_EQ(keptGlobeView(s, frame, 35, 137.0), keptGlobeView(s, frame, 35, 137.03)) << "kept over a tick";
  EXPECT_FALSE(keptGlobeView(s, frame, 35, 137.0) == keptGlobeView(s, frame, 35, 137.3)) << "a step on";
  // Under a pixel's radius the globe is drawn as it is.
  const SurfaceFrame tiny{98.5, 0.5 / s.earth_radius, 0xC0C0FF};
  const GlobeView t = keptGlobeView(s, tiny, 12.345, 67.89);
  EXPECT_EQ(t.lat, 12.345);
  EXPECT_EQ(t.lon, 67.89);
  EXPECT_EQ(t.frame.scale, tiny.scale);
}

}  // namespace
}  // namespace q7
