#include "sky/passes.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <thread>

namespace q7 {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
/// WGS-84 equatorial radius (km) and flattening.
constexpr double kA = 6378.137;
constexpr double kF = 1 / 298.257223563;
/// The Earth's turn against the stars (rad/s).
constexpr double kEarthRate = 7.292115e-5;
/// WGS-72's gravitational parameter, the one SGP4's mean motions are given in.
constexpr double kMu = wgs72::kMu;

double dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double norm(const std::array<double, 3>& a) { return std::sqrt(dot(a, a)); }

std::array<double, 3> turnBy(const std::array<double, 3>& r, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {r[0] * c + r[1] * s, -r[0] * s + r[1] * c, r[2]};
}

/// The Sun's Earth-fixed position over a search, from its slow part worked
/// out at whole hours and interpolated: it moves 0.04° an hour among the
/// stars, so the straight line between hours is off by far less than an
/// arcsecond. Worked out all at once the table may be shared between
/// threads; otherwise each hour is worked out when first asked for.
class SunHours {
 public:
  SunHours(SkyTime origin, double hours, bool now)
      : origin_(origin), nodes_(static_cast<size_t>(std::ceil(std::max(0.0, hours))) + 2), have_(nodes_.size()) {
    if (now) {
      for (size_t k = 0; k < nodes_.size(); ++k) node(k);
    }
  }
  std::array<double, 3> at(SkyTime t) const {
    const double hours = secondsBetween(origin_, t) / 3600;
    const size_t k = static_cast<size_t>(std::clamp(std::floor(hours), 0.0, static_cast<double>(nodes_.size() - 2)));
    const SunOfDate& a = node(k);
    const SunOfDate& b = node(k + 1);
    const double w = hours - static_cast<double>(k);
    SunOfDate s;
    for (int i = 0; i < 3; ++i) s.r[i] = a.r[i] + (b.r[i] - a.r[i]) * w;
    s.eqeq = a.eqeq + (b.eqeq - a.eqeq) * w;
    return sunEarthFixed(s, t);
  }

 private:
  const SunOfDate& node(size_t k) const {
    if (!have_[k]) {
      nodes_[k] = sunOfDate(later(origin_, static_cast<double>(k) * 3600));
      have_[k] = true;
    }
    return nodes_[k];
  }
  SkyTime origin_;
  mutable std::vector<SunOfDate> nodes_;
  mutable std::vector<char> have_;
};

std::string stamp(SkyTime t, double offsetHours, const char* pattern) {
  const SkyTime local = later(t, offsetHours * 3600);
  int y = 0, mo = 0, d = 0, hmsf[4] = {0, 0, 0, 0};
  // UTC's own calendar, so that a leap second reads 23:59:60.
  if (eraD2dtf(offsetHours == 0 ? "UTC" : "", 0, local.jd, local.fraction, &y, &mo, &d, hmsf) != 0 &&
      y == 0) {
    return "?";
  }
  char text[40];
  std::snprintf(text, sizeof text, pattern, y, mo, d, hmsf[0], hmsf[1], hmsf[2]);
  return text;
}

}  // namespace

std::string observerError(const Observer& o) {
  if (!std::isfinite(o.lat) || o.lat < -90 || o.lat > 90) return "観測地の緯度は -90°から 90°までです。";
  if (!std::isfinite(o.lon) || o.lon < -180 || o.lon > 360) return "観測地の経度は -180°から 360°までです。";
  if (!std::isfinite(o.height) || o.height < -0.5 || o.height > 9) return "観測地の高さは -0.5 km から 9 km までです。";
  return "";
}

std::array<double, 3> observerPosition(const Observer& o) {
  const double e2 = kF * (2 - kF);
  const double sl = std::sin(o.lat * kDeg);
  const double cl = std::cos(o.lat * kDeg);
  const double n = kA / std::sqrt(1 - e2 * sl * sl);
  return {(n + o.height) * cl * std::cos(o.lon * kDeg), (n + o.height) * cl * std::sin(o.lon * kDeg),
          (n * (1 - e2) + o.height) * sl};
}

std::array<double, 3> temeToEarthFixed(const std::array<double, 3>& teme, SkyTime t) {
  return turnBy(teme, gmst1982(t.jd + t.fraction));
}

LookAngles lookAngles(const Observer& o, const std::array<double, 3>& p) {
  const std::array<double, 3> at = observerPosition(o);
  const double dx = p[0] - at[0], dy = p[1] - at[1], dz = p[2] - at[2];
  const double sl = std::sin(o.lat * kDeg), cl = std::cos(o.lat * kDeg);
  const double so = std::sin(o.lon * kDeg), co = std::cos(o.lon * kDeg);
  const double east = -so * dx + co * dy;
  const double north = -sl * co * dx - sl * so * dy + cl * dz;
  const double up = cl * co * dx + cl * so * dy + sl * dz;
  LookAngles out;
  out.range = std::sqrt(dx * dx + dy * dy + dz * dz);
  out.elevation = std::atan2(up, std::hypot(east, north)) / kDeg;
  out.azimuth = std::atan2(east, north) / kDeg;
  if (out.azimuth < 0) out.azimuth += 360;
  return out;
}

double sunElevation(const Observer& o, SkyTime t) { return lookAngles(o, sunPosition(t)).elevation; }

PassTarget passTargetOf(const MeanElements& set) {
  PassTarget target;
  auto model = std::make_shared<Sgp4>(set);
  const double epochJd = set.epochJd, epochFraction = set.epochJdFraction;
  target.position = [model, epochJd, epochFraction](SkyTime t, std::array<double, 3>& out) {
    if (model->initError() != 0) return false;
    const double minutes = ((t.jd - epochJd) + (t.fraction - epochFraction)) * 1440;
    std::array<double, 3> r{}, v{};
    if (model->propagate(minutes, r, v) != 0) return false;
    out = temeToEarthFixed(r, t);
    return true;
  };
  if (set.meanMotion > 0 && set.eccentricity >= 0 && set.eccentricity < 1) {
    const double n = set.meanMotion * 2 * kPi / 86400;  // rad/s
    const double a = std::cbrt(kMu / (n * n));
    const double e = set.eccentricity;
    // SGP4's periodic terms and the lunar and solar ones move the radius by
    // tens of km, more for deep-space orbits: keep a generous margin.
    target.rMin = a * (1 - e) * 0.97 - 30;
    target.rMax = a * (1 + e) * 1.03 + 30;
    const double rp = a * (1 - e);
    target.rate = std::sqrt(kMu * a * (1 - e * e)) / (rp * rp) * 1.1;
  }
  return target;
}

namespace {

struct Sample {
  SkyTime t;
  double f = 0;   ///< elevation − minimum (deg); −inf where it cannot be flown
  bool ok = false;
};

class Search {
 public:
  Search(const PassTarget& target, const Observer& o, double minElevation)
      : target_(target), o_(o), min_(minElevation), at_(observerPosition(o)) {}

  bool look(SkyTime t, LookAngles& out, std::array<double, 3>* where = nullptr) {
    std::array<double, 3> p{};
    if (!target_.position(t, p)) return false;
    out = lookAngles(o_, p);
    if (where) *where = p;
    return true;
  }
  Sample sample(SkyTime t) {
    Sample s;
    s.t = t;
    LookAngles a;
    s.ok = look(t, a);
    s.f = s.ok ? a.elevation - min_ : -std::numeric_limits<double>::infinity();
    return s;
  }
  /// Seconds that certainly pass before the target can rise above the
  /// minimum, judged by its angle from the observer about the Earth's centre.
  double certainlyBelowFor(SkyTime t) {
    if (target_.rMax <= 0 || target_.rate <= 0) return 0;
    std::array<double, 3> p{};
    if (!target_.position(t, p)) return 0;
    const double rObs = norm(at_);
    const double cosAngle = std::clamp(dot(p, at_) / (norm(p) * rObs), -1.0, 1.0);
    const double angle = std::acos(cosAngle);
    // The widest angle from which a satellite at rMax clears the limit (one
    // degree lower, for safety), from the triangle observer–centre–satellite.
    const double el = std::max(-90.0, min_ - 1) * kDeg;
    const double reach = std::acos(std::clamp(rObs * std::cos(el) / target_.rMax, -1.0, 1.0)) - el;
    if (angle <= reach) return 0;
    return (angle - reach) / (target_.rate + kEarthRate);
  }
  /// The moment in [a, b] where f crosses zero, f(a) and f(b) of opposite signs.
  SkyTime root(Sample a, Sample b) {
    for (int i = 0; i < 60 && secondsBetween(a.t, b.t) > 0.005; ++i) {
      Sample m = sample(later(a.t, secondsBetween(a.t, b.t) / 2));
      if ((m.f >= 0) == (a.f >= 0)) a = m; else b = m;
    }
    return a.f >= 0 ? a.t : b.t;
  }
  /// The highest point in [a, b] (golden section; elevation is single-peaked there).
  Sample highest(SkyTime a, SkyTime b) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    double lo = 0, hi = secondsBetween(a, b);
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    Sample s1 = sample(later(a, x1)), s2 = sample(later(a, x2));
    while (hi - lo > 0.02) {
      if (s1.f < s2.f) {
        lo = x1; x1 = x2; s1 = s2; x2 = lo + g * (hi - lo); s2 = sample(later(a, x2));
      } else {
        hi = x2; x2 = x1; s2 = s1; x1 = hi - g * (hi - lo); s1 = sample(later(a, x1));
      }
    }
    return s1.f >= s2.f ? s1 : s2;
  }
  PassPoint point(SkyTime t) {
    PassPoint p;
    p.t = t;
    LookAngles a;
    if (look(t, a)) {
      p.azimuth = a.azimuth;
      p.elevation = a.elevation;
    }
    return p;
  }
  /// In sunlight while the observer's Sun is below twilight.
  bool seen(SkyTime t, const SunHours& sun) {
    // The sky's darkness first: by day the satellite need not be flown.
    const std::array<double, 3> s = sun.at(t);
    if (lookAngles(o_, s).elevation >= kTwilight) return false;
    std::array<double, 3> p{};
    LookAngles a;
    return look(t, a, &p) && sunlit(p, s);
  }

 private:
  const PassTarget& target_;
  Observer o_;
  double min_;
  std::array<double, 3> at_;
};

/// Marks the part of the pass in which it can be seen.
void judgeVisibility(Search& search, Pass& pass, const SunHours& sun) {
  const double length = secondsBetween(pass.rise.t, pass.set.t);
  const int steps = std::max(2, static_cast<int>(std::ceil(length / 10)));
  bool before = search.seen(pass.rise.t, sun);
  SkyTime tBefore = pass.rise.t;
  if (before) {
    pass.visible = true;
    pass.visibleFrom = pass.rise.t;
    pass.visibleTo = pass.rise.t;
  }
  for (int i = 1; i <= steps; ++i) {
    const SkyTime t = later(pass.rise.t, length * i / steps);
    const bool now = search.seen(t, sun);
    if (now != before) {
      // Refine where it enters or leaves the shadow or the twilight.
      SkyTime a = tBefore, b = t;
      while (secondsBetween(a, b) > 0.5) {
        const SkyTime m = later(a, secondsBetween(a, b) / 2);
        if (search.seen(m, sun) == before) a = m; else b = m;
      }
      if (now) {
        if (!pass.visible) pass.visibleFrom = b;
        pass.visible = true;
      }
      pass.visibleTo = now ? t : a;
    } else if (now) {
      pass.visibleTo = t;
    }
    before = now;
    tBefore = t;
  }
  std::array<double, 3> p{};
  LookAngles a;
  if (search.look(pass.highest.t, a, &p)) pass.sunlitAtHighest = sunlit(p, sun.at(pass.highest.t));
}

}  // namespace

namespace {

PassList findPassesWith(const PassTarget& target, const Observer& o, SkyTime from, double days,
                        double minElevation, const SunHours& sun) {
  PassList out;
  Search search(target, o, minElevation);
  const double span = days * 86400;
  // The fine step: a hundred and twentieth of the shortest revolution the
  // bounds allow, between 10 s and 60 s; a low orbit's pass above 10° lasts
  // minutes, and a pass between two samples is still found as a peak.
  double step = 60;
  if (target.rate > 0) step = std::clamp(2 * kPi / target.rate / 120, 10.0, 60.0);

  std::vector<Sample> run;  // consecutive fine samples
  bool anyFlown = false, allUp = true;

  auto addPass = [&](Pass p) {
    if (!out.passes.empty() && std::fabs(secondsBetween(out.passes.back().rise.t, p.rise.t)) < 1) {
      // A second peak of the same pass: keep the higher.
      if (p.highest.elevation > out.passes.back().highest.elevation) out.passes.back().highest = p.highest;
      return;
    }
    out.passes.push_back(p);
  };

  // Passes whose peak is at sample i of the run (i is a local maximum).
  auto peakAt = [&](size_t i) {
    const SkyTime a = run[i > 0 ? i - 1 : i].t;
    const SkyTime b = run[i + 1 < run.size() ? i + 1 : i].t;
    Sample top = secondsBetween(a, b) > 0 ? search.highest(a, b) : run[i];
    if (run[i].f > top.f) top = run[i];
    if (!top.ok || top.f < 0) return;
    Pass pass;
    // Rise: the last sample below before the peak.
    size_t k = i;
    while (k > 0 && run[k - 1].f >= 0) --k;
    if (k == 0 && run[0].f >= 0) {
      pass.riseAtStart = true;
      pass.rise = search.point(run[0].t);
    } else {
      const Sample below = k > 0 ? run[k - 1] : run[0];
      const Sample above = secondsBetween(below.t, top.t) > 0 && run[k].f >= 0 && k <= i ? run[k] : top;
      pass.rise = search.point(search.root(below, above.f >= 0 ? above : top));
    }
    size_t m = i;
    while (m + 1 < run.size() && run[m + 1].f >= 0) ++m;
    if (m + 1 >= run.size()) {
      pass.setAtEnd = true;
      pass.set = search.point(run.back().t);
    } else {
      const Sample above = run[m].f >= 0 && m >= i ? run[m] : top;
      pass.set = search.point(search.root(above, run[m + 1]));
    }
    pass.highest = search.point(top.t);
    judgeVisibility(search, pass, sun);
    addPass(pass);
  };

  auto closeRun = [&](bool atEnd) {
    for (size_t i = 0; i < run.size(); ++i) {
      const bool left = i == 0 ? (run[i].f >= 0) : run[i].f >= run[i - 1].f;
      const bool right = i + 1 == run.size() ? (atEnd || run[i].f >= 0) : run[i].f > run[i + 1].f;
      if (run[i].ok && left && right) peakAt(i);
    }
    run.clear();
  };

  double at = 0;
  while (true) {
    const SkyTime t = later(from, at);
    const double skip = run.empty() || run.back().f < -5 ? search.certainlyBelowFor(t) : 0;
    if (skip > 2 * step) {
      allUp = false;
      anyFlown = true;
      closeRun(false);
      at += skip - step;
      if (at >= span) break;
      continue;
    }
    const Sample s = search.sample(t);
    anyFlown = anyFlown || s.ok;
    if (!s.ok || s.f < 0) allUp = false;
    if (!s.ok) {
      closeRun(false);
    } else {
      run.push_back(s);
    }
    if (at >= span) break;
    at = std::min(span, at + step);
  }
  const bool lastUp = !run.empty() && run.back().f >= 0;
  closeRun(lastUp);

  if (!anyFlown) {
    out.outcome = PassOutcome::kCannotFly;
    out.passes.clear();
  } else if (allUp) {
    out.outcome = PassOutcome::kAlwaysUp;
    out.passes.clear();
  } else if (out.passes.empty()) {
    out.outcome = PassOutcome::kNeverUp;
  }
  return out;
}

}  // namespace

PassList findPasses(const PassTarget& target, const Observer& o, SkyTime from, double days,
                    double minElevation) {
  const SunHours sun(from, days * 24, false);
  return findPassesWith(target, o, from, days, minElevation, sun);
}

std::vector<PassList> findPassesOfAll(const std::vector<MeanElements>& sets, const Observer& o, SkyTime from,
                                      double days, double minElevation, unsigned threads,
                                      std::atomic<size_t>* done, const std::atomic<bool>* cancel) {
  std::vector<PassList> found(sets.size());
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(1, sets.size())));
  const SunHours sun(from, days * 24, true);
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t k = next++; k < sets.size(); k = next++) {
      if (cancel != nullptr && cancel->load()) return;
      found[k] = findPassesWith(passTargetOf(sets[k]), o, from, days, minElevation, sun);
      if (done != nullptr) ++*done;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned w = 1; w < threads; ++w) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return found;
}

const std::vector<NamedPlace>& observerPlaces() {
  // Launch sites as the program's presets give them; cities at their
  // prefectural offices (geodetic, rounded to 0.01°).
  static const std::vector<NamedPlace> places = {
      {"種子島宇宙センター", {30.4, 130.966667, 0}}, {"内之浦宇宙空間観測所", {31.25, 131.08, 0.2}},
      {"札幌", {43.06, 141.35, 0.02}},               {"仙台", {38.27, 140.87, 0.04}},
      {"東京", {35.69, 139.69, 0.04}},               {"名古屋", {35.18, 136.91, 0.02}},
      {"大阪", {34.69, 135.52, 0.01}},               {"広島", {34.40, 132.46, 0.01}},
      {"福岡", {33.61, 130.42, 0.01}},               {"鹿児島", {31.56, 130.56, 0.01}},
      {"那覇", {26.21, 127.68, 0.01}},
  };
  return places;
}

ChartPoint chartPoint(double azimuth, double elevation, double cx, double cy, double radius) {
  const double r = radius * (90 - std::clamp(elevation, 0.0, 90.0)) / 90;
  ChartPoint p;
  p.x = cx - r * std::sin(azimuth * kDeg);
  p.y = cy - r * std::cos(azimuth * kDeg);
  return p;
}

std::vector<ChartPoint> chartPath(const PassTarget& target, const Observer& o, const Pass& pass, double cx,
                                  double cy, double radius, double step) {
  std::vector<ChartPoint> out;
  const double length = secondsBetween(pass.rise.t, pass.set.t);
  const int count = std::max(1, static_cast<int>(std::ceil(length / step)));
  const SunHours sun(pass.rise.t, length / 3600, false);
  for (int i = 0; i <= count; ++i) {
    const SkyTime t = later(pass.rise.t, std::min(length, i * step));
    std::array<double, 3> p{};
    if (!target.position(t, p)) continue;
    const LookAngles a = lookAngles(o, p);
    ChartPoint c = chartPoint(a.azimuth, a.elevation, cx, cy, radius);
    const std::array<double, 3> s = sun.at(t);
    c.visible = lookAngles(o, s).elevation < kTwilight && sunlit(p, s);
    out.push_back(c);
  }
  return out;
}

std::string compassWord(double azimuth) {
  static const char* const kWords[16] = {"北", "北北東", "北東", "東北東", "東", "東南東", "南東", "南南東",
                                         "南", "南南西", "南西", "西南西", "西", "西北西", "北西", "北北西"};
  double a = std::fmod(azimuth, 360);
  if (a < 0) a += 360;
  const int k = static_cast<int>(std::floor(a / 22.5 + 0.5)) % 16;
  return kWords[k];
}

std::string isoUtcText(SkyTime t) { return stamp(t, 0, "%04d-%02d-%02dT%02d:%02d:%02dZ"); }

std::string jstText(SkyTime t) { return stamp(t, 9, "%04d-%02d-%02d %02d:%02d:%02d"); }

DayNight dayNight(SkyTime t) {
  const std::array<double, 3> sun = sunPosition(t);
  DayNight out;
  out.sunLat = std::atan2(sun[2], std::hypot(sun[0], sun[1])) / kDeg;
  out.sunLon = std::atan2(sun[1], sun[0]) / kDeg;
  out.southDark = out.sunLat >= 0;
  // The Sun on the horizon: sin φ sin δ + cos φ cos δ cos(λ − λs) = 0. At an
  // equinox the tangent of δ vanishes and the line runs up the two
  // meridians 90° from the Sun, from pole to pole.
  const double tanDec = std::tan((out.southDark ? std::max(out.sunLat, 1e-9) : out.sunLat) * kDeg);
  std::vector<double> lons;
  for (int lon = -180; lon <= 180; ++lon) lons.push_back(lon);
  for (double side : {-90.0, 90.0}) {
    double lon = out.sunLon + side;
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    lons.push_back(lon);
  }
  std::sort(lons.begin(), lons.end());
  out.boundary.reserve(lons.size());
  for (double lon : lons) {
    const double c = std::cos((lon - out.sunLon) * kDeg);
    out.boundary.push_back({std::atan(-c / tanDec) / kDeg, lon});
  }
  return out;
}

}  // namespace q7
