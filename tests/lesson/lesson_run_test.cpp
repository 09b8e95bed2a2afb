// Every shipped step taken through LessonRun with launches on both sides of
// its band, flown through the program's own Flight.
#include "lesson/lesson_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "input/presets.h"
#include "support/FlightRig.h"

namespace q7 {
namespace {

const std::string kLessons = std::string(Q7_DATA_DIR) + "/lessons";

/// A teacher's own lesson, as its file would hold it.
struct LessonText {
  std::string text;
};

/// A student at the program: the lesson's run and a flight whose events
/// reach it as they reach the lesson window.
struct Student : test::FlightRig {
  explicit Student(const std::string& file) {
    readPresets(s, std::string(Q7_DATA_DIR) + "/orbit_pa.csv");
    const LessonFolder folder = readLessons(kLessons, lessonPresets(s));
    for (const Lesson& l : folder.lessons) {
      if (l.file == file) run = std::make_unique<LessonRun>(l, "生徒");
    }
    listen();
  }
  /// A teacher's own lesson, read from its text.
  explicit Student(const LessonText& teacher) {
    readPresets(s, std::string(Q7_DATA_DIR) + "/orbit_pa.csv");
    std::string error;
    const std::optional<Lesson> l = parseLesson(teacher.text, "teacher.txt", lessonPresets(s), error);
    EXPECT_TRUE(l.has_value()) << error;
    if (l) run = std::make_unique<LessonRun>(*l, "生徒");
    listen();
  }
  void listen() {
    flight.feed().onOrbit([this](const SimState& st, int stage, bool collided) {
      news = run->orbitDecided(outcomeOf(st, stage, collided), "2021-09-14 13:05:42");
    });
    flight.feed().onBurn([this] { run->burnReached(s.fire_point[0]); });
  }
  /// The step's launch, as the window puts it into the boxes.
  ParameterEntries put() {
    if (run->launchPending()) run->launchPut();
    const LessonStep* from = run->launchStep();
    ParameterEntries e = from != nullptr ? *from->entries : initTexts(s).parameter;
    const ParameterEntries defaults = initTexts(s).parameter;
    e.vlatitude = defaults.vlatitude;
    e.vlongitude = defaults.vlongitude;
    return e;
  }
  /// The first-stage OK with these boxes.
  void fly(const ParameterEntries& e, bool targetApogee = false) {
    flight.close();
    ASSERT_EQ(run->firstStageOK(e, targetApogee), LessonRun::OK::Fly);
    news = {};
    FlightRig::launch(e, targetApogee);
  }
  /// Earlier steps done as quickly as a student may: a find step given up,
  /// a prediction of the answer flown with the step's own launch.
  void goTo(size_t step) {
    while (run->stepIndex() < step) {
      const LessonStep& st = run->step();
      if (st.predict()) {
        const ParameterEntries e = put();
        ASSERT_TRUE(run->predict(st.answer));
        // A turn of the flattening is flown with it on.
        const bool was = s.flattening;
        s.flattening = was || flatteningQuantity(st.quantity);
        fly(e);
        s.flattening = was;
      } else {
        put();
        run->giveUp("");
      }
      ASSERT_EQ(run->phase(), LessonRun::Phase::Done) << "step " << run->stepIndex() + 1;
      ASSERT_TRUE(run->next());
    }
  }
  std::unique_ptr<LessonRun> run;
  LessonNews news;
};

enum class Verdict { Passed, Failed, Missed, NotScored };

const char* name(Verdict v) {
  switch (v) {
    case Verdict::Passed: return "○";
    case Verdict::Failed: return "× scored";
    case Verdict::Missed: return "a miss of the search";
    default: return "not scored";
  }
}

Verdict verdictOf(const Student& st) {
  switch (st.news.kind) {
    case LessonNews::Kind::Done: return st.run->rows().back().result.within ? Verdict::Passed : Verdict::Failed;
    case LessonNews::Kind::Try: return Verdict::Missed;
    default: return Verdict::NotScored;
  }
}

struct Case {
  const char* file;
  size_t step;             // from 0
  const char* prediction;  // predict steps
  const char* alt;         // nullptr: as the step's launch puts it
  const char* speed;
  const char* lat;
  Verdict expected;
  /// Stage-2 and later steps: the burns, each a fire point and the speed
  /// typed ("apogee:42164" through the target-apogee speed, "circle" through
  /// the circular speed).
  std::vector<std::pair<char, const char*>> burns = {};
  const char* azimuth = nullptr;
  /// The flight feels the Earth's flattening (飛行 → 地球の扁平（J2）を入れる).
  bool j2 = false;
};

// Reference values worked out by hand with μ = 398600.5 km³/s², R = 6378 km:
// - a horizontal launch at r has e = |v²r/μ − 1| and a = r / (1 ∓ e);
//   r = 6778: √(μ/r) = 7.66863 km/s, e ≤ 0.002 for 7.66096…7.67630 km/s.
// - r = 6578: e = 1 at √(2μ/r) = 11.00873, e = 1.01 at 11.03621 km/s;
//   10.99 gives e = 0.99322 (closed), 11.008 e = 0.99974, 11.009 e = 1.00010.
// - Kepler's third law T = 2π √(a³/μ): 92.56 min at 6778 km, 97.14 at 7000,
//   274.77 at 14000 (5.336 km/s: e = 0.00005, a = 14000.7).
// - One sidereal day (86160 s) at r = 42163 km, √(μ/r) = 3.07469;
//   3.53 km/s at 36378 km: e = 0.1372, a = 42165, T ≈ 1436 min but not circular;
//   35700 km at 3.078: circular, T = 1436 × (42078/42163)^1.5 = 1431.7 min;
//   35800 km at 3.0742: T = 1436.8 min, e = 0.00003.
// - Inclination of an eastward launch: the latitude (30.4°, 5.2333°);
//   the eastward ground speed 7.2921e-5 × 6378 × cos 5.2333° = 0.46316 km/s
//   on top of 7.8: 8.2632 km/s.
// - The transfer apogee 42164 km: circular speed there √(μ/r) = 3.07465 km/s.
// - The flattening's node rate dΩ/dt = −(3/2) n J2 (R/p)² cos i and perigee
//   rate dω/dt = (3/4) n J2 (R/p)² (5 cos² i − 1), with the second-order
//   terms in J2² and J4 of SGP4's secular rates (Hoots & Roehrich 1980),
//   J2 = 1.08262668e-3, J4 = −1.61962e-6, worked in a separate script with
//   a from vis-viva, p = (r v)²/μ and cos i = cos α cos φ (α the azimuth from
//   east, φ the latitude), in °/day:
//   700 km at 7.504 km/s from the equator: a = 7077.32, e = 0.0001;
//   the band 0.9856 ± 0.02 is i = 98.0415…98.3768°,
//   i.e. azimuth 98.05…98.37 or (southward) 261.63…261.95;
//   98.04 gives 0.96542, 98.2 gives 0.98451, 98.38 gives 1.00598, 90 gives 0.
//   ISS-type preset (45°58′ N, 26.7°, 400 km, 7.67 km/s): i = 51.614°,
//   a = 6780.41, e = 0.00036: −4.99744; the band ±0.5 is −5.4974…−4.4974.
//   Molniya-type preset (62°56′ S, 10.27°, 600 km, 9.962 km/s): i = 63.401°,
//   a = 26567.2, e = 0.73735: perigee rate +0.00029, band −0.0497…+0.0503.
const Case kCases[] = {
    // 1. Circular speed at 400 km: only the speed may change.
    {"1_circular_speed.txt", 0, nullptr, nullptr, "7.662", nullptr, Verdict::Passed},
    {"1_circular_speed.txt", 0, nullptr, nullptr, "7.660", nullptr, Verdict::Missed},
    {"1_circular_speed.txt", 0, nullptr, nullptr, "7.676", nullptr, Verdict::Passed},
    {"1_circular_speed.txt", 0, nullptr, nullptr, "7.677", nullptr, Verdict::Missed},
    {"1_circular_speed.txt", 0, nullptr, "1757", "7", nullptr, Verdict::NotScored},  // circular, but not at 400 km
    {"1_circular_speed.txt", 1, "90.6", nullptr, nullptr, nullptr, Verdict::Passed},
    {"1_circular_speed.txt", 1, "90.5", nullptr, nullptr, nullptr, Verdict::Failed},
    {"1_circular_speed.txt", 1, "92.6", nullptr, "7.67", nullptr, Verdict::NotScored},
    // 2. Escape: the outcome predictions, then a band only escape meets.
    {"2_escape_speed.txt", 0, "周回", nullptr, nullptr, nullptr, Verdict::Passed},
    {"2_escape_speed.txt", 0, "脱出", nullptr, nullptr, nullptr, Verdict::Failed},
    {"2_escape_speed.txt", 1, "脱出", nullptr, nullptr, nullptr, Verdict::Passed},
    {"2_escape_speed.txt", 1, "周回", nullptr, nullptr, nullptr, Verdict::Failed},
    {"2_escape_speed.txt", 2, "脱出", nullptr, nullptr, nullptr, Verdict::Passed},
    {"2_escape_speed.txt", 2, "落下", nullptr, nullptr, nullptr, Verdict::Failed},
    {"2_escape_speed.txt", 3, nullptr, nullptr, "10.99", nullptr, Verdict::Missed},
    {"2_escape_speed.txt", 3, nullptr, nullptr, "11.008", nullptr, Verdict::Missed},
    {"2_escape_speed.txt", 3, nullptr, nullptr, "11.009", nullptr, Verdict::Passed},
    {"2_escape_speed.txt", 3, nullptr, nullptr, "11.02", nullptr, Verdict::Passed},
    {"2_escape_speed.txt", 3, nullptr, nullptr, "11.036", nullptr, Verdict::Passed},
    {"2_escape_speed.txt", 3, nullptr, nullptr, "11.037", nullptr, Verdict::Missed},
    {"2_escape_speed.txt", 3, nullptr, "300", "11.02", nullptr, Verdict::NotScored},
    // 3. Kepler's third law.
    {"3_kepler_third_law.txt", 0, "94.2", nullptr, nullptr, nullptr, Verdict::Passed},
    {"3_kepler_third_law.txt", 0, "94.1", nullptr, nullptr, nullptr, Verdict::Failed},
    {"3_kepler_third_law.txt", 1, "269.8", nullptr, nullptr, nullptr, Verdict::Passed},
    {"3_kepler_third_law.txt", 1, "269.7", nullptr, nullptr, nullptr, Verdict::Failed},
    // 4. Site and inclination.
    {"4_site_and_inclination.txt", 0, "30.0", nullptr, nullptr, nullptr, Verdict::Passed},
    {"4_site_and_inclination.txt", 0, "29.8", nullptr, nullptr, nullptr, Verdict::Failed},
    {"4_site_and_inclination.txt", 0, "30.4", nullptr, nullptr, "0", Verdict::NotScored},
    {"4_site_and_inclination.txt", 1, "4.8", nullptr, nullptr, nullptr, Verdict::Passed},
    {"4_site_and_inclination.txt", 1, "4.7", nullptr, nullptr, nullptr, Verdict::Failed},
    {"4_site_and_inclination.txt", 2, "8.22", nullptr, nullptr, nullptr, Verdict::Passed},
    {"4_site_and_inclination.txt", 2, "8.2", nullptr, nullptr, nullptr, Verdict::Failed},
    // 5. Hohmann: the preset held, the transfer's apogee, then the circular
    // speed the flight reaches at the apogee, whatever speed is typed.
    {"5_hohmann.txt", 0, nullptr, nullptr, nullptr, nullptr, Verdict::Passed, {{'N', "apogee:42164"}}},
    {"5_hohmann.txt", 0, nullptr, nullptr, nullptr, nullptr, Verdict::Missed, {{'N', "apogee:42300"}}},
    {"5_hohmann.txt", 0, nullptr, "400", nullptr, nullptr, Verdict::NotScored, {{'N', "apogee:42164"}}},
    {"5_hohmann.txt", 1, "3.05", nullptr, nullptr, nullptr, Verdict::Passed, {{'N', "apogee:42164"}, {'F', "circle"}}},
    {"5_hohmann.txt", 1, "2.5", nullptr, nullptr, nullptr, Verdict::Failed, {{'N', "apogee:42164"}, {'F', "2.5"}}},
    {"5_hohmann.txt", 1, "3.05", nullptr, nullptr, nullptr, Verdict::Passed, {{'N', "apogee:42164"}, {'F', "2.5"}}},
    {"5_hohmann.txt", 1, "3.05", nullptr, nullptr, nullptr, Verdict::NotScored, {{'N', "apogee:42164"}, {'N', "circle"}}},
    // A transfer that misses step 1's target carries the step no further:
    // 10 km/s at the 6678-km perigee gives a = 20570.7, apogee 34463.4 km,
    // where the circular speed 3.4009 km/s would match this prediction.
    {"5_hohmann.txt", 1, "3.40", nullptr, nullptr, nullptr, Verdict::NotScored, {{'N', "10.0"}, {'F', "circle"}}},
    // 6. Geostationary: the height, then a circular orbit of one sidereal day.
    {"6_geostationary.txt", 0, "36000", nullptr, nullptr, nullptr, Verdict::Passed},
    {"6_geostationary.txt", 0, "35400", nullptr, nullptr, nullptr, Verdict::Failed},
    {"6_geostationary.txt", 1, nullptr, "30000", "3.53", nullptr, Verdict::Missed},
    {"6_geostationary.txt", 1, nullptr, "35785", "3.0747", nullptr, Verdict::Passed},
    {"6_geostationary.txt", 1, nullptr, "35700", "3.078", nullptr, Verdict::Missed},
    {"6_geostationary.txt", 1, nullptr, "35800", "3.0742", nullptr, Verdict::Passed},
    {"6_geostationary.txt", 1, nullptr, "35785", "3.0747", "10", Verdict::NotScored},
    // 7. The flattening: the azimuth alone may change, and only a flight with
    // the flattening on has a turn to score.
    {"7_sun_synchronous.txt", 0, nullptr, nullptr, nullptr, nullptr, Verdict::Missed, {}, nullptr, true},
    {"7_sun_synchronous.txt", 0, nullptr, nullptr, nullptr, nullptr, Verdict::Missed, {}, "98.04", true},
    {"7_sun_synchronous.txt", 0, nullptr, nullptr, nullptr, nullptr, Verdict::Passed, {}, "98.05", true},
    {"7_sun_synchronous.txt", 0, nullptr, nullptr, nullptr, nullptr, Verdict::Passed, {}, "98.37", true},
    {"7_sun_synchronous.txt", 0, nullptr, nullptr, nullptr, nullptr, Verdict::Missed, {}, "98.38", true},
    {"7_sun_synchronous.txt", 0, nullptr, nullptr, nullptr, nullptr, Verdict::Passed, {}, "261.95", true},
    {"7_sun_synchronous.txt", 0, nullptr, nullptr, nullptr, nullptr, Verdict::Missed, {}, "261.96", true},
    {"7_sun_synchronous.txt", 0, nullptr, nullptr, nullptr, nullptr, Verdict::NotScored, {}, "98.19", false},
    {"7_sun_synchronous.txt", 0, nullptr, "600", nullptr, nullptr, Verdict::NotScored, {}, "98.19", true},
    {"7_sun_synchronous.txt", 0, nullptr, nullptr, "7.6", nullptr, Verdict::NotScored, {}, "98.19", true},
    {"7_sun_synchronous.txt", 1, "-4.5", nullptr, nullptr, nullptr, Verdict::Passed, {}, nullptr, true},
    {"7_sun_synchronous.txt", 1, "-4.49", nullptr, nullptr, nullptr, Verdict::Failed, {}, nullptr, true},
    {"7_sun_synchronous.txt", 1, "-5.49", nullptr, nullptr, nullptr, Verdict::Passed, {}, nullptr, true},
    {"7_sun_synchronous.txt", 1, "-5.5", nullptr, nullptr, nullptr, Verdict::Failed, {}, nullptr, true},
    {"7_sun_synchronous.txt", 1, "4.99", nullptr, nullptr, nullptr, Verdict::Failed, {}, nullptr, true},
    {"7_sun_synchronous.txt", 1, "-4.99", nullptr, nullptr, nullptr, Verdict::NotScored, {}, nullptr, false},
    {"7_sun_synchronous.txt", 1, "-4.99", nullptr, nullptr, nullptr, Verdict::NotScored, {}, "30", true},
    {"7_sun_synchronous.txt", 2, "0.05", nullptr, nullptr, nullptr, Verdict::Passed, {}, nullptr, true},
    {"7_sun_synchronous.txt", 2, "0.051", nullptr, nullptr, nullptr, Verdict::Failed, {}, nullptr, true},
    {"7_sun_synchronous.txt", 2, "-0.049", nullptr, nullptr, nullptr, Verdict::Passed, {}, nullptr, true},
    {"7_sun_synchronous.txt", 2, "-0.05", nullptr, nullptr, nullptr, Verdict::Failed, {}, nullptr, true},
    {"7_sun_synchronous.txt", 2, "0", nullptr, nullptr, nullptr, Verdict::NotScored, {}, nullptr, false},
};

TEST(LessonRun, EveryShippedStepAtItsBoundaries) {
  for (const Case& c : kCases) {
    const std::string where = std::string(c.file) + " step " + std::to_string(c.step + 1) + " " +
                              (c.prediction != nullptr ? c.prediction : "") + " alt " + (c.alt ? c.alt : "-") +
                              " speed " + (c.speed ? c.speed : "-") + " azimuth " + (c.azimuth ? c.azimuth : "-") +
                              (c.j2 ? " J2" : "");
    Student st(c.file);
    ASSERT_NE(st.run, nullptr) << where;
    st.goTo(c.step);
    ParameterEntries e = st.put();
    if (c.alt != nullptr) e.altitude = c.alt;
    if (c.speed != nullptr) e.velocity = c.speed;
    if (c.lat != nullptr) e.latitude = {c.lat, "0", "0"};
    if (c.azimuth != nullptr) e.azimuth = c.azimuth;
    st.s.flattening = c.j2;
    if (c.prediction != nullptr) {
      ASSERT_TRUE(st.run->predict(c.prediction)) << where;
    }
    st.fly(e);
    for (const auto& [point, speed] : c.burns) {
      ASSERT_TRUE(st.flyTo(point)) << where;
      const std::string how = speed;
      if (how.rfind("apogee:", 0) == 0) {
        st.burn(false, true, how.substr(7).c_str());
      } else if (how == "circle") {
        st.burn(true, false);
      } else {
        st.burn(false, false, nullptr, nullptr, speed);
      }
    }
    const Verdict got = verdictOf(st);
    EXPECT_EQ(got, c.expected) << where << ": expected " << name(c.expected) << ", got " << name(got) << " ("
                               << st.news.status << st.news.result << ")";
  }
}

TEST(LessonRun, AFlightOpenedBeforeTheStepsLaunchNeverScoresIt) {
  // The Hohmann lesson started while an earlier flight of the same preset was
  // open: its further stage reaches the target, but it was launched before the
  // step's preset was put in, waiting or not.
  for (const bool putWhileOpen : {false, true}) {
    Student st("5_hohmann.txt");
    ParameterEntries e = st.run->launchStep()->entries.value();
    e.vlatitude = initTexts(st.s).parameter.vlatitude;
    e.vlongitude = initTexts(st.s).parameter.vlongitude;
    st.FlightRig::launch(e);  // before the lesson: no OK of the lesson's
    if (putWhileOpen) st.run->launchPut();
    ASSERT_TRUE(st.flyTo('N'));
    st.burn(false, true, "42164");
    EXPECT_EQ(verdictOf(st), Verdict::NotScored) << putWhileOpen;
    EXPECT_TRUE(st.run->rows().empty());
    // The same launch after the preset was put in is scored.
    st.fly(st.put());
    ASSERT_TRUE(st.flyTo('N'));
    st.burn(false, true, "42164");
    EXPECT_EQ(verdictOf(st), Verdict::Passed) << putWhileOpen;
  }
}

TEST(LessonRun, TheOKWaitsForTheLaunchAndThePrediction) {
  Student st("1_circular_speed.txt");
  const ParameterEntries boxes = initTexts(st.s).parameter;
  EXPECT_EQ(st.run->firstStageOK(boxes, false), LessonRun::OK::PutLaunch);
  st.fly(st.put());
  st.run->giveUp("");
  ASSERT_TRUE(st.run->next());
  EXPECT_EQ(st.run->firstStageOK(boxes, false), LessonRun::OK::PutLaunch);
  const ParameterEntries e = st.put();
  EXPECT_EQ(st.run->firstStageOK(e, false), LessonRun::OK::PredictFirst);
  EXPECT_FALSE(st.run->predict("九十"));
  EXPECT_TRUE(st.run->predict("92"));
  EXPECT_EQ(st.run->firstStageOK(e, false), LessonRun::OK::Fly);
}

TEST(LessonRun, TheTargetApogeeSpeedIsAValueTheQuestionMayFix) {
  // Lesson 1 leaves the speed free: the check box may find it. A prediction
  // holds every value: the speed worked out for a target apogee is not its launch.
  Student st("1_circular_speed.txt");
  st.s.target_apogee = 6778;
  st.fly(st.put(), true);
  EXPECT_EQ(verdictOf(st), Verdict::Passed) << "the speed is free: the check box may find it. " << st.news.status;
  Student kepler("3_kepler_third_law.txt");
  kepler.s.target_apogee = 7000;
  const ParameterEntries k = kepler.put();
  ASSERT_TRUE(kepler.run->predict("97"));
  kepler.fly(k, true);
  EXPECT_EQ(kepler.news.kind, LessonNews::Kind::Status);
  EXPECT_NE(kepler.news.status.find("遠点距離創出速度"), std::string::npos) << kepler.news.status;
}

TEST(LessonRun, ATurnOfTheFlatteningWaitsForTheOption) {
  // Without the flattening the plane stands still: the flight is not a try,
  // the step says where the option is, and the same search goes on with it.
  Student st("7_sun_synchronous.txt");
  ParameterEntries e = st.put();
  e.azimuth = "98.2";  // 0.9874 °/day with the flattening (table above)
  st.fly(e);
  EXPECT_EQ(verdictOf(st), Verdict::NotScored);
  EXPECT_NE(st.news.status.find("「地球の扁平（J2）を入れる」"), std::string::npos) << st.news.status;
  EXPECT_FALSE(st.news.offerRestart) << "a first-stage search goes on from the boxes";
  EXPECT_TRUE(st.run->tries().empty());
  st.s.flattening = true;
  st.fly(e);
  EXPECT_EQ(verdictOf(st), Verdict::Passed) << st.news.status;
  EXPECT_EQ(st.news.tryLine, "1. 方位角 98.2 → 昇交点の回転 0.98 °/日 ○");
}

TEST(LessonRun, ATurnAskedAsTheSecondConditionWaitsForTheOptionToo) {
  // A teacher's step that finds the inclination and also asks for the
  // plane's turn: without the flattening the turn is not there to judge, so
  // the flight is not a try, as when the turn is the step's own quantity.
  // 98.2° from the equator at 700 km turns the node 0.98451 °/day (the
  // seventh lesson's table above).
  Student st(LessonText{
      "title = t\n[step]\ntype = find\nquestion = q\n"
      "launch = lat 0, lon 0, alt 700, speed 7.504, azimuth 90, elevation 0\nfree = azimuth\n"
      "quantity = inclination\ntarget = 98.2\ntolerance = 0.5\nalso = node_rate >= 0.9\n"});
  ASSERT_TRUE(st.run);
  ParameterEntries e = st.put();
  e.azimuth = "98.2";
  st.fly(e);
  EXPECT_EQ(verdictOf(st), Verdict::NotScored);
  EXPECT_NE(st.news.status.find("「地球の扁平（J2）を入れる」"), std::string::npos) << st.news.status;
  EXPECT_TRUE(st.run->tries().empty());
  st.s.flattening = true;
  st.fly(e);
  EXPECT_EQ(verdictOf(st), Verdict::Passed) << st.news.status;
}

TEST(LessonRun, ATryNamesEachQuantityOnce) {
  // Lesson 2 step 4 asks for the eccentricity and also eccentricity >= 1:
  // one value; lesson 6 step 2 asks for the period and also the
  // eccentricity: both (35785 km at 3.0747 km/s as in the table above).
  Student escape("2_escape_speed.txt");
  escape.goTo(3);
  ParameterEntries e = escape.put();
  e.velocity = "10.99";
  escape.fly(e);
  EXPECT_EQ(escape.news.tryLine, "1. 速度 10.99 → 離心率 0.9932");
  Student geo("6_geostationary.txt");
  geo.goTo(1);
  ParameterEntries g = geo.put();
  g.altitude = "35700";
  g.velocity = "3.078";
  geo.fly(g);
  EXPECT_NE(geo.news.tryLine.find("周期"), std::string::npos) << geo.news.tryLine;
  EXPECT_NE(geo.news.tryLine.find("、離心率"), std::string::npos) << geo.news.tryLine;
}

}  // namespace
}  // namespace q7
