/*
 * Turns a vector about one axis by a right-handed angle in degrees, with π taken as 4·atan(1). For
 * example, turn_z({1,0,0}, 90) gives about {0,1,0}.
 */
#pragma once
#include <array>
#include <cmath>

namespace q7 {

using Vec3 = std::array<double, 3>;

// Elementary turns by an angle in degrees.
inline Vec3 turn_z(const Vec3& v, double deg) {
  const double a = deg / 180 * (4 * std::atan(1.0));
  return {v[0] * std::cos(a) - v[1] * std::sin(a), v[0] * std::sin(a) + v[1] * std::cos(a), v[2]};
}
inline Vec3 turn_x(const Vec3& v, double deg) {
  const double a = deg / 180 * (4 * std::atan(1.0));
  return {v[0], v[1] * std::cos(a) - v[2] * std::sin(a), v[1] * std::sin(a) + v[2] * std::cos(a)};
}
inline Vec3 turn_y(const Vec3& v, double deg) {
  // Here z turns toward x: turn_y({0,0,1}, 90) gives about {1,0,0}.
  const double a = deg / 180 * (4 * std::atan(1.0));
  return {v[0] * std::cos(a) + v[2] * std::sin(a), v[1], v[2] * std::cos(a) - v[0] * std::sin(a)};
}

}  // namespace q7
