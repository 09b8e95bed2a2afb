/*
 * Turns each tick's state into a FlightSample, which feeds a bounded graph history and a
 * ring-buffered CSV log. Also steps the time-warp factor and places the 2D view's velocity and
 * gravity arrows. FlightHistory::add spreads each sample over series that halve their resolution
 * when full. FlightLog::add keeps one row per tick, which writeCsv streams out row by row.
 */
#include "trace/flight.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "elements/flattening.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "trace/orbit.h"

namespace q7 {

FlightSample sampleOf(const SimState& s, double lat, double lon, int stage) {
  FlightSample f;
  f.time = s.sim_time;
  f.stage = stage;
  f.x = s.plane_x;
  f.y = s.plane_y;
  f.vx = s.plane_vx;
  f.vy = s.plane_vy;
  f.lat = lat;
  f.lon = lon;
  f.radius = std::hypot(f.x, f.y);
  f.altitude = f.radius - s.earth_radius;
  f.speed = std::hypot(f.vx, f.vy);
  f.flightPathAngle = s.flight_path_angle;
  f.flightAzimuth = s.flight_azimuth;
  f.kinetic = f.speed * f.speed / 2;
  f.potential = -s.gm / f.radius;
  f.total = f.kinetic + f.potential;
  f.momentum = std::fabs(f.x * f.vy - f.y * f.vx);
  // −μ(1 − e²)/(2L) is −μ/(2A) for an ellipse and holds for the open
  // conics too, so the drift of an escape is measured as well.
  f.energyReference = s.semi_latus > 0 ? -s.gm * (1 - s.eccentricity * s.eccentricity) / (2 * s.semi_latus)
                                       : std::numeric_limits<double>::quiet_NaN();
  // A negative semi_latus gives NaN here and zero gives 0. The drift then comes out non-finite,
  // and BoundedSeries::add drops it.
  f.momentumReference = std::sqrt(s.gm * s.semi_latus);
  f.tickSeconds = s.interval_ms / 1000 * s.steps_per_tick;
  if (legFeelsFlattening(s)) {
    const auto wrap = [](double deg) { return deg - 360 * std::floor(deg / 360); };
    // Both angles are folded into [0, 360): −30 becomes 330 and 370 becomes 10.
    f.node = wrap(s.node_lon + s.stage_earth_angle + s.node_shift);
    f.perigee = wrap(s.perigee_arg - s.start_anomaly + s.perigee_shift);
  }
  return f;
}

double energyDriftPpm(const FlightSample& f) {
  // Dividing by the magnitude keeps the sign of total − reference: reference −30 and total −29.97
  // give +1000 ppm.
  return (f.total - f.energyReference) / std::fabs(f.energyReference) * 1e6;
}

double momentumDriftPpm(const FlightSample& f) {
  return (f.momentum - f.momentumReference) / f.momentumReference * 1e6;
}

// A capacity below 2 is raised to 2 so that a merge always frees a slot.
BoundedSeries::BoundedSeries(size_t capacity) : capacity_(std::max<size_t>(capacity, 2)) {
  buckets_.reserve(capacity_);
}

void BoundedSeries::clear() {
  buckets_.clear();
  span_ = 1;
  pending_ = 0;
}

void BoundedSeries::add(double t, double value) {
  if (!std::isfinite(value)) return;
  // The last bucket takes samples until it holds span_ of them; only then is a new bucket opened.
  if (!buckets_.empty() && pending_ < span_) {
    Bucket& b = buckets_.back();
    b.t1 = t;
    b.min = std::min(b.min, value);
    b.max = std::max(b.max, value);
    b.last = value;
    ++pending_;
    return;
  }
  if (buckets_.size() == capacity_) {
    // Full: pairs merge, each keeping its extremes; the resolution halves.
    size_t k = 0;
    // With capacity 4, the fifth sample merges four single buckets into two of span 2, and the
    // ninth merges again, to span 4. With an odd count, the last bucket is carried over unmerged.
    for (size_t i = 0; i + 1 < buckets_.size(); i += 2) {
      const Bucket& a = buckets_[i];
      const Bucket& b = buckets_[i + 1];
      buckets_[k++] = {a.t0, b.t1, std::min(a.min, b.min), std::max(a.max, b.max), b.last};
    }
    if (buckets_.size() % 2 == 1) buckets_[k++] = buckets_.back();
    buckets_.resize(k);
    span_ *= 2;
  }
  buckets_.push_back({t, t, value, value, value});
  pending_ = 1;
}

void FlightHistory::add(const FlightSample& f) {
  // A change of stage after the first sample marks a burn; the first sample only sets stage.
  if (stage != 0 && f.stage != stage && burns.size() < kMaxBurns) burns.push_back(f.time);
  stage = f.stage;
  const auto unwrapped = [](double angle, double& last) {
    if (!std::isfinite(angle)) return angle;
    // The angle moves by whole turns to lie nearest the last one: last 5 and new 358 give −2. A
    // NaN angle leaves last untouched, so the series resumes where it stopped.
    if (std::isfinite(last)) angle += 360 * std::round((last - angle) / 360);
    last = angle;
    return angle;
  };
  // The order must follow the Series enum, since each value goes to series[i].
  const double values[SeriesCount] = {f.altitude, f.speed, f.kinetic, f.potential, f.total, f.energyReference,
                                      f.momentum, f.momentumReference, energyDriftPpm(f), momentumDriftPpm(f),
                                      unwrapped(f.node, lastNode), unwrapped(f.perigee, lastPerigee)};
  for (size_t i = 0; i < SeriesCount; ++i) series[i].add(f.time, values[i]);
}

void FlightHistory::clear() {
  for (auto& s : series) s.clear();
  burns.clear();
  stage = 0;
  // NaN makes the next flight's first angle be kept as given.
  lastNode = lastPerigee = std::numeric_limits<double>::quiet_NaN();
}

void FlightLog::add(const FlightSample& f) {
  if (rows_.size() == kMaxRows) rows_.pop_front();
  if (tickSeconds_ == 0 && f.tickSeconds > 0) {
    tickSeconds_ = f.tickSeconds;
    // The decimals of the tick's length as it is specified (7.18 s: 2),
    // not of the binary value that stands for it.
    timeDecimals_ = 0;
    while (timeDecimals_ < 9) {
      const double scale = std::pow(10.0, timeDecimals_);
      // Finds the fewest decimals that reproduce the tick: 7.18 rounds to 7 at 0 decimals and to
      // 7.2 at 1, and matches at 2.
      if (std::fabs(std::round(tickSeconds_ * scale) / scale - tickSeconds_) < 1e-9 * std::max(1.0, tickSeconds_)) break;
      ++timeDecimals_;
    }
  }
  // The clock adds the tick's length again and again and gathers rounding
  // noise (18955.20000000056); the time of a tick is its count × its length.
  const double time = tickSeconds_ > 0 ? static_cast<double>(std::llround(f.time / tickSeconds_)) * tickSeconds_ : f.time;
  rows_.push_back({time, f.stage, f.lat, f.lon, f.altitude, f.radius, f.speed, f.flightPathAngle,
                   f.flightAzimuth, f.kinetic, f.potential, f.total, f.momentum});
}

void FlightLog::clear() {
  rows_.clear();
  tickSeconds_ = 0;
  timeDecimals_ = 0;
}

namespace {
/// Appends the shortest text that reads back as v (as plainNumber, without
/// a string of its own per number: a log has millions of them).
void appendNumber(std::string& line, double v) {
  // Zero, −0 included, is written as 0. std::to_chars with no precision gives the shortest text
  // that reads back exactly.
  if (v == 0) {
    line += '0';
    return;
  }
  std::array<char, 32> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  line.append(buf.data(), res.ptr);
}
}  // namespace

void FlightLog::writeCsv(const std::function<void(std::string_view)>& put) const {
  put("\xEF\xBB\xBF"
      "時間(s),段,緯度(度),経度(度),高度(km),動径(km),速度(km/s),飛行経路角(度),飛行方位角(度),"
      "運動エネルギー(km²/s²),位置エネルギー(km²/s²),全エネルギー(km²/s²),角運動量(km²/s)\r\n");
  // Two decimals give the pattern 0.00; until a tick length is known, the time is printed by
  // plainNumber.
  const std::string timePattern = timeDecimals_ == 0 ? "0" : "0." + std::string(static_cast<size_t>(timeDecimals_), '0');
  std::string line;
  for (const Row& r : rows_) {
    line.clear();
    line += tickSeconds_ > 0 ? formatNumber(r.time, timePattern) : plainNumber(r.time);
    line += ',';
    line += plainNumber(r.stage);
    for (double v : {r.lat, r.lon, r.altitude, r.radius, r.speed, r.flightPathAngle, r.flightAzimuth, r.kinetic,
                     r.potential, r.total, r.momentum}) {
      line += ',';
      // A non-finite value leaves its cell empty, so no NaN or infinity appears in the file.
      if (std::isfinite(v)) appendNumber(line, v);
    }
    line += "\r\n";
    put(line);
  }
}

FileError FlightLog::save(const std::string& path) const {
  FileWriter out(path);
  writeCsv([&out](std::string_view piece) { out.write(piece); });
  return out.commit();
}

void TimeWarp::set(int f) {
  for (size_t i = 0; i < kFactors.size(); ++i) {
    // A factor not in kFactors leaves the index as it was.
    if (kFactors[i] == f) index = static_cast<int>(i);
  }
}

std::string TimeWarp::label() const { return "×" + plainNumber(factor()); }

double velocityArrowPixels(double speed) {
  // Each tenfold adds a fixed length, never below kShortest: 7.8 km/s gives 15 · log10(780) ≈ 43
  // px, and speeds up to about 0.034 km/s get 8 px.
  return std::max(OrbitArrows::kShortest,
                  OrbitArrows::kVelocityPixelsPerDecade * std::log10(speed / OrbitArrows::kVelocityZero));
}

double gravityArrowPixels(double acceleration) {
  return std::max(OrbitArrows::kShortest,
                  OrbitArrows::kGravityPixelsPerDecade * std::log10(acceleration / OrbitArrows::kGravityZero));
}

OrbitArrows orbitArrows(const SimState& s) {
  // The satellite's point and directions in the 2D view, as the track's
  // points are placed there (q across, p up), turned by the leg's offset.
  const auto turn = [&s](double p, double q, double& p2, double& q2) { turnToView2D(s, p, q, p2, q2); };
  double p = 0, q = 0, vp = 0, vq = 0;
  turn(s.plane_y, s.plane_x, p, q);
  turn(s.plane_vy, s.plane_vx, vp, vq);
  OrbitArrows a;
  const double x = s.view2d_cx + q * s.view2d_scale;
  // Screen y grows downwards, so p is subtracted.
  const double y = s.view2d_cy - p * s.view2d_scale;
  const double v = std::hypot(vp, vq);
  if (v > 0) {
    // k turns the velocity into a vector of the arrow's pixel length.
    const double k = velocityArrowPixels(v) / v;
    a.velocity = {x, y, x + vq * k, y - vp * k};
  } else {
    a.velocity = {x, y, x, y};
  }
  const double r = std::hypot(p, q);
  if (r > 0) {
    const double g = s.gm / (r * r);  // km/s²
    const double k = gravityArrowPixels(g) / r;
    // The arrow runs back along (q, p) towards the centre, with y flipped for the screen.
    a.gravity = {x, y, x - q * k, y + p * k};
  } else {
    a.gravity = {x, y, x, y};
  }
  return a;
}

std::array<Arrow, 2> arrowHead(const Arrow& a, double length) {
  const double dx = a.x2 - a.x1;
  const double dy = a.y2 - a.y1;
  const double n = std::hypot(dx, dy);
  // A zero-length arrow has no direction, so both strokes collapse onto its tip.
  if (n == 0) return {Arrow{a.x2, a.y2, a.x2, a.y2}, Arrow{a.x2, a.y2, a.x2, a.y2}};
  const double ux = dx / n, uy = dy / n;
  const double c = std::cos(0.45), sn = std::sin(0.45);  // about 26° either side
  // Each stroke runs back from the tip along the arrow, turned 0.45 rad to one side or the other.
  return {Arrow{a.x2, a.y2, a.x2 - length * (ux * c - uy * sn), a.y2 - length * (uy * c + ux * sn)},
          Arrow{a.x2, a.y2, a.x2 - length * (ux * c + uy * sn), a.y2 - length * (uy * c - ux * sn)}};
}

}  // namespace q7
