#include "lesson/check.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "elements/elements.h"
#include "elements/launch.h"
#include "input/para_chk.h"
#include "input/para_chk2.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "state/init.h"
#include "trace/flight_run.h"
#include "trace/orbit.h"
#include "trace/tick.h"

namespace q7 {

namespace {

/// The messages of the computation, kept rather than shown.
class Quiet : public Dialogs {
 public:
  void message(const std::string& text, MsgIcon, const std::string&) override {
    if (first.empty()) first = text;
  }
  std::string input(const std::string&, const std::string&) override { return {}; }
  bool confirm(const std::string&, const std::string&) override { return false; }
  std::string saveFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
  void beep() override {}
  std::string first;
};

std::string numberText(double v) { return plainNumber(v); }

/// A copy of `base` with the entries checked into it as the first-stage OK
/// checks them (the view boxes may be empty); nothing when they do not pass.
std::unique_ptr<SimState> checkedLaunch(const SimState& base, ParameterEntries e, Quiet& quiet) {
  auto s = std::make_unique<SimState>(base);
  const ParameterEntries defaults = initTexts(*s).parameter;
  if (e.vlatitude[0].empty()) e.vlatitude = defaults.vlatitude;
  if (e.vlongitude[0].empty()) e.vlongitude = defaults.vlongitude;
  if (para_chk(*s, e, quiet) != 0) return nullptr;
  return s;
}

}  // namespace

LaunchFlight flyLaunch(const SimState& base, ParameterEntries e) {
  LaunchFlight f;
  Quiet quiet;
  const std::unique_ptr<SimState> s = checkedLaunch(base, std::move(e), quiet);
  if (!s) {
    f.error = quiet.first;
    return f;
  }
  firstStage(*s, quiet, false);
  bool collided = false;
  if (s->eccentricity < 1) {
    for (int a = 0; a <= 360 && !collided; ++a) {
      s->orbit_angle = a;
      collided = orbitEquationPoint(*s);
    }
  }
  f.valid = true;
  f.outcome = outcomeOf(*s, 1, collided);
  return f;
}

namespace {

/// How a further stage of the check's flight is fired.
struct CheckBurn {
  char point = 'I';  ///< "IADFN"
  enum class How { TargetApogee, Circle, Speed } how = How::Circle;
  double value = 0;  ///< km from the centre (TargetApogee), km/s (Speed)
};

/// The launch, then each further stage fired at its point, flown by the
/// program's own Flight; the last stage's outcome, or why there is none.
std::optional<OrbitOutcome> flyStages(const SimState& base, ParameterEntries e, const std::vector<CheckBurn>& burns,
                                      std::string& why) {
  Quiet quiet;
  const std::unique_ptr<SimState> s = checkedLaunch(base, std::move(e), quiet);
  if (!s) {
    why = "打上げ条件が通りません: " + quiet.first;
    return std::nullopt;
  }
  Flight flight(*s);
  OrbitOutcome last;
  flight.feed().onOrbit([&last](const SimState& st, int stage, bool collided) { last = outcomeOf(st, stage, collided); });
  flight.launch(quiet, false, SkyTime{});  // the orbit does not depend on the moment
  if (flight.openFirstLeg().collided) {
    why = "打上げた軌道が地球に衝突します";
    return std::nullopt;
  }
  // A day of the slowest transfer is far fewer ticks than this.
  constexpr int kMaxTicks = 400000;
  for (const CheckBurn& b : burns) {
    const std::string points = "IADFN";
    const int stage = flight.stage() + 1;
    bool reached = flight.arm(static_cast<int>(points.find(b.point)));
    for (int i = 0; reached && i < kMaxTicks; ++i) {
      const Flight::Outcome o = flight.tick().outcome;
      if (o == Flight::Outcome::BurnReached) break;
      reached = o == Flight::Outcome::Flying && i + 1 < kMaxTicks;
    }
    if (!reached) {
      why = "第" + std::to_string(stage) + "段の点火の点（" + burnPointLabel(b.point) + "）に届きません";
      return std::nullopt;
    }
    flight.reachBurn();
    const Stage2Texts now = stage2Texts(*s);
    const bool bq = b.how == CheckBurn::How::TargetApogee;
    if (bq && !stage2TargetApogeeAnswer(*s, plainNumber(b.value), quiet)) {
      why = "第" + std::to_string(stage) + "段で遠地点距離 " + plainNumber(b.value) + " km に届く速さがありません";
      return std::nullopt;
    }
    const Stage2Entries entries{b.how == CheckBurn::How::Speed ? formatNumber(b.value, "0.00000") : "0.000",
                                now.azimuthN, now.elevationN};
    if (para_chk2(*s, entries, b.how == CheckBurn::How::Circle, bq, quiet) != 0) {
      why = "第" + std::to_string(stage) + "段が通りません: " + quiet.first;
      return std::nullopt;
    }
    flight.furtherStageOK(quiet, bq);
  }
  return last;
}

/// How far an outcome is from a find step's target and second condition:
/// 0 when both are met.
double shortfall(const LessonStep& s, const OrbitOutcome& o) {
  constexpr double kMissing = 1e6;
  double total = 0;
  const std::optional<double> q = quantityOf(s.quantity, o);
  if (!q) return kMissing;
  total += std::max(0.0, std::fabs(*q - s.target) - s.tolerance) / std::max({s.tolerance, std::fabs(s.target) * 1e-3, 1e-9});
  if (s.also) {
    const std::optional<double> v = quantityOf(s.also->quantity, o);
    if (!v) return kMissing;
    if (!s.also->holds(o)) total += (std::fabs(*v - s.also->value) + 1e-9) / std::max(std::fabs(s.also->value), 1e-3);
  }
  return total;
}

/// Range of each launch value the search may try.
constexpr std::array<std::array<double, 2>, kLaunchValues> kRanges = {
    {{-90, 90}, {-180, 180}, {0, 50000}, {0.1, 20}, {0, 360}, {0, 90}}};

ParameterEntries withValue(ParameterEntries e, int k, double v) {
  v = std::clamp(v, kRanges[static_cast<size_t>(k)][0], kRanges[static_cast<size_t>(k)][1]);
  const std::string text = formatNumber(v, "0.000000");
  switch (k) {
    case 0: e.latitude = {text, "0", "0"}; break;
    case 1: e.longitude = {text, "0", "0"}; break;
    case 2: e.altitude = text; break;
    case 3: e.velocity = text; break;
    case 4: e.azimuth = text; break;
    default: e.elevation = text; break;
  }
  return e;
}

/// Whether some launch that changes only the values `free` reaches the find
/// step's target (and its second condition): a grid over those values, then
/// a pattern search from the best points of the grid.
bool reachable(const SimState& base, const LessonStep& s, const ParameterEntries& from, const std::vector<int>& free) {
  const auto cost = [&](const std::vector<double>& x) {
    ParameterEntries e = from;
    for (size_t d = 0; d < free.size(); ++d) e = withValue(e, free[d], x[d]);
    const LaunchFlight f = flyLaunch(base, e);
    return f.valid ? shortfall(s, f.outcome) : 1e12;
  };
  const int n = free.size() == 1 ? 801 : free.size() == 2 ? 61 : 17;
  std::vector<std::pair<double, std::vector<double>>> grid;
  std::vector<int> index(free.size(), 0);
  std::vector<double> step(free.size());
  for (size_t d = 0; d < free.size(); ++d) {
    const auto& r = kRanges[static_cast<size_t>(free[d])];
    step[d] = (r[1] - r[0]) / (n - 1);
  }
  while (true) {
    std::vector<double> x(free.size());
    for (size_t d = 0; d < free.size(); ++d) x[d] = kRanges[static_cast<size_t>(free[d])][0] + index[d] * step[d];
    const double c = cost(x);
    if (c == 0) return true;
    grid.emplace_back(c, x);
    size_t d = 0;
    while (d < free.size() && ++index[d] == n) index[d++] = 0;
    if (d == free.size()) break;
  }
  std::sort(grid.begin(), grid.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  constexpr size_t kStarts = 8;
  for (size_t g = 0; g < std::min(kStarts, grid.size()); ++g) {
    auto [best, x] = grid[g];
    std::vector<double> h = step;
    for (int round = 0; round < 200 && h[0] > 1e-9; ++round) {
      bool moved = false;
      for (size_t d = 0; d < free.size(); ++d) {
        for (const double sign : {1.0, -1.0}) {
          std::vector<double> y = x;
          y[d] += sign * h[d];
          const double c = cost(y);
          if (c == 0) return true;
          if (c < best) {
            best = c;
            x = y;
            moved = true;
          }
        }
      }
      if (!moved) {
        for (double& v : h) v /= 2;
      }
    }
  }
  return false;
}

/// The burns that bring the flight of step `k` to its stage: each stage from
/// the step of the lesson that asks about it (its burn point, else at once),
/// fired as that step's question fixes it. Nothing when a stage's burn is
/// the student's own.
std::optional<std::vector<CheckBurn>> burnsFor(const Lesson& l, size_t from, size_t k, std::string& why) {
  std::vector<CheckBurn> burns;
  const LessonStep& asked = l.steps[k];
  for (int stage = 2; stage <= asked.stage; ++stage) {
    const LessonStep* by = nullptr;
    for (size_t m = from; m <= k; ++m) {
      if (l.steps[m].stage == stage) by = &l.steps[m];
    }
    if (by == nullptr) {
      why = "第" + std::to_string(stage) + "段を決めるステップがないので、ここでは確かめません";
      return std::nullopt;
    }
    CheckBurn b;
    b.point = by->burn != 0 ? by->burn : 'I';
    if (by->quantity == "circular_speed" && by->predict()) {
      b.how = CheckBurn::How::Circle;
    } else if (by->quantity == "apogee_km" && !by->predict()) {
      b.how = CheckBurn::How::TargetApogee;
      b.value = by->target;
    } else if (by == &asked && !asked.predict()) {
      b.how = CheckBurn::How::Speed;  // searched by the caller
    } else {
      why = "第" + std::to_string(stage) + "段の速さは生徒が決めるので、ここでは確かめません";
      return std::nullopt;
    }
    burns.push_back(b);
  }
  return burns;
}

/// A prediction of a value the student types (or that equals it): no
/// question at all.
std::string typedValue(const LessonStep& s, const ParameterEntries& launch, const OrbitOutcome& o) {
  if (s.stage >= 2 && s.quantity == "speed") {
    return "第" + std::to_string(s.stage) + "段の speed は生徒が入れる速さそのものです（circular_speed などの飛行で決まる量にします）";
  }
  if (s.stage >= 2 && !s.choice() && s.quantity != "circular_speed" && s.quantity != "inclination") {
    return "予想する量が生徒の入れる第" + std::to_string(s.stage) + "段の速さで決まります（circular_speed にするか、find のステップにします）";
  }
  if (s.stage != 1 || s.choice()) return {};
  const std::optional<double> v = quantityOf(s.quantity, o);
  bool ok = false;
  const auto typed = [&ok](const std::string& t) {
    ok = isNumeric(t);
    return ok ? leadingNumber(t) : 0.0;
  };
  if (v && s.quantity == "speed") {
    const double speed = typed(launch.velocity);
    if (ok && std::fabs(*v - speed) <= s.tolerance) return "予想する速さが、打上げ条件の速度そのものです";
  }
  if (v && (s.quantity == "perigee_alt_km" || s.quantity == "apogee_alt_km")) {
    const double alt = typed(launch.altitude);
    if (ok && std::fabs(*v - alt) <= s.tolerance) return "予想する高度が、打上げ条件の高度そのものです";
  }
  return {};
}

}  // namespace

LessonCheck checkLessonFolder(const std::string& folder, const SimState& given) {
  LessonCheck c;
  const LessonFolder read = readLessons(folder, lessonPresets(given));
  // The check flies thousands of launches, each on a copy of the state: the
  // globe model plays no part in an orbit and is left out of the copies.
  auto lean = std::make_unique<SimState>(given);
  lean->globe_vertex_count = 0;
  lean->globe_face_count = 0;
  for (auto* rows : {&lean->globe_vertices, &lean->globe_turned, &lean->globe_view}) std::vector<std::array<double, 3>>().swap(*rows);
  std::vector<std::array<double, 7>>().swap(lean->globe_faces);
  const SimState& base = *lean;
  for (const std::string& e : read.errors) {
    c.lines.push_back("× " + e);
    c.ok = false;
  }
  for (const std::string& n : read.notices) c.lines.push_back("お知らせ: " + n);
  if (read.lessons.empty() && read.errors.empty()) {
    c.lines.push_back("× " + folder + ": レッスンがありません");
    c.ok = false;
  }
  for (const Lesson& l : read.lessons) {
    c.lines.push_back(l.file + ": OK（" + l.title + "、" + std::to_string(l.steps.size()) + " ステップ）");
    for (size_t k = 0; k < l.steps.size(); ++k) {
      const LessonStep& s = l.steps[k];
      std::string line = "  ステップ " + std::to_string(k + 1) + (s.predict() ? "（予想）" : "（探す）") + ": ";
      const std::string unit = s.unit.empty() ? "" : " " + s.unit;
      if (s.predict()) {
        line += s.answer.empty() ? "答えなし" : "答え " + predictionText(s, s.answer);
        if (!s.choice()) line += "、許容範囲 ±" + numberText(s.tolerance) + unit;
      } else {
        line += quantityLabel(s.quantity) + "の目標 " + numberText(s.target) + unit + " ±" + numberText(s.tolerance);
        if (s.also) line += "、" + s.also->text();
      }
      const auto bad = [&](const std::string& why, const char* before = "。") {
        line += before;
        line += "× " + why;
        c.ok = false;
      };
      size_t from = k + 1;
      for (size_t m = k + 1; m-- > 0;) {
        if (l.steps[m].entries) {
          from = m;
          break;
        }
      }
      if (from > k) {
        line += "。打上げ条件なし（生徒の打上げで確かめます）";
        c.lines.push_back(line);
        continue;
      }
      const ParameterEntries& launch = *l.steps[from].entries;
      std::string why;
      const auto burns = burnsFor(l, from, k, why);
      if (s.predict() && s.stage >= 2) {
        const std::string typed = typedValue(s, launch, OrbitOutcome{});
        if (!typed.empty()) {
          bad(typed);
          c.lines.push_back(line);
          continue;
        }
      }
      if (!burns) {
        line += "。" + why;
        c.lines.push_back(line);
        continue;
      }
      if (s.predict() || s.stage == 1) {
        std::optional<OrbitOutcome> o;
        if (s.stage == 1) {
          // A first stage that meets the Earth still has its outcome.
          const LaunchFlight f = flyLaunch(base, launch);
          if (f.valid) o = f.outcome;
          why = "打上げ条件が通りません: " + f.error;
        } else {
          o = flyStages(base, launch, *burns, why);
        }
        if (!o) {
          bad(why);
        } else if (s.predict()) {
          const StepResult r = checkStep(s, s.answer, *o);
          line += "、プログラム " + r.resultText;
          const std::string typed = typedValue(s, launch, *o);
          if (!typed.empty()) {
            bad(typed);
          } else if (!s.answer.empty()) {
            if (r.within) {
              line += " ○";
            } else {
              bad("答えがプログラムの結果から許容範囲以上に離れています", " ");
            }
          }
        } else {
          const StepResult r = checkStep(s, "", *o);
          line += "。最初の打上げの結果 " + r.resultText;
          std::vector<int> free;
          for (int v = 0; v < kLaunchValues; ++v) {
            // Without a free line: the site stays, the launch's direction and speed may change.
            if (s.free ? (*s.free)[static_cast<size_t>(v)] : v >= 3) free.push_back(v);
          }
          if (r.within) {
            bad("最初の値ですでに目標に届いています");
          } else if (free.empty()) {
            bad("free が none なので、生徒は何も変えられません");
          } else if (!reachable(base, s, launch, free)) {
            std::string names;
            for (const int v : free) names += std::string(names.empty() ? "" : "・") + launchValueLabel(v);
            bad(names + "をどう変えても目標に届きません" +
                (s.free ? std::string() : std::string("（free で変えてよい値を書くと、その値で確かめます）")));
          } else {
            line += "。届く値があります";
          }
        }
      } else {
        // A further stage's search: its speed from a crawl, or the target
        // apogee itself.
        std::vector<CheckBurn> tried = *burns;
        bool found = false;
        bool flown = false;
        if (tried.back().how == CheckBurn::How::TargetApogee) {
          const std::optional<OrbitOutcome> o = flyStages(base, launch, tried, why);
          flown = o.has_value();
          found = o && checkStep(s, "", *o).within;
        } else {
          for (double v = 0.05; v <= 15 && !found; v += 0.05) {
            tried.back().value = v;
            const std::optional<OrbitOutcome> o = flyStages(base, launch, tried, why);
            flown = flown || o.has_value();
            found = o && checkStep(s, "", *o).within;
          }
        }
        if (!flown) {
          bad(why);
        } else if (!found) {
          bad("第" + std::to_string(s.stage) + "段の速さをどう変えても目標に届きません");
        } else {
          line += "。第" + std::to_string(s.stage) + "段で届く値があります";
        }
      }
      c.lines.push_back(line);
    }
  }
  return c;
}

}  // namespace q7
