/*
 * Loads element sets into satellites, each paired with its own SGP4 model, and flies the shown
 * ones to a chosen moment: a TEME position is turned Earth-fixed by the sidereal angle, then into
 * geodetic latitude, longitude and height. `sats_`, `models_` and `tracks_` are parallel vectors
 * sharing one index, so `load` and `clear` change all of them together. Each placed satellite
 * keeps a two-revolution track that is moved on a revolution at a time, or rebuilt. `drawing`
 * keeps map and 3D pixels for those points until the view key changes. `placeAt` has to run before
 * `drawing` and `revolutionAhead`, which read the moment it stored.
 */
#include "sky/sky.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sky/passes.h"
#include "state/helpers.h"
#include "trace/orbit.h"

namespace q7 {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
/// WGS-72's gravitational parameter, the one SGP4's mean motions are given in.
constexpr double kMu = wgs72::kMu;
/// WGS-84 flattening.
constexpr double kFlattening = 1 / 298.257223563;

/// Minutes from a set's epoch to a moment.
double minutesFrom(const MeanElements& set, SkyTime t) {
  // Whole days and fractions are subtracted separately before summing, which keeps the fraction's
  // precision; a moment 0.25 days past the epoch gives 360 minutes.
  return ((t.jd - set.epochJd) + (t.fraction - set.epochJdFraction)) * 1440;
}

/// A TEME position turned into the Earth-fixed frame by the sidereal angle (rad).
std::array<double, 3> earthFixed(const std::array<double, 3>& r, double gmst) {
  // Rotates about z by minus the sidereal angle: x' = x·cos + y·sin and y' = −x·sin + y·cos, with
  // z kept.
  const double c = std::cos(gmst);
  const double s = std::sin(gmst);
  return {r[0] * c + r[1] * s, -r[0] * s + r[1] * c, r[2]};
}

}  // namespace

double gmstDegrees(SkyTime t) {
  // gmst1982 takes one Julian date; the fraction keeps it to well under a millisecond.
  return gmst1982(t.jd + t.fraction) / kDeg;
}

void geodeticOf(const std::array<double, 3>& r, double& lat, double& lon, double& height) {
  const double a = Sky::kEarthRadius;
  // e2 is the first eccentricity squared, f(2 − f).
  const double e2 = kFlattening * (2 - kFlattening);
  const double p = std::hypot(r[0], r[1]);
  lon = std::atan2(r[1], r[0]) / kDeg;
  // On the polar axis, latitude is ±90 by the sign of z, and height is measured from the polar
  // radius b. This also keeps the iteration below away from p near zero.
  if (p < 1e-9) {
    lat = r[2] >= 0 ? 90 : -90;
    height = std::fabs(r[2]) - a * (1 - kFlattening);
    return;
  }
  // Bowring's iteration on the reduced latitude, from the geocentric start:
  // two turns leave well under a millimetre from the ground to beyond the
  // geostationary height.
  const double b = a * (1 - kFlattening);
  const double ep2 = e2 / (1 - e2);
  double beta = std::atan2(a * r[2], b * p);
  double phi = 0;
  for (int i = 0; i < 2; ++i) {
    const double sb = std::sin(beta);
    const double cb = std::cos(beta);
    phi = std::atan2(r[2] + ep2 * b * sb * sb * sb, p - e2 * a * cb * cb * cb);
    beta = std::atan2((1 - kFlattening) * std::sin(phi), std::cos(phi));
  }
  const double sinPhi = std::sin(phi);
  // n is the prime-vertical radius of curvature at phi; a²/n equals n(1 − e2·sin²phi), which the
  // normal projection subtracts.
  const double n = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
  // The height along the normal, good near the poles as at the equator.
  const double h = p * std::cos(phi) + r[2] * sinPhi - a * a / n;
  lat = phi / kDeg;
  height = h;
}

// Code 0 gives an empty text; any code not listed, 5 among them, gets the generic text.
std::string sgp4ErrorText(int error) {
  switch (error) {
    case kSgp4Ok:
      return "";
    case kSgp4MeanElements:
      return "平均要素が範囲外です（離心率が0〜1の外か、平均半径が地球半径の0.95倍未満）";
    case kSgp4MeanMotion:
      return "平均運動が正ではありません";
    case kSgp4PerturbedEcc:
      return "摂動を加えた離心率が0〜1の外です";
    case kSgp4SemiLatus:
      return "半直弦が負になりました";
    case kSgp4Decayed:
      return "地球の中に入りました（落下済み）";
    default:
      return "計算できません";
  }
}

void Sky::clear() {
  sats_.clear();
  models_.clear();
  tracks_.clear();
  faults_.clear();
}

void Sky::load(const ElementSetFile& file) {
  clear();
  faults_ = file.faults;
  // Reserving both vectors up front means `models_.back()` below refers to the model just
  // emplaced.
  sats_.reserve(file.sets.size());
  models_.reserve(file.sets.size());
  for (size_t i = 0; i < file.sets.size(); ++i) {
    Satellite sat;
    sat.set = file.sets[i];
    // A set with no recorded line gets 0.
    sat.line = i < file.lines.size() ? file.lines[i] : 0;
    const double n = sat.set.meanMotion;  // rev/day
    // With a mean motion of 0 or less, period and heights stay 0; SGP4's initialisation reports
    // the error.
    if (n > 0) {
      sat.periodMinutes = 1440 / n;
      const double nRad = n * 2 * kPi / 86400;  // rad/s
      // Kepler's third law with WGS-72's mu gives the semi-major axis. Example: 15.5 rev/day →
      // 0.0011272 rad/s → a ≈ 6795 km, so about 417 km up on a circular orbit.
      const double a = std::cbrt(kMu / (nRad * nRad));
      sat.perigeeHeight = a * (1 - sat.set.eccentricity) - kEarthRadius;
      sat.apogeeHeight = a * (1 + sat.set.eccentricity) - kEarthRadius;
    }
    models_.emplace_back(sat.set);
    // Until placed, what SGP4 makes of the epoch.
    std::array<double, 3> r{}, v{};
    // The initialisation error comes first. Otherwise a propagation to minute 0 catches a set
    // already inside the Earth at its epoch, which `initError` does not report.
    sat.error = models_.back().initError() != kSgp4Ok ? models_.back().initError() : models_.back().propagate(0, r, v);
    sats_.push_back(std::move(sat));
  }
  tracks_.resize(sats_.size());
}

// An index past the end is ignored. Hiding a satellite unplaces it and drops its track and cached
// pixels, so showing it again needs another `placeAt` before it is drawn.
void Sky::setShown(size_t index, bool shown) {
  if (index >= sats_.size()) return;
  sats_[index].shown = shown;
  if (!shown) {
    sats_[index].placed = false;
    tracks_[index] = Track{};
  }
}

// Precondition: index is valid. The geodetic height is computed and then discarded, and false is
// returned on any SGP4 error. The sidereal angle is taken at epoch plus `minutes`, not at the
// moment placed.
bool Sky::fly(size_t index, double minutes, TrackPoint& p) {
  std::array<double, 3> v{};
  if (models_[index].propagate(minutes, p.teme, v) != kSgp4Ok) return false;
  const MeanElements& m = sats_[index].set;
  const SkyTime t = later({m.epochJd, m.epochJdFraction}, minutes * 60);
  double height = 0;
  geodeticOf(earthFixed(p.teme, gmstDegrees(t) * kDeg), p.lat, p.lon, height);
  return true;
}

void Sky::refreshTrack(size_t index, double minutes) {
  Track& track = tracks_[index];
  const double period = sats_[index].periodMinutes;
  // Example: a 90-minute period gives a step of 0.75 minutes per point.
  track.step = period / kTrackPoints;
  // Satellites loaded together start their tracks at different points of
  // their revolutions, so that they are not all recomputed at one moment.
  const double stagger = static_cast<double>(index % 16) / 16;
  // Index 5, for example, starts 5/16 of a period before the moment. Since the stagger stays at or
  // below 15/16, the moment always lies in the first revolution.
  track.start = minutes - stagger * period;
  track.points.clear();
  track.points.reserve(2 * kTrackPoints + 1);
  // kTrackPoints·2 + 1 points, 241 of them, cover two full revolutions, both ends included.
  for (int k = 0; k <= 2 * kTrackPoints; ++k) {
    TrackPoint p{};
    if (!fly(index, track.start + k * track.step, p)) break;  // the track ends where SGP4 stops
    track.points.push_back(p);
  }
  // With pixelled at 0, `drawing` works out the pixels of every point again.
  track.pixelled = 0;
}

bool Sky::trackOn(size_t index, double minutes) {
  Track& track = tracks_[index];
  const auto k = static_cast<size_t>(kTrackPoints);
  const double period = sats_[index].periodMinutes;
  // A shift needs a full track, a step matching the current period, and a moment within the second
  // revolution; anything else, a moment before the track included, is refused.
  if (track.points.size() != 2 * k + 1 || track.step != period / kTrackPoints || minutes < track.start + period ||
      minutes > track.start + 2 * period) {
    return false;
  }
  const auto half = static_cast<std::ptrdiff_t>(k);
  // Dropping the first k points makes old index k the new index 0 at the new start, leaving k+1
  // points. Indices k+1..2k are then flown, restoring 2k+1 points unless SGP4 stops early.
  track.points.erase(track.points.begin(), track.points.begin() + half);
  track.start += period;
  for (size_t j = k + 1; j <= 2 * k; ++j) {
    TrackPoint p{};
    if (!fly(index, track.start + static_cast<double>(j) * track.step, p)) break;
    track.points.push_back(p);
  }
  // The cached pixels shift with the points, so only the new tail needs working out. With all 241
  // pixelled, for example, 121 remain valid.
  if (track.pixelled > k) {
    track.map.erase(track.map.begin(), track.map.begin() + half);
    track.view.erase(track.view.begin(), track.view.begin() + half);
    track.behind.erase(track.behind.begin(), track.behind.begin() + half);
    track.pixelled -= k;
  } else {
    track.pixelled = 0;
  }
  return true;
}

// The moment is stored and every `placed` flag reset even when no satellite ends up placed.
// Satellites that are hidden or failed initialisation keep their last error and ageDays.
void Sky::placeAt(SkyTime t) {
  moment_ = t;
  const double gmst = gmstDegrees(t) * kDeg;
  std::array<double, 3> sun{};
  bool haveSun = false;
  for (size_t i = 0; i < sats_.size(); ++i) {
    Satellite& sat = sats_[i];
    sat.placed = false;
    if (!sat.shown || models_[i].initError() != kSgp4Ok) continue;
    const double minutes = minutesFrom(sat.set, t);
    sat.ageDays = minutes / 1440;
    std::array<double, 3> v{};
    // The error is rewritten at each moment, so a satellite that failed at one moment can be
    // placed at another.
    sat.error = models_[i].propagate(minutes, sat.teme, v);
    if (sat.error != kSgp4Ok) {
      // A satellite that failed loses its track, so it is rebuilt once SGP4 succeeds again.
      tracks_[i] = Track{};
      continue;
    }
    const std::array<double, 3> ground = earthFixed(sat.teme, gmst);
    geodeticOf(ground, sat.lat, sat.lon, sat.height);
    // The Sun worked out once a moment, for the first satellite placed.
    if (!haveSun) sun = sunPosition(t);
    haveSun = true;
    sat.sunlit = sunlit(ground, sun);
    sat.placed = true;
    const Track& track = tracks_[i];
    // The track is kept while the moment lies in its first revolution. Past that it is shifted if
    // possible, otherwise rebuilt; going back in time always rebuilds.
    if (track.points.empty() || minutes < track.start || minutes > track.start + sat.periodMinutes) {
      if (!trackOn(i, minutes)) refreshTrack(i, minutes);
    }
  }
}

bool Sky::isOld(size_t index) const {
  // A negative age, meaning an epoch still ahead, is never old.
  return index < sats_.size() && sats_[index].ageDays > kOldDays;
}

void Sky::aheadRange(size_t index, size_t& first, size_t& end) const {
  first = end = 0;
  const Satellite& sat = sats_[index];
  const Track& track = tracks_[index];
  // Without a placed satellite or a built track, the range is empty.
  if (!sat.placed || track.step <= 0) return;
  const double minutes = minutesFrom(sat.set, moment_);
  const double n = static_cast<double>(track.points.size());
  // f is the first point strictly after the moment. Example: start 0, step 0.75, moment 9.75 gives
  // floor(13) + 1 = 14, the point at 10.5 minutes.
  const double f = std::clamp(std::floor((minutes - track.start) / track.step) + 1, 0.0, n);
  // The point a whole period on belongs to it, whatever the rounding of the step.
  const double e =
      std::clamp(std::floor((minutes + sat.periodMinutes - track.start) / track.step + 1e-9) + 1, f, n);
  first = static_cast<size_t>(f);
  end = static_cast<size_t>(e);
}

std::vector<Sky::TrackPoint> Sky::revolutionAhead(size_t index) const {
  std::vector<TrackPoint> out;
  if (index >= sats_.size() || !sats_[index].placed) return out;
  const Satellite& sat = sats_[index];
  size_t first = 0;
  size_t end = 0;
  aheadRange(index, first, end);
  out.reserve(end - first + 1);
  // The satellite's own position comes first, then the range from `aheadRange`.
  out.push_back({sat.teme, sat.lat, sat.lon});
  out.insert(out.end(), tracks_[index].points.begin() + static_cast<long>(first),
             tracks_[index].points.begin() + static_cast<long>(end));
  return out;
}

namespace {

/// Adds a ground-track point to the map's lines, cutting the line where it
/// leaves one edge and comes in at the other (the crossing put on both edges).
void addMapPoint(const SimState& s, std::vector<std::vector<SkyPixel>>& lines, const Sky::TrackPoint*& last,
                 const Sky::TrackPoint& p, SkyPixel at) {
  // A longitude jump over 180° between neighbours is taken as a crossing of the ±180° meridian.
  if (last != nullptr && std::fabs(p.lon - last->lon) > 180) {
    // Through the ±180° meridian: where it crosses, by the unwrapped longitudes.
    const double edge = last->lon > 0 ? 180 : -180;
    const double unwrapped = p.lon + (last->lon > 0 ? 360 : -360);
    // Example: from lon 179, lat 10 to lon −179, lat 12: unwrapped is 181, f is 0.5, and the
    // crossing lies at lat 11 on both edges.
    const double f = (edge - last->lon) / (unwrapped - last->lon);
    const double lat = last->lat + f * (p.lat - last->lat);
    const MapPoint out = mapPosition(s, lat, edge);
    const MapPoint in = mapPosition(s, lat, -edge);
    lines.back().push_back({out.x, out.y});
    lines.emplace_back();
    lines.back().push_back({in.x, in.y});
  }
  lines.back().push_back(at);
  // `last` keeps the address of p, so every point passed in must stay alive until the line is
  // finished.
  last = &p;
}

struct ViewPlace {
  bool behind;
  SkyPixel at;
};

/// The 3D view's frame for TEME positions: the Earth as it stood at the
/// flight's start fixes it (x towards the Greenwich meridian then, y to the
/// north pole, longitude counted from z towards x, as the flight's own
/// points), then the viewer's turn in longitude and latitude. The turns'
/// sines and cosines are taken once per drawing.
class ViewFrame {
 public:
  ViewFrame(const SimState& s, double startGmstDeg) : s_(s) {
    cg_ = std::cos(startGmstDeg * kDeg);
    sg_ = std::sin(startGmstDeg * kDeg);
    ca_ = std::cos(-s.view_lon * kDeg);
    sa_ = std::sin(-s.view_lon * kDeg);
    cb_ = std::cos(s.view_lat * kDeg);
    sb_ = std::sin(s.view_lat * kDeg);
  }
  ViewPlace place(const std::array<double, 3>& teme) const {
    // The Earth-fixed frame at the flight's start: pz is towards Greenwich, px towards 90° east,
    // py along the polar axis.
    const double px = -teme[0] * sg_ + teme[1] * cg_;
    const double py = teme[2];
    const double pz = teme[0] * cg_ + teme[1] * sg_;
    // turn_y by −view_lon, then turn_x by view_lat.
    const double x1 = px * ca_ + pz * sa_;
    const double z1 = pz * ca_ - px * sa_;
    const double y2 = py * cb_ - z1 * sb_;
    const double z2 = py * sb_ + z1 * cb_;
    ViewPlace out{};
    // A point is behind when it falls inside the Earth's disc on screen and lies on the far side
    // (z2 < 0). Screen y grows downwards, hence the minus sign.
    out.behind = x1 * x1 + y2 * y2 <= s_.earth_radius * s_.earth_radius && z2 < 0;
    out.at = {s_.view3d_c + x1 * s_.view3d_scale, s_.view3d_c - y2 * s_.view3d_scale};
    return out;
  }

 private:
  const SimState& s_;
  double cg_, sg_, ca_, sa_, cb_, sb_;
};

}  // namespace

SkyDrawing Sky::drawing(const SimState& s, double startGmstDeg) {
  SkyDrawing d;
  const ViewFrame frame(s, startGmstDeg);
  const std::array<double, 9> key = {s.map_cx, s.map_cy, s.view3d_c, s.view3d_scale, s.view_lat, s.view_lon,
                                     s.earth_radius, startGmstDeg, 1};
  // Any change among these values makes every cached pixel stale, so all tracks are re-pixelled
  // from their first point.
  if (key != viewKey_) {
    viewKey_ = key;
    for (Track& t : tracks_) t.pixelled = 0;
  }
  for (size_t i = 0; i < sats_.size(); ++i) {
    const Satellite& sat = sats_[i];
    if (!sat.shown || !sat.placed) continue;
    Track& track = tracks_[i];
    // Only points added since the last drawing, such as the tail `trackOn` appended, get their
    // pixels worked out here.
    if (track.pixelled < track.points.size()) {
      const size_t n = track.points.size();
      track.map.resize(n);
      track.view.resize(n);
      track.behind.resize(n);
      for (size_t k = track.pixelled; k < n; ++k) {
        const MapPoint m = mapPosition(s, track.points[k].lat, track.points[k].lon);
        track.map[k] = {m.x, m.y};
        const ViewPlace v = frame.place(track.points[k].teme);
        track.view[k] = v.at;
        track.behind[k] = v.behind ? 1 : 0;
      }
      track.pixelled = n;
    }
    size_t first = 0;
    size_t end = 0;
    aheadRange(i, first, end);
    const TrackPoint here{sat.teme, sat.lat, sat.lon};

    SkyMarks map;
    map.satellite = i;
    map.marker = true;
    map.sunlit = sat.sunlit;
    const MapPoint m = mapPosition(s, sat.lat, sat.lon);
    map.at = {m.x, m.y};
    map.lines.emplace_back();
    map.lines.back().reserve(end - first + 1);
    const TrackPoint* last = nullptr;
    // The map line starts at the satellite itself and is cut at each antimeridian crossing.
    addMapPoint(s, map.lines, last, here, map.at);
    for (size_t k = first; k < end; ++k) addMapPoint(s, map.lines, last, track.points[k], track.map[k]);
    d.map.push_back(std::move(map));

    SkyMarks view;
    view.satellite = i;
    const ViewPlace v = frame.place(sat.teme);
    view.marker = !v.behind;
    view.sunlit = sat.sunlit;
    view.at = v.at;
    view.lines.emplace_back();
    view.lines.back().reserve(end - first + 1);
    // The 3D line starts at the satellite only when it is in sight.
    if (!v.behind) view.lines.back().push_back(v.at);
    for (size_t k = first; k < end; ++k) {
      if (track.behind[k] != 0) {
        // A new piece is opened only when the current one has points, so a run of hidden points
        // leaves a single gap.
        if (!view.lines.back().empty()) view.lines.emplace_back();
        continue;
      }
      view.lines.back().push_back(track.view[k]);
    }
    // A trailing empty piece left by hidden points at the end is removed.
    if (view.lines.back().empty()) view.lines.pop_back();
    d.view3d.push_back(std::move(view));
  }
  return d;
}

namespace {

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // Strips the minus from texts that are all zeros: −0.04 at one decimal gives "-0.0" and becomes
  // "0.0", while "-0.5" keeps its sign.
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    bool zero = true;
    for (char c : s) zero = zero && (c == '-' || c == '0' || c == '.');
    if (zero) s.erase(0, 1);
  }
  return s;
}

}  // namespace

std::string skyTimeText(SkyTime t) {
  // Rounded to the second first, so that 23:59:59.7 becomes the next day.
  const double jd = t.jd + 0.5;  // days from midnight
  const double wholeDay = std::floor(jd);
  // Example: a time of day of 86399.7 s rounds to 86400, which the lines below carry into the next
  // day with 0 seconds left.
  double seconds = std::round((jd - wholeDay + t.fraction) * 86400);
  long long day = static_cast<long long>(wholeDay) - 2440588;  // days since 1970-01-01
  day += static_cast<long long>(std::floor(seconds / 86400));
  // Brings seconds into 0..86399 after the carry, including a negative fraction that borrows from
  // the previous day.
  seconds -= 86400 * std::floor(seconds / 86400);
  int y = 0;
  int m = 0;
  int d = 0;
  civilFromDays(day, y, m, d);
  const auto s = static_cast<long long>(seconds);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02lld:%02lld:%02lld", y, m, d, s / 3600, s / 60 % 60, s % 60);
  return buf;
}

std::string skyFaultsSummary(const std::vector<ElementSetFault>& faults) {
  // Entries flagged as notes were still read; every other fault counts as an entry not read.
  const auto notes = static_cast<size_t>(std::count_if(faults.begin(), faults.end(), [](const ElementSetFault& f) { return f.note; }));
  const size_t faulty = faults.size() - notes;
  std::string text = faulty == 0 ? "読めなかった項目: なし"
                                 : "読めなかった項目: " + std::to_string(faulty) + " 件（その他は読み込みました）";
  if (notes > 0) text += "、注意: " + std::to_string(notes) + " 件（読み込みました）";
  return text;
}

std::string skyFaultText(const ElementSetFault& fault) {
  return std::to_string(fault.line) + " 行目: " + fault.reason;
}

SkyRowTexts skyRowTexts(const Sky& sky, size_t index) {
  SkyRowTexts r;
  if (index >= sky.size()) return r;
  const Sky::Satellite& s = sky.satellites()[index];
  r.name = s.set.name.empty() ? "(名前なし)" : s.set.name;
  r.number = std::to_string(s.set.catalogNumber);
  r.epoch = skyTimeText({s.set.epochJd, s.set.epochJdFraction});
  r.period = fixed(s.periodMinutes, 1) + " 分";
  r.perigee = fixed(s.perigeeHeight, 0) + " km";
  r.apogee = fixed(s.apogeeHeight, 0) + " km";
  r.inclination = fixed(s.set.inclination, 2) + "°";
  r.broken = s.error != kSgp4Ok;
  if (r.broken) {
    r.state = "計算できません: " + sgp4ErrorText(s.error) + "（SGP4 の誤差コード " + std::to_string(s.error) + "）";
  }
  if (s.placed || (r.broken && s.shown && sky.moment().jd != 0)) {
    // A satellite that failed initialisation was never given ageDays, so its age is worked out
    // from the epoch to the last moment.
    const double age = r.broken ? minutesFrom(s.set, sky.moment()) / 1440 : s.ageDays;
    r.age = fixed(age, 1) + " 日";
  }
  if (s.placed) {
    r.lat = fixed(s.lat, 2) + "°";
    r.lon = fixed(s.lon, 2) + "°";
    r.height = fixed(s.height, 0) + " km";
    r.old = sky.isOld(index);
    // r.old can only be true for a placed satellite, which had no SGP4 error, so this state never
    // replaces an error text.
    if (r.old) {
      r.age = "古い " + r.age;
      r.state = "古い（元期から " + fixed(s.ageDays, 1) + " 日）";
    } else if (s.ageDays < -Sky::kOldDays) {
      r.state = "元期の " + fixed(-s.ageDays, 1) + " 日前です";
    }
  }
  return r;
}

}  // namespace q7
