/*
 * Tests how the preset CSV is read into SimState's presets table, how choosePreset fills the
 * first-stage boxes from a row, and that a launch saved with launchPresetRow flies the same after
 * it is read back. A fixture writes each file to a temporary path unique to the process and
 * removes it afterwards. The shipped orbit_pa.csv is flown through para_chk and firstStage, and
 * each of its presets is held to a check keyed by its name. presetUpdateNotice is driven in a
 * temporary folder holding a used file, a shipped file and the .seen file the tests delete to make
 * it report again.
 */
#include "input/presets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

#include "elements/launch.h"
#include "input/para_chk.h"
#include "state/start.h"
#include "support/RecordingDialogs.h"

namespace q7 {
namespace {

namespace fs = std::filesystem;

// Starts a state and gives each test a file name containing the process id, so parallel runs do
// not read each other's presets.
class PresetFile : public ::testing::Test {
 protected:
  void SetUp() override {
    startState(s);
    path = fs::temp_directory_path() / ("q7_presets_" + std::to_string(::getpid()) + ".csv");
  }
  void TearDown() override { fs::remove(path); }
  // Writes in binary so the "\r\n" endings reach readPresets unchanged, then reads the file into
  // s.
  void read(const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    readPresets(s, path.string());
  }
  SimState s;
  fs::path path;
};

// Each row has eleven fields: the name at index 0 and the values 1 to 10 at indexes 1 to 10.
std::string row(const std::string& name) { return name + ",1,2,3,4,5,6,7,8,9,10\r\n"; }

// Of 35 named rows only 30 are kept. Rows are stored from index 1, so presets[30] holds the
// thirtieth row, "p30", and the tooltip reports the count.
TEST_F(PresetFile, ReadsNamedPresetsUpToThirty) {
  std::string text;
  for (int i = 1; i <= 35; ++i) text += row("p" + std::to_string(i));
  read(text);
  EXPECT_EQ(s.preset_count, 30);
  EXPECT_EQ(s.presets[30][0], "p30");
  EXPECT_EQ(presetTooltip(s), "衛星軌道設定ﾊﾟﾗﾒｰﾀｰ(30件)");
}

// Rows with an empty name are dropped and do not take a slot, so "b" lands at index 2. A quoted
// field keeps its comma as part of the name.
TEST_F(PresetFile, SkipsUnnamedPresetsAndKeepsQuotedCommas) {
  read(row("") + row("\"種子島, 東\"") + row("") + row("b"));
  EXPECT_EQ(s.preset_count, 2);
  EXPECT_EQ(s.presets[1][0], "種子島, 東");
  EXPECT_EQ(s.presets[1][10], "10");
  EXPECT_EQ(s.presets[2][0], "b");
}

// A missing file and an empty file both give zero presets. A row that ends early is still kept,
// with the missing fields read as empty strings.
TEST_F(PresetFile, MissingEmptyOrShortFiles) {
  readPresets(s, (path.string() + ".none"));
  EXPECT_EQ(s.preset_count, 0);
  EXPECT_EQ(presetTooltip(s), "衛星軌道設定ﾊﾟﾗﾒｰﾀｰ(0件)");
  read("");
  EXPECT_EQ(s.preset_count, 0);
  read("a,1,2\n");  // ends before its eleventh field
  EXPECT_EQ(s.preset_count, 1);
  EXPECT_EQ(s.presets[1][2], "2");
  EXPECT_EQ(s.presets[1][10], "");
}

// Field order is name, latitude d/m/s, longitude d/m/s, altitude, speed, azimuth, elevation. Item
// 0 of choosePreset picks presets[1].
TEST_F(PresetFile, ChoosingFillsTheBoxesWithTheirPatterns) {
  read("x,35.7,0,0,-140,30,,,7.8,400,abc\n");
  ParameterEntries e = initTexts(s).parameter;
  e.altitude = "123.4";
  // An empty field leaves its box as it was, a value out of range still fills its box, and
  // non-numeric text fills the box as 0.
  e = choosePreset(s, 0, e);
  EXPECT_EQ(e.latitude[0], "35.7");    // "##0" would round it: shown exact
  EXPECT_EQ(e.longitude[0], "-140");
  EXPECT_EQ(e.longitude[1], "30");
  EXPECT_EQ(e.longitude[2], "0");     // empty field: unchanged ("0" from the defaults)
  EXPECT_EQ(e.altitude, "123.4");     // empty field: unchanged
  EXPECT_EQ(e.velocity, "7.800");
  EXPECT_EQ(e.azimuth, "400.0");      // out of range is filled anyway
  EXPECT_EQ(e.elevation, "0.0");      // not a number reads as 0
  EXPECT_EQ(e.vlatitude[0], "15");    // the view point is not touched
}

// Whatever the first-stage window accepts comes back from a saved preset as
// the same launch, bit for bit: each case puts one text into one box of the
// default entries, checks it, saves the row, reads the file and chooses the
// preset into fresh default boxes. Most texts are ones the box patterns
// ("##0", "#####0.0", "##0.000", "##0.0") would round.
TEST(PresetRoundTrip, EveryBoxComesBackAsTheSameLaunch) {
  struct Case {
    const char* box;
    const char* text;
  };
  const Case cases[] = {
      {"lat0", "-0.5"},        {"lat0", "12.3456789012345"}, {"lat0", "-90"},        {"lat0", "89.999999"},
      {"lat0", "-0"},          {"lat1", "30.5"},             {"lat1", "59.999"},     {"lat1", "0.001"},
      {"lat2", "59.9999999"},  {"lat2", "1e-7"},             {"lat2", "0.5"},        {"lon0", "130.75"},
      {"lon0", "-179.123456789"}, {"lon0", "180"},           {"lon0", "１３０．７５"}, {"lon1", "45.25"},
      {"lon2", "0.27"},        {"alt", "123.456"},           {"alt", "0.05"},        {"alt", "50000"},
      {"alt", "0.0001"},       {"speed", "7.6686"},          {"speed", "1e-9"},      {"speed", "12345.6789"},
      {"speed", "3.0747"},     {"az", "10.27"},              {"az", "359.99999"},    {"az", "0.05"},
      {"el", "0.05"},          {"el", "89.9999"},            {"el", "45.123456789"},
  };
  // One started state is copied into every case, so each check and each read-back begins from the
  // same defaults.
  SimState base;
  startState(base);
  for (const Case& c : cases) {
    SimState s = base;
    ParameterEntries e = initTexts(s).parameter;
    const std::string box = c.box;
    // Maps the case's box name to the entry it edits; any name not listed falls through to
    // elevation.
    std::string* target = box == "lat0"   ? &e.latitude[0]
                          : box == "lat1" ? &e.latitude[1]
                          : box == "lat2" ? &e.latitude[2]
                          : box == "lon0" ? &e.longitude[0]
                          : box == "lon1" ? &e.longitude[1]
                          : box == "lon2" ? &e.longitude[2]
                          : box == "alt"  ? &e.altitude
                          : box == "speed" ? &e.velocity
                          : box == "az"   ? &e.azimuth
                                          : &e.elevation;
    *target = c.text;
    // "-0" degrees with minutes: the sign comes from the degrees alone.
    if (box == "lat0" && std::string(c.text) == "-0") e.latitude[1] = "30";
    test::RecordingDialogs dialogs;
    // Only texts the first-stage check accepts are saved, so the round trip covers exactly what a
    // user could launch.
    ASSERT_EQ(para_chk(s, e, dialogs), 0) << c.box << " " << c.text;
    std::string problem;
    // launchPresetRow returns an empty row on failure and leaves the reason in problem, which the
    // assertion prints.
    const std::string row = launchPresetRow("saved", s, e, problem);
    ASSERT_FALSE(row.empty()) << problem;

    SimState back = base;
    // FieldReader::fromText feeds the row straight to readPresets, so no file is written for the
    // read-back.
    FieldReader reader = FieldReader::fromText(row + "\r\n");
    readPresets(back, reader);
    ASSERT_EQ(back.preset_count, 1);
    // Chooses into fresh default boxes, so nothing typed for the save can reach the read-back.
    const ParameterEntries chosen = choosePreset(back, 0, initTexts(back).parameter);
    ASSERT_EQ(para_chk(back, chosen, dialogs), 0) << c.box << " " << c.text << ": " << row;
    const std::string where = std::string(c.box) + " " + c.text + " → " + row;
    // Exact equality, not a tolerance: the saved row must carry enough digits to rebuild each
    // double bit for bit, even where the box patterns would round the value on display.
    EXPECT_EQ(back.site_lat, s.site_lat) << where;
    EXPECT_EQ(back.site_lon, s.site_lon) << where;
    EXPECT_EQ(back.site_alt, s.site_alt) << where;
    EXPECT_EQ(back.launch_speed, s.launch_speed) << where;
    EXPECT_EQ(back.launch_azimuth, s.launch_azimuth) << where;
    EXPECT_EQ(back.launch_elevation, s.launch_elevation) << where;
    // Column 0 of site_point, rows 1 to 3, is compared too, so the site derived from latitude and
    // longitude must match as well.
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(back.site_point[static_cast<size_t>(k)][0], s.site_point[static_cast<size_t>(k)][0]) << where;
    }
  }
}

// Values the box patterns show exactly come back formatted by them: 300 shows as "300.0", 7.75 as
// "7.750" and 0 as "0.0", while the "##0" minutes stay "24".
TEST(PresetRoundTrip, ShippedNumbersKeepTheirBoxPatterns) {
  SimState s;
  startState(s);
  FieldReader reader = FieldReader::fromText("p,30,24,0,130,58,0,300,7.75,0,0\r\n");
  readPresets(s, reader);
  const ParameterEntries e = choosePreset(s, 0, initTexts(s).parameter);
  EXPECT_EQ(e.latitude[1], "24");
  EXPECT_EQ(e.altitude, "300.0");
  EXPECT_EQ(e.velocity, "7.750");
  EXPECT_EQ(e.azimuth, "0.0");
}

// Every preset that ships behaves as its name says.
TEST(ShippedPresets, DoWhatTheirNamesPromise) {
  SimState base;
  startState(base);
  readPresets(base, std::string(Q7_DATA_DIR) + "/orbit_pa.csv");
  ASSERT_GE(base.preset_count, 12);

  struct Outcome {
    bool collided = false;
    std::vector<std::string> messages;
  };
  // fly copies base into s, fills the boxes from the preset and checks them, then runs firstStage.
  // For an ellipse it steps orbit_angle from 0 to 360 degrees in 1-degree steps and stops at the
  // first angle where orbitEquationPoint reports that the orbit meets the Earth.
  const auto fly = [&base](int item, SimState& s) {
    s = base;
    test::RecordingDialogs dialogs;
    const ParameterEntries e = choosePreset(s, item, initTexts(s).parameter);
    EXPECT_EQ(para_chk(s, e, dialogs), 0) << s.presets[static_cast<size_t>(item + 1)][0];
    firstStage(s, dialogs, false);
    Outcome o;
    if (s.eccentricity < 1) {
      for (int a = 0; a <= 360 && !o.collided; ++a) {
        s.orbit_angle = a;
        o.collided = orbitEquationPoint(s);
      }
    }
    for (const auto& m : dialogs.messages) o.messages.push_back(m.text);
    return o;
  };
  // Latitude (deg) of the apogee: the argument of latitude there is the
  // perigee's plus 180°, and sin(lat) = sin(i)·sin(u) on any inclined orbit.
  // perigee_arg is the angle from the node to the start point and
  // start_anomaly the start's true anomaly, so the perigee lies at their
  // difference.
  const auto apogeeLatitude = [](const SimState& s) {
    // Worked example: with i = 63.4° and the perigee at u = 270°, the apogee is at u = 450° ≡ 90°,
    // so its latitude is asin(sin 63.4°·1) = 63.4°, which is north.
    const double rad = s.pi / 180;
    const double u = (s.perigee_arg - s.start_anomaly + 180) * rad;
    return std::asin(std::sin(s.inclination * rad) * std::sin(u)) / rad;
  };
  const auto closed = [](const SimState& s, const Outcome& o) { return s.eccentricity < 1 && !o.collided; };
  // Perigee distance q = a(1 − e); for a circle it equals the semi-major axis.
  const auto perigee = [](const SimState& s) { return s.semi_major * (1 - s.eccentricity); };
  // A low orbit must be closed and stay between 150 km above the Earth's radius at perigee and
  // 2000 km above it at apogee.
  const auto lowOrbit = [&](const SimState& s, const Outcome& o) {
    return closed(s, o) && perigee(s) > s.earth_radius + 150 && s.apogee_radius < s.earth_radius + 2000;
  };
  using Check = std::function<bool(const SimState&, const Outcome&)>;
  // Keyed by the exact preset name. A renamed preset therefore finds no check, and the loop below
  // fails on it instead of skipping it.
  const std::map<std::string, Check> promises = {
      {"既定の打上げ(長楕円軌道)", [&](auto& s, auto& o) { return closed(s, o) && s.eccentricity > 0.5; }},
      {"種子島から低軌道(高度300km)", [&](auto& s, auto& o) { return lowOrbit(s, o) && std::fabs(s.inclination - 30.4) < 0.1; }},
      {"内之浦から低軌道(傾斜角32.7°)", [&](auto& s, auto& o) { return lowOrbit(s, o) && std::fabs(s.inclination - 32.7) < 0.05; }},
      {"クールーから低軌道(傾斜角5.2°)", [&](auto& s, auto& o) { return lowOrbit(s, o) && std::fabs(s.inclination - 5.2) < 0.05; }},
      {"ケープカナベラルから低軌道(傾斜角28.5°)", [&](auto& s, auto& o) { return lowOrbit(s, o) && std::fabs(s.inclination - 28.5) < 0.1; }},
      {"バイコヌールから低軌道(傾斜角57.8°)", [&](auto& s, auto& o) { return lowOrbit(s, o) && std::fabs(s.inclination - 57.8) < 0.05; }},
      {"宇宙ステーション型(傾斜角51.6°)",
       [&](auto& s, auto& o) { return lowOrbit(s, o) && std::fabs(s.inclination - 51.6) < 0.1 && s.eccentricity < 0.002; }},
      {"太陽同期軌道と同じ傾きの極軌道(傾斜角98°)",
       [&](auto& s, auto& o) { return lowOrbit(s, o) && std::fabs(s.inclination - 98) < 0.1 && s.eccentricity < 0.002; }},
      {"静止トランスファ軌道(遠地点距離42164km)",
       [&](auto& s, auto& o) { return closed(s, o) && std::fabs(s.apogee_radius - 42164) < 300; }},
      {"静止軌道(高度35786km)",
       [&](auto& s, auto& o) { return closed(s, o) && s.eccentricity < 0.001 && std::fabs(s.period - 86164) < 100; }},
      {"モルニア型軌道(傾斜角63.4°)",
       [&](auto& s, auto& o) {
         // The period is held to within 300 s of 43082 s, half of the 86164 s used for the
         // geostationary check, and the apogee must lie above 60° north.
         return closed(s, o) && std::fabs(s.inclination - 63.4) < 0.1 && std::fabs(s.period - 43082) < 300 &&
                apogeeLatitude(s) > 60;  // it dwells over the north
       }},
      {"逆行軌道(西向き打上げ)", [&](auto& s, auto& o) { return lowOrbit(s, o) && s.inclination > 90; }},
      {"赤道を東へ(傾斜角0°)", [&](auto& s, auto& o) { return lowOrbit(s, o) && s.inclination == 0; }},
      {"極軌道(北向き打上げ)", [&](auto& s, auto& o) { return lowOrbit(s, o) && std::fabs(s.inclination - 90) < 1e-9; }},
      {"弾道飛行(地球に衝突：OKで判定のみ)", [&](auto& s, auto& o) { return s.eccentricity < 1 && o.collided; }},
      {"脱出軌道(双曲線)",
       [&](auto& s, auto& o) { return s.eccentricity > 1 && o.messages == std::vector<std::string>{"衛星軌道が双曲線です。"}; }},
      {"月の距離まで届く長楕円軌道(遠地点距離約38万km)",
       [&](auto& s, auto& o) { return closed(s, o) && std::fabs(s.apogee_radius - 384400) < 3000; }},
  };
  // The count comparison, together with the lookup below, makes the presets and the checks
  // correspond one to one.
  EXPECT_EQ(static_cast<size_t>(base.preset_count), promises.size());
  for (int item = 0; item < base.preset_count; ++item) {
    const std::string name = base.presets[static_cast<size_t>(item + 1)][0];
    const auto promise = promises.find(name);
    ASSERT_NE(promise, promises.end()) << "no promise written down for " << name;
    SimState s;
    const Outcome o = fly(item, s);
    EXPECT_TRUE(promise->second(s, o)) << name << ": e " << s.eccentricity << ", i " << s.inclination << ", Q "
                                       << s.apogee_radius << ", T " << s.period << ", collided " << o.collided;
  }
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

// presetUpdateNotice reports a shipped file beside the used one only while the two differ and that
// shipped version has not already been reported. The steps check: nothing to report, reported,
// then silent, reported again after the shipped file changes, and silent once the used file equals
// it.
TEST(PresetUpdate, AnEditedFileHearsOnceOfANewerShippedOne) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("q7_presets_update_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string presets = (dir / "orbit_pa.csv").string();
  std::ofstream(presets, std::ios::binary) << "edited,1,0,0,2,0,0,0,8,0,0\r\n";
  EXPECT_EQ(presetUpdateNotice(presets), "") << "nothing waits beside it";
  std::ofstream(dir / "orbit_pa.shipped.csv", std::ios::binary) << "shipped,1,0,0,2,0,0,0,8,0,0\r\n";
  const std::string told = presetUpdateNotice(presets);
  EXPECT_NE(told.find("orbit_pa.shipped.csv"), std::string::npos);
  EXPECT_EQ(presetUpdateNotice(presets), "") << "told once";
  std::ofstream(dir / "orbit_pa.shipped.csv", std::ios::binary) << "shipped again,1,0,0,2,0,0,0,8,0,0\r\n";
  EXPECT_NE(presetUpdateNotice(presets), "") << "a newer version is told again";
  std::ofstream(presets, std::ios::binary) << "shipped again,1,0,0,2,0,0,0,8,0,0\r\n";
  // Deleting the .seen file leaves the comparison of the two files as the only thing that can keep
  // the notice silent.
  fs::remove(dir / "orbit_pa.shipped.seen");
  EXPECT_EQ(presetUpdateNotice(presets), "") << "the same file in use";
  fs::remove_all(dir);
}

// A used file is reported as damaged when it is empty, ends partway through a row, or holds NUL
// bytes. A file that ends on a whole row counts as a deliberate edit.
TEST(PresetUpdate, AFileACopyLeftCutOffIsToldAsDamaged) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("q7_presets_damaged_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string presets = (dir / "orbit_pa.csv").string();
  const std::string shipped = "a,1,0,0,2,0,0,0,8,0,0\r\nb,1,0,0,2,0,0,0,8,0,0\r\n";
  std::ofstream(dir / "orbit_pa.shipped.csv", std::ios::binary) << shipped;
  struct Case {
    std::string used;
    bool damaged;
  };
  // The first 30 bytes are the whole first row (23 bytes) plus 7 bytes of the second. The
  // seven-byte string is "a,1" followed by NUL bytes.
  const Case cases[] = {
      {"", true},                                 // a copy that never got its bytes
      {shipped.substr(0, 30), true},              // cut within the second row
      {std::string("a,1\0\0\0", 7), true},      // blocks never written
      {shipped.substr(0, 23), false},             // the first row whole: a teacher's deletion
      {"mine,1,0,0,2,0,0,0,8,0,0\r\n", false},   // a teacher's own file
  };
  for (const Case& c : cases) {
    std::ofstream(presets, std::ios::binary) << c.used;
    fs::remove(dir / "orbit_pa.shipped.seen");
    const std::string told = presetUpdateNotice(presets);
    EXPECT_EQ(told.find("orbit_pa.csv が壊れています") != std::string::npos, c.damaged) << c.used.size() << ": " << told;
    // Whether damaged or not, every case still names the shipped file beside it.
    EXPECT_NE(told.find("orbit_pa.shipped.csv"), std::string::npos);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace q7
