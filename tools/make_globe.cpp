// Writes the wireframe Earth model: a latitude/longitude graticule of
// 10-degree cells closed by triangles at the poles, radius 100 (one Earth
// radius), faces wound counter-clockwise as seen from outside.
//
// Model frame: x to latitude 0 / longitude 90 E, y to the north pole,
// z to latitude 0 / longitude 0.
//
//   make_globe [out.csv]     (default: standard output)
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kStep = 10;                        // degrees between graticule lines
constexpr int kRings = 180 / kStep - 1;          // latitude rings without the poles
constexpr int kMeridians = 360 / kStep;
constexpr double kRadius = 100;

std::string number(double v) {
  if (std::fabs(v) < 5e-7) v = 0;  // no "-0.000000"
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  const double pi = 4 * std::atan(1.0);
  std::vector<std::array<double, 3>> vertices;
  const auto add = [&](double latDeg, double lonDeg) {
    const double phi = latDeg * pi / 180;
    const double lam = lonDeg * pi / 180;
    vertices.push_back({kRadius * std::cos(phi) * std::sin(lam), kRadius * std::sin(phi),
                        kRadius * std::cos(phi) * std::cos(lam)});
  };
  add(90, 0);  // vertex 0: north pole
  for (int r = 0; r < kRings; ++r) {
    for (int m = 0; m < kMeridians; ++m) add(90 - kStep * (r + 1), m * kStep - 180);
  }
  add(-90, 0);  // last vertex: south pole
  const int south = static_cast<int>(vertices.size()) - 1;
  const auto at = [](int ring, int meridian) { return 1 + ring * kMeridians + (meridian % kMeridians); };

  // Each face: corner count and corners counter-clockwise from outside
  // (east is to the right and north up when the surface is seen from outside).
  std::vector<std::vector<int>> faces;
  for (int m = 0; m < kMeridians; ++m) faces.push_back({at(0, m), at(0, m + 1), 0});
  for (int r = 0; r + 1 < kRings; ++r) {
    // ring r lies north of ring r + 1
    for (int m = 0; m < kMeridians; ++m) {
      faces.push_back({at(r + 1, m), at(r + 1, m + 1), at(r, m + 1), at(r, m)});
    }
  }
  for (int m = 0; m < kMeridians; ++m) faces.push_back({south, at(kRings - 1, m + 1), at(kRings - 1, m)});

  std::ostringstream out;
  out << vertices.size() << ",0,0\r\n";
  for (const auto& v : vertices) out << number(v[0]) << ',' << number(v[1]) << ',' << number(v[2]) << "\r\n";
  out << faces.size() << ",0,0,0,0\r\n";
  for (const auto& f : faces) {
    out << f.size();
    for (size_t i = 0; i < 4; ++i) out << ',' << (i < f.size() ? f[i] : 0);
    out << "\r\n";
  }
  if (argc > 1) {
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
  }
  std::cout << out.str();
  return 0;
}
