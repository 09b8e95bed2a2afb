#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "elements/flattening.h"
#include "elements/launch.h"
#include "sky/sgp4.h"
#include "sky/standard.h"
#include "trace/flight_run.h"

namespace q7 {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMu72 = wgs72::kMu;  // the gravity SGP4's sets are read with
constexpr double kEarthRadius72 = wgs72::kEquatorialRadius;
constexpr double kMaxPeriod = 2 * 86400;     // s
constexpr double kOffSingularPlaneDeg = 0.01;  // the fit's start tilted off the westward equator
constexpr double kFlattenedFitSpan = 7 * 86400;  // s of flight a set is fitted to with the flattening
// The spans tried in turn with the flattening, the longest first (s).
constexpr double kFlattenedFitSpans[] = {kFlattenedFitSpan, 3 * 86400, 86400};

using Vec = std::array<double, 3>;
using State = std::array<double, 6>;

/// Position on a two-body ellipse of elements k, `seconds` after the point of true anomaly k.trueAnomaly.
Vec keplerPosition(const KeplerElements& k, double gm, double seconds) {
  const double rad = kPi / 180;
  const double e = k.eccentricity;
  const double n = std::sqrt(gm / (k.semiMajor * k.semiMajor * k.semiMajor));
  const double M = meanAnomalyOf(e, k.trueAnomaly) * rad + n * seconds;
  double E = M;
  for (int i = 0; i < 60; ++i) {
    const double dE = (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
    E -= dE;
    if (std::fabs(dE) < 1e-15) break;
  }
  const double nu = 2 * std::atan2(std::sqrt(1 + e) * std::sin(E / 2), std::sqrt(1 - e) * std::cos(E / 2));
  const double r = k.semiMajor * (1 - e * std::cos(E));
  const double u = k.argPerigee * rad + nu;
  const double O = k.raan * rad;
  const double I = k.inclination * rad;
  return {r * (std::cos(O) * std::cos(u) - std::sin(O) * std::sin(u) * std::cos(I)),
          r * (std::sin(O) * std::cos(u) + std::cos(O) * std::sin(u) * std::cos(I)), r * std::sin(u) * std::sin(I)};
}

/// The set a state stands for: its two-body elements under WGS-72 gravity,
/// read as SGP4 mean elements.
bool setOf(const State& x, StandardElements& e) {
  const StateVector sv{{x[0], x[1], x[2]}, {x[3], x[4], x[5]}};
  const KeplerElements k = keplerElements(sv, kMu72);
  if (!(k.semiMajor > 0) || !(k.eccentricity < 0.999)) return false;
  e.inclination = k.inclination;
  e.raan = k.raan;
  e.eccentricity = k.eccentricity;
  e.argPerigee = k.argPerigee;
  e.meanAnomaly = meanAnomalyOf(k.eccentricity, k.trueAnomaly);
  e.meanMotion = std::sqrt(kMu72 / (k.semiMajor * k.semiMajor * k.semiMajor)) * 86400 / (2 * kPi);
  return std::isfinite(e.meanMotion) && e.meanMotion > 0;
}

MeanElements meanOf(const StandardElements& e) {
  MeanElements m;
  julianDateOf(e.epoch, m.epochJd, m.epochJdFraction);
  m.meanMotion = e.meanMotion;
  m.eccentricity = e.eccentricity;
  m.inclination = e.inclination;
  m.raan = e.raan;
  m.argPerigee = e.argPerigee;
  m.meanAnomaly = e.meanAnomaly;
  return m;
}

/// The values as the two-line set writes them.
StandardElements rounded(StandardElements e) {
  const auto to = [](double v, double unit) { return std::round(v / unit) * unit; };
  e.inclination = to(e.inclination, 1e-4);
  e.raan = to(e.raan, 1e-4);
  e.argPerigee = to(e.argPerigee, 1e-4);
  e.meanAnomaly = to(e.meanAnomaly, 1e-4);
  e.eccentricity = to(e.eccentricity, 1e-7);
  e.meanMotion = to(e.meanMotion, 1e-8);
  return e;
}

/// SGP4's positions minus the flight's at the sample times (s); the SGP4
/// error that stopped it, 0 when none.
int residuals(const StandardElements& e, const std::vector<double>& times, const std::vector<Vec>& flight,
              std::vector<double>& out) {
  Sgp4 sgp4(meanOf(e));
  if (sgp4.initError() != 0) return sgp4.initError();
  out.resize(times.size() * 3);
  for (size_t j = 0; j < times.size(); ++j) {
    Vec r{}, v{};
    const int err = sgp4.propagate(times[j] / 60, r, v);
    if (err != 0) return err;
    for (size_t c = 0; c < 3; ++c) out[3 * j + c] = r[c] - flight[j][c];
  }
  return 0;
}

double sumSquares(const std::vector<double>& r) {
  double s = 0;
  for (double v : r) s += v * v;
  return s;
}

/// Solves the 6×6 system a·x = b by elimination with pivoting; false when singular.
bool solve6(std::array<std::array<double, 6>, 6> a, std::array<double, 6> b, std::array<double, 6>& x) {
  for (size_t c = 0; c < 6; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < 6; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    }
    if (std::fabs(a[p][c]) < 1e-300) return false;
    std::swap(a[p], a[c]);
    std::swap(b[p], b[c]);
    for (size_t r = c + 1; r < 6; ++r) {
      const double f = a[r][c] / a[c][c];
      for (size_t k = c; k < 6; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  for (size_t c = 6; c-- > 0;) {
    double s = b[c];
    for (size_t k = c + 1; k < 6; ++k) s -= a[c][k] * x[k];
    x[c] = s / a[c][c];
  }
  return true;
}

/// Levenberg–Marquardt least squares of SGP4's positions against the
/// flight's from the state `x` (position km, velocity km/s, TEME) whose set
/// `trial` stands for; false when SGP4 cannot fly the start.
bool fitFrom(State x, const std::vector<double>& times, const std::vector<Vec>& at, double rScale, double vScale,
             StandardElements& trial) {
  std::vector<double> res;
  if (residuals(trial, times, at, res) != 0) return false;
  double cost = sumSquares(res);
  double lambda = 1e-3;
  for (int iter = 0; iter < 40; ++iter) {
    // Jacobian by forward differences, one state component at a time.
    std::vector<std::vector<double>> J(6);
    bool ok = true;
    for (size_t k = 0; k < 6 && ok; ++k) {
      State y = x;
      const double h = k < 3 ? 1e-7 * rScale : 1e-7 * vScale;
      y[k] += h;
      StandardElements e = trial;
      std::vector<double> r2;
      ok = setOf(y, e) && residuals(e, times, at, r2) == 0;
      if (!ok) break;
      J[k].resize(r2.size());
      for (size_t i = 0; i < r2.size(); ++i) J[k][i] = (r2[i] - res[i]) / h;
    }
    if (!ok) break;
    std::array<std::array<double, 6>, 6> A{};
    std::array<double, 6> g{};
    for (size_t a = 0; a < 6; ++a) {
      for (size_t b = 0; b < 6; ++b) {
        double sum = 0;
        for (size_t i = 0; i < res.size(); ++i) sum += J[a][i] * J[b][i];
        A[a][b] = sum;
      }
      double sum = 0;
      for (size_t i = 0; i < res.size(); ++i) sum += J[a][i] * res[i];
      g[a] = -sum;
    }
    // Levenberg–Marquardt: damp until a step lowers the misfit.
    bool improved = false;
    for (int tries = 0; tries < 12 && !improved; ++tries) {
      auto D = A;
      for (size_t a = 0; a < 6; ++a) D[a][a] *= 1 + lambda;
      std::array<double, 6> dx{};
      if (!solve6(D, g, dx)) break;
      State y = x;
      for (size_t a = 0; a < 6; ++a) y[a] += dx[a];
      StandardElements e = trial;
      std::vector<double> r2;
      if (setOf(y, e) && residuals(e, times, at, r2) == 0 && sumSquares(r2) < cost) {
        const double before = cost;
        x = y;
        trial = e;
        res = r2;
        cost = sumSquares(r2);
        lambda = std::max(lambda / 10, 1e-9);
        improved = true;
        if (before - cost < 1e-10 * before + 1e-12) iter = 1000;  // converged
      } else {
        lambda *= 10;
      }
    }
    if (!improved) break;
  }
  return true;
}

/// The state with its velocity turned by `deg` about the position's direction
/// (Rodrigues' rotation): the plane tilts by `deg` about the line to the point.
State tilted(const State& x, double deg) {
  const double a = deg * kPi / 180;
  const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  const Vec u = {x[0] / r, x[1] / r, x[2] / r};
  const Vec v = {x[3], x[4], x[5]};
  const Vec uxv = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double uv = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  State out = x;
  for (size_t k = 0; k < 3; ++k) out[3 + k] = v[k] * std::cos(a) + uxv[k] * std::sin(a) + u[k] * uv * (1 - std::cos(a));
  return out;
}

}  // namespace

std::array<double, 3> flownPosition(const SimState& f, const StateVector& start) {
  // The plane's axes at the leg's start: to the start point, and along the flight.
  const Vec& r = start.r;
  const double r0 = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const Vec p = {r[0] / r0, r[1] / r0, r[2] / r0};
  Vec h = {r[1] * start.v[2] - r[2] * start.v[1], r[2] * start.v[0] - r[0] * start.v[2],
           r[0] * start.v[1] - r[1] * start.v[0]};
  const double hn = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
  for (double& c : h) c /= hn;
  const Vec q = {h[1] * p[2] - h[2] * p[1], h[2] * p[0] - h[0] * p[2], h[0] * p[1] - h[1] * p[0]};
  const auto [x, y] = turnedWithEllipse(f, f.plane_x, f.plane_y);
  const Vec v = {x * p[0] + y * q[0], x * p[1] + y * q[1], x * p[2] + y * q[2]};
  if (f.node_shift == 0) return v;
  const double a = f.node_shift * kPi / 180;
  return {v[0] * std::cos(a) - v[1] * std::sin(a), v[0] * std::sin(a) + v[1] * std::cos(a), v[2]};
}

std::array<double, 3> flightPosition(const SimState& s, double gmstDeg, double seconds) {
  return keplerPosition(keplerElements(startVector(s, gmstDeg), s.gm), s.gm, seconds);
}

FittedStandardSet fitStandardSet(const SimState& s, const UtcMoment& epoch) {
  FittedStandardSet out;
  out.elements = standardElements(s, epoch);
  const StateVector start = startVector(s, out.elements.gmst);
  const KeplerElements flight = keplerElements(start, s.gm);
  const double period = s.period;

  // A perigee below SGP4's Earth (WGS-72 equatorial radius) is inside it,
  // whatever the periodic terms make of the epoch; and a set SGP4 cannot
  // carry through the revolution from the flight's own elements is not
  // worth fitting (the lunar-distance orbit decays in it).
  std::vector<double> res;
  StandardElements trial = out.elements;
  State x = {start.r[0], start.r[1], start.r[2], start.v[0], start.v[1], start.v[2]};
  int err = setOf(x, trial) ? 0 : kSgp4MeanElements;
  if (err == 0 && period > kMaxPeriod) {
    out.missKm = INFINITY;
    out.refusal = "周期が2日を超える軌道は、SGP4 の月と太陽の項では飛行を表せません（月の距離に届く軌道は、"
                  "SGP4 では最初の1周のうちに地球に落下したことになります）。";
    return out;
  }
  if (err == 0 && flight.semiMajor * (1 - flight.eccentricity) < kEarthRadius72) err = kSgp4Decayed;
  if (err == 0) {
    // Even steps of the eccentric anomaly: close together at the perigee.
    const double e = flight.eccentricity;
    const double n = 2 * kPi / period;
    const double m0 = meanAnomalyOf(e, flight.trueAnomaly) * kPi / 180;
    std::vector<double> coarse;
    for (int j = 0; j <= 720; ++j) {
      const double E = 2 * kPi * j / 720;
      double t = (E - e * std::sin(E) - m0) / n;
      if (t < 0) t += period;
      coarse.push_back(t);
    }
    std::sort(coarse.begin(), coarse.end());
    err = residuals(trial, coarse, std::vector<Vec>(coarse.size()), res);
  }
  // The program's own flight, tick by tick as the trace flies it (nothing
  // drawn, nobody told): the plane of the leg turned into the TEME frame
  // (first axis to the start point, second along the flight).
  std::vector<double> ticks;
  std::vector<Vec> flown;
  if (err == 0) {
    SimState f = s;
    startLeg(f);
    f.fire_point.clear();
    Flight flight(f);
    const double tick = f.interval_ms / 1000 * f.steps_per_tick;
    // With the Earth's flattening the set must carry the turning plane and
    // the flight's pace for days: it is fitted over a week of flight, where
    // one revolution would leave its mean motion uncertain by SGP4's
    // periodic terms (kilometres a revolution, a hundred a day) and two days
    // its node rate by the flight's own slow loss of height (metres a day on
    // a slightly eccentric orbit, which the integrator's steps leave).
    const double span = legFeelsFlattening(f) ? std::max(period, kFlattenedFitSpan) : period;
    ticks.push_back(0);
    flown.push_back({start.r[0], start.r[1], start.r[2]});
    for (double t = tick; t <= span + 1e-9; t += tick) {
      if (flight.tick().outcome == Flight::Outcome::Collided) {
        err = kSgp4Decayed;
        break;
      }
      ticks.push_back(t);
      flown.push_back(flownPosition(f, start));
    }
  }
  // Up to a thousand of the first revolution to judge.
  std::vector<double> judge;
  std::vector<Vec> atJudge;
  const size_t revolution = static_cast<size_t>(
      std::upper_bound(ticks.begin(), ticks.end(), period + 1e-9) - ticks.begin());
  const size_t judgeStep = std::max<size_t>(1, revolution / 1000);
  for (size_t j = 0; j < revolution; ++j) {
    if (j % judgeStep == 0 || j + 1 == revolution) {
      judge.push_back(ticks[j]);
      atJudge.push_back(flown[j]);
    }
  }

  if (err == 0) {
    // In the equator flown westward (180°) SGP4's long-period terms have a
    // singular point and a step across the plane swings the node round: a
    // fit started there may not leave it. A second fit starts from the plane
    // tilted a little about the start point; the better of the two is kept.
    const double rScale = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    const double vScale = std::sqrt(x[3] * x[3] + x[4] * x[4] + x[5] * x[5]);
    std::vector<State> starts = {x};
    if (flight.inclination > 180 - 1e-6) starts.push_back(tilted(x, kOffSingularPlaneDeg));
    // The best set for the first `count` ticks (about a hundred of them
    // fitted), and its worst miss on the first revolution.
    const StandardElements first = trial;
    const auto fitTo = [&](size_t count, StandardElements& bestSet) {
      std::vector<double> times;
      std::vector<Vec> at;
      const size_t fitStep = std::max<size_t>(1, count / 96);
      for (size_t j = 0; j < count; ++j) {
        if (j % fitStep == 0 || j + 1 == count) {
          times.push_back(ticks[j]);
          at.push_back(flown[j]);
        }
      }
      double best = INFINITY;
      for (const State& from : starts) {
        StandardElements e = first;
        if (!setOf(from, e) || !fitFrom(from, times, at, rScale, vScale, e)) continue;
        std::vector<double> r;
        if (residuals(rounded(e), judge, atJudge, r) != 0) continue;
        double worst = 0;
        for (size_t j = 0; j < judge.size(); ++j) {
          worst = std::max(worst, std::hypot(r[3 * j], r[3 * j + 1], r[3 * j + 2]));
        }
        if (worst < best) {
          best = worst;
          bestSet = e;
        }
      }
      return best;
    };
    // Past SGP4's 225 minutes the set also carries the Moon's and the Sun's
    // pulls, which the flight has not. A geostationary set keeps to a week of
    // flight all the same; a transfer or Molniya orbit's cannot (its perigee
    // turns a small shift of the mean anomaly into hundreds of km, and the
    // flight's loss of height a few km a day adds to it): its week misses the
    // first revolution beyond the limit, and the set is fitted to that
    // revolution alone, as without the flattening.
    //
    // Between the two, a slightly eccentric low orbit: the integrator's slow
    // loss of height over a week leaves the week's best set beyond the limit
    // on the first revolution, where three days' or one day's set holds it
    // and still carries the flight's pace (a set of one revolution leaves
    // it uncertain by a hundred km a day). The longest span that holds is kept.
    if (ticks.size() <= revolution) {
      fitTo(ticks.size(), trial);
    } else {
      bool held = false;
      for (const double span : kFlattenedFitSpans) {
        const size_t count = static_cast<size_t>(
            std::upper_bound(ticks.begin(), ticks.end(), span + 1e-9) - ticks.begin());
        if (count <= revolution) break;
        held = fitTo(count, trial) <= kFitLimitKm;
        if (held) break;
      }
      if (!held) fitTo(revolution, trial);
    }
  }

  // Judged as written: rounded, at many points of the revolution.
  out.elements.inclination = trial.inclination;
  out.elements.raan = trial.raan;
  out.elements.eccentricity = trial.eccentricity;
  out.elements.argPerigee = trial.argPerigee;
  out.elements.meanAnomaly = trial.meanAnomaly;
  out.elements.meanMotion = trial.meanMotion;
  std::vector<double> fine;
  const int judged = err == 0 ? residuals(rounded(out.elements), judge, atJudge, fine) : err;
  out.sgp4Error = judged;
  if (judged != 0) {
    out.missKm = INFINITY;
    const double perigeeKm = flight.semiMajor * (1 - flight.eccentricity) - s.earth_radius;
    if (judged == kSgp4Decayed) {
      out.refusal = std::string("SGP4 では最初の1周のうちに衛星が地球に落下したことになり（エラーコード 6") +
                    (perigeeKm < 100 ? "、近地点が地表に近すぎます" : "") +
                    "）、標準形式の軌道要素でこの飛行を表せません。";
    } else {
      out.refusal = "SGP4 がこの軌道を計算できず（エラーコード " + std::to_string(judged) +
                    "）、標準形式の軌道要素でこの飛行を表せません。";
    }
    return out;
  }
  for (size_t j = 0; j < judge.size(); ++j) {
    out.missKm = std::max(out.missKm, std::hypot(fine[3 * j], fine[3 * j + 1], fine[3 * j + 2]));
  }
  out.elements.missKm = out.missKm;
  if (out.missKm > kFitLimitKm) {
    char miss[32];
    std::snprintf(miss, sizeof miss, "%.0f", out.missKm);
    out.refusal = std::string("SGP4 で最もよく合う軌道要素でも、最初の1周で飛行から最大 ") + miss +
                  " km ずれ（許容 " + std::to_string(static_cast<int>(kFitLimitKm)) +
                  " km）、標準形式の軌道要素でこの飛行を表せません。";
    return out;
  }
  out.usable = true;
  return out;
}

}  // namespace q7
