// Writes the answer keys of the printable worksheets (docs/worksheets.md) as
// Markdown: every number is what the program shows for the launch the sheet
// asks for, computed by the same first-stage computation as the OK button.
//
//   make_worksheet_keys OUTPUT.md
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "elements/elements.h"
#include "elements/launch.h"
#include "input/para_chk.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "sky/passes.h"
#include "sky/passtexts.h"
#include "state/init.h"
#include "state/start.h"

namespace {

using namespace q7;

// Builds a Markdown answer key for five worksheets by passing each launch through the same
// parameter check and first-stage computation as the parameter window, then copying the texts that
// window would show. fly() is the single path for sheets 1 to 4: it resets the state, fills the
// parameter entries from a Launch, checks them, runs the first stage and, for closed orbits,
// samples the orbit for an impact. Quiet replaces the dialogs, recording every message and
// answering each question with an empty string or false. Sheet 3 binary-searches the escape speed,
// and sheet 5 lists passes for fixed elements. The Markdown is built in memory and written to the
// file only at the end.
class Quiet : public Dialogs {
 public:
  void message(const std::string& text, MsgIcon, const std::string&) override { shown.push_back(text); }
  std::string input(const std::string&, const std::string&) override { return {}; }
  bool confirm(const std::string&, const std::string&) override { return false; }
  std::string saveFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
  void beep() override {}
  std::vector<std::string> shown;
};

/// One first-stage launch, as typed into the window.
struct Launch {
  // Callers fill Launch positionally with seven strings (lat, lon, alt, speed, azimuth, elevation,
  // targetApogee); alt and speed start empty, so every call passes them.
  std::string lat = "0", lon = "0", alt, speed, azimuth = "0", elevation = "0";
  std::string targetApogee;  ///< 遠点距離創出速度 when not empty
};

// impact can become true only for orbits with eccentricity below 1, because fly samples only
// those.
struct Orbit {
  SimState s;
  ElementTexts texts;
  FirstStage first;
  std::vector<std::string> messages;
  bool impact = false;
};

// Splits "d:m:s" at colons into three parts. Missing minutes or seconds stay "0", and anything
// after a third part is dropped; for example, "30:24:00" gives {"30","24","00"} and "0" gives
// {"0","0","0"}.
std::array<std::string, 3> dms(const std::string& text) {
  std::array<std::string, 3> parts = {"", "0", "0"};
  std::stringstream in(text);
  std::string part;
  size_t i = 0;
  while (std::getline(in, part, ':') && i < 3) parts[i++] = part;
  return parts;
}

// Each call begins with startState, so no launch carries state over from an earlier one.
Orbit fly(const Launch& l) {
  Orbit o;
  startState(o.s);
  ParameterEntries e = initTexts(o.s).parameter;
  e.latitude = dms(l.lat);
  e.longitude = dms(l.lon);
  e.altitude = l.alt;
  e.velocity = l.speed;
  e.azimuth = l.azimuth;
  e.elevation = l.elevation;
  Quiet dialogs;
  // A refused launch stops the tool with exit code 1 and the first recorded message, so a key
  // never prints numbers for input the window would reject.
  if (para_chk(o.s, e, dialogs) != 0) {
    std::fprintf(stderr, "refused launch: %s\n", dialogs.shown.empty() ? "" : dialogs.shown.front().c_str());
    std::exit(1);
  }
  // The && skips targetApogeeAnswer when the text is empty. A false answer launches without the
  // target.
  const bool target = !l.targetApogee.empty() && targetApogeeAnswer(o.s, l.targetApogee, dialogs);
  o.first = firstStage(o.s, dialogs, target);
  // Steps orbit_angle from 0 to 360 degrees one degree at a time and stops at the first angle
  // where orbitEquationPoint returns true. kind() then reports that orbit as an impact.
  if (o.s.eccentricity < 1) {
    for (int angle = 0; angle <= 360 && !o.impact; ++angle) {
      o.s.orbit_angle = angle;
      o.impact = orbitEquationPoint(o.s);
    }
  }
  o.messages = dialogs.shown;
  o.texts = elementTexts(o.s);
  return o;
}

// Joins the three parts of txtP with hour, minute and second units, keeping the truncated seconds
// the window shows.
std::string hms(const ElementTexts& t) { return t.txtP[0] + " 時間 " + t.txtP[1] + " 分 " + t.txtP[2] + " 秒"; }

/// T²/R³ in units of 10⁻⁵ s²/km³ to the four figures the sheets ask for, as
/// a student works it out: T as the window shows it, R as the sheet gives it
/// or the window shows it.
std::string keplerRatio(const Orbit& o, double R) {
  // T comes from the leading number of the period text, so the ratio uses the window's rounding.
  // For example, T = 5400 and R = 6678 give 29160000 / 297809977752 × 1e5, which prints as
  // "9.791".
  const double T = leadingNumber(o.texts.txtPeriod);
  return formatNumber(T * T / (R * R * R) * 1e5, "0.000");
}

// Impact is tested first, so a closed orbit that meets the Earth reads 衝突 and not 楕円. Only an
// eccentricity of exactly 1 reads 放物線.
std::string kind(const Orbit& o) {
  if (o.impact) return "衝突";
  if (o.s.eccentricity < 1) return "楕円";
  return o.s.eccentricity == 1 ? "放物線" : "双曲線";
}

// Used here only for the circular speeds typed into the launches and for the reference values
// printed beside them.
constexpr double kGM = 398600.5;  // km³/s², as the sheets give it

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the output path, is accepted; anything else returns 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_worksheet_keys OUTPUT.md\n");
    return 2;
  }
  std::ostringstream md;
  md << "# ワークシートの解答\n\n"
        "この解答の数値は、ワークシートの条件をプログラム（パラメータ画面の OK と同じ計算）に入れて求め、"
        "画面に出るとおりの桁で書いたものです。プログラムを新しくするたびに、テストで計算し直して確かめています。"
        "生徒の読み取りが最後の桁で少し違っても正解としてください。"
        "周期の時・分・秒は、画面の右の欄のとおり秒の端数を切り捨てたものです"
        "（周期= を手で直すと、秒が 1 大きくなることがあります）。\n\n";

  // Sheet 1: launch speed and the size of the orbit.
  md << "## ワークシート 1　打上げの速さと軌道の大きさ\n\n"
        "種子島（北緯 30°24′、東経 130°58′）、高度 300 km、方位角 0（東）、仰角 0。\n\n"
        "| 速さ v (km/s) | 遠距離= Q (km) | 長半径= A (km) | 周期= T (秒) | 周期（時・分・秒） | T² ÷ A³（×10⁻⁵ s²/km³） |\n"
        "|---:|---:|---:|---:|---:|---:|\n";
  // Each row's ratio divides by A read back from the window's 長半径= text, not by a radius computed
  // here.
  for (const char* v : {"7.8", "8.5", "9.5", "10.5"}) {
    const Orbit o = fly({"30:24:00", "130:58:00", "300", v, "0", "0", ""});
    md << "| " << v << " | " << o.texts.txtQ << " | " << o.texts.txtA << " | " << o.texts.txtPeriod << " | " << hms(o.texts)
       << " | " << keplerRatio(o, leadingNumber(o.texts.txtA)) << " |\n";
  }
  md << "\n考察の答え：速さを上げると遠地点距離も周期も大きくなり、7.8 km/s と 10.5 km/s では遠地点距離が"
        "10 倍以上になります（速さは 1.35 倍）。T² ÷ A³ はどの行でも同じ値で、4π² ÷ GM = "
     << formatNumber(4 * M_PI * M_PI / kGM * 1e5, "0.000")
     << " × 10⁻⁵ s²/km³ に等しくなります（ケプラーの第三法則）。\n\n";

  // Sheet 2: Kepler's third law with circular orbits.
  md << "## ワークシート 2　ケプラーの第三法則\n\n"
        "緯度 0、経度 0、方位角 0、仰角 0。速さは √(GM / r)（GM = 398600.5 km³/s²、r = 6378 + 高度）を"
        "小数第3位まで入れたもの。\n\n"
        "| 高度 (km) | r (km) | 速さ v (km/s) | 離心率= | 周期= T (秒) | 周期（時・分・秒） | T² ÷ r³（×10⁻⁵ s²/km³） |\n"
        "|---:|---:|---:|---:|---:|---:|---:|\n";
  std::ostringstream semiMajor;  // the note's table: the same orbits by 長半径=
  semiMajor << "| 高度 (km) | 長半径= A (km) | T² ÷ A³（×10⁻⁵ s²/km³） |\n|---:|---:|---:|\n";
  // The speed is typed to three decimals. For example, h = 300 gives r = 6678 and √(398600.5 /
  // 6678) ≈ 7.7259, typed as "7.726". That rounding makes the orbit slightly elliptical.
  for (const double h : {300.0, 1000.0, 5000.0, 20000.0, 35786.0}) {
    const double r = 6378 + h;
    const std::string v = formatNumber(std::sqrt(kGM / r), "0.000");
    const Orbit o = fly({"0", "0", plainNumber(h), v, "0", "0", ""});
    md << "| " << plainNumber(h) << " | " << plainNumber(r) << " | " << v << " | " << o.texts.txtE << " | "
       << o.texts.txtPeriod << " | " << hms(o.texts) << " | " << keplerRatio(o, r) << " |\n";
    // semiMajor collects the same orbits with A in place of r, so its ratios do not drift in the
    // fourth figure.
    semiMajor << "| " << plainNumber(h) << " | " << o.texts.txtA << " | " << keplerRatio(o, leadingNumber(o.texts.txtA))
              << " |\n";
  }
  md << "\n考察の答え：T² ÷ r³ はどの高さでもほぼ同じ値で、4π² ÷ GM = "
     << formatNumber(4 * M_PI * M_PI / kGM * 1e5, "0.000")
     << " × 10⁻⁵ s²/km³ に近くなります（ケプラーの第三法則）。4 桁目が行ごとに少し違うのは、"
        "速さを小数第3位で丸めたので軌道がわずかに楕円になり（離心率= が 0 でない）、"
        "周期が r ではなく長半径で決まるからです。長半径= を読んで T² ÷ A³ を計算すると、どの行も同じ値になります（下の表）。"
        "高さ 35786 km の円軌道の周期は約 23 時間 56 分で、地球の1回転と同じになります（静止軌道）。\n\n"
     << semiMajor.str() << "\n";

  // Sheet 3: escape speed.
  md << "## ワークシート 3　脱出速度\n\n"
        "緯度 0、経度 0、高度 300 km（r = 6678 km）、方位角 0、仰角 0。\n\n"
        "| 速さ v (km/s) | 出るメッセージ | 軌道 | 離心率= | 遠距離= Q (km) | 周期= T (秒) |\n"
        "|---:|---|---|---:|---:|---:|\n";
  // The message column shows only the first message Quiet recorded, or なし when there was none.
  for (const char* v : {"10.0", "10.5", "10.9", "10.95", "11.5"}) {
    const Orbit o = fly({"0", "0", "300", v, "0", "0", ""});
    md << "| " << v << " | " << (o.messages.empty() ? "なし" : o.messages.front()) << " | " << kind(o) << " | "
       << o.texts.txtE << " | " << o.texts.txtQ << " | " << o.texts.txtPeriod << " |\n";
  }
  // The slowest speed, to 0.001 km/s, that the program calls open.
  int lo = 10000, hi = 12000;  // m/s: closed at lo, open at hi
  // Speeds are held in whole m/s with lo closed and hi open. Halving the 2000 m/s gap takes 11
  // launches, and each probe is a full fly call.
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    const Orbit o = fly({"0", "0", "300", formatNumber(mid / 1000.0, "0.000"), "0", "0", ""});
    (o.s.eccentricity >= 1 ? hi : lo) = mid;
  }
  // Two further fly calls, at hi and at lo, supply the eccentricity texts shown for the speeds on
  // each side of the boundary.
  md << "\n予想の答え：v = √(2GM / r) = √(2 × 398600.5 / 6678) = " << formatNumber(std::sqrt(2 * kGM / 6678), "0.000")
     << " km/s。プログラムで離心率が 1 以上（双曲線）になる最も遅い速さ（0.001 km/s 刻み）は "
     << formatNumber(hi / 1000.0, "0.000") << " km/s（「衛星軌道が双曲線です。」が出ます。離心率= は "
     << fly({"0", "0", "300", formatNumber(hi / 1000.0, "0.000"), "0", "0", ""}).texts.txtE
     << " と表示されますが、双曲線かどうかはメッセージで決まります）、その 0.001 km/s 下の " << formatNumber(lo / 1000.0, "0.000")
     << " km/s では離心率 " << fly({"0", "0", "300", formatNumber(lo / 1000.0, "0.000"), "0", "0", ""}).texts.txtE
     << " の楕円です。脱出速度は円軌道の速さ "
     << formatNumber(std::sqrt(kGM / 6678), "0.000") << " km/s の √2 倍です。\n\n";

  // Sheet 4: a Hohmann transfer from a 300-km circle to the geostationary
  // radius, each speed checked by a first-stage launch.
  const double r1 = 6678, r2 = 42164;
  // Circle speeds v₁ and v₂ are read back from txtIV instead of being taken from the typed text,
  // so each answer matches what the window reports as the initial speed.
  const Orbit low = fly({"0", "0", "300", formatNumber(std::sqrt(kGM / r1), "0.000"), "0", "0", ""});
  // This launch types speed "7" and a target apogee of 42164. vₚ is then read from the first
  // stage's txtIV.
  const Orbit transfer = fly({"0", "0", "300", "7", "0", "0", plainNumber(r2)});
  const double vp = leadingNumber(transfer.first.txtIV);
  // vₐ = vₚ·r₁/r₂ is rounded to three decimals and launched at altitude r₂ − 6378 = 35786 km. The
  // same rounded value is used in Δv₂.
  const std::string vaText = formatNumber(vp * r1 / r2, "0.000");
  const Orbit apogee = fly({"0", "0", plainNumber(r2 - 6378), vaText, "0", "0", ""});
  const Orbit high = fly({"0", "0", plainNumber(r2 - 6378), formatNumber(std::sqrt(kGM / r2), "0.000"), "0", "0", ""});
  const double vc1 = leadingNumber(low.first.txtIV);
  const double vc2 = leadingNumber(high.first.txtIV);
  const double va = leadingNumber(vaText);
  md << "## ワークシート 4　ホーマン遷移\n\n"
        "高度 300 km（r₁ = 6678 km）の円軌道から、地球中心から 42164 km（r₂、静止軌道の高さ）の円軌道へ移ります。"
        "緯度 0、経度 0、方位角 0、仰角 0。\n\n"
        "| 問い | 入れる値 | 答え（画面の値） |\n"
        "|---|---|---|\n"
     << "| (1) r₁ の円軌道の速さ v₁ | 高度 300、速度 " << low.first.txtIV << " | 離心率= " << low.texts.txtE << "、周期= "
     << low.texts.txtPeriod << " 秒 |\n"
     << "| (2) 遷移軌道の近地点の速さ vₚ | 高度 300、遠点距離創出速度 42164 | 初速度= " << transfer.first.txtIV
     << " km/s、長半径= " << transfer.texts.txtA << " km、離心率= " << transfer.texts.txtE << "、遠距離= " << transfer.texts.txtQ << " km、周期= "
     << transfer.texts.txtPeriod << " 秒（" << hms(transfer.texts) << "） |\n"
     << "| (3) 遷移軌道の遠地点の速さ vₐ = r₁ vₚ / r₂ | 高度 35786、速度 " << vaText << " | 長半径= " << apogee.texts.txtA
     << " km、離心率= " << apogee.texts.txtE << "、周期= " << apogee.texts.txtPeriod
     << " 秒（(2) と同じ軌道を遠地点から見たもの。vₐ を小数第3位で丸めたので、最後の桁が少し違います） |\n"
     << "| (4) r₂ の円軌道の速さ v₂ | 高度 35786、速度 " << high.first.txtIV << " | 離心率= " << high.texts.txtE
     << "、周期= " << high.texts.txtPeriod << " 秒（" << hms(high.texts) << "） |\n\n"
     << "1回目の加速 Δv₁ = vₚ − v₁ = " << transfer.first.txtIV << " − " << low.first.txtIV << " = "
     << formatNumber(vp - vc1, "0.000") << " km/s、2回目の加速 Δv₂ = v₂ − vₐ = " << high.first.txtIV << " − " << vaText
     << " = " << formatNumber(vc2 - va, "0.000") << " km/s、合計 " << formatNumber(vp - vc1 + vc2 - va, "0.000")
     << " km/s。遷移にかかる時間は遷移軌道の周期の半分で "
     << formatNumber(leadingNumber(transfer.texts.txtPeriod) / 2, "0") << " 秒（約 "
     << formatNumber(leadingNumber(transfer.texts.txtPeriod) / 2 / 3600, "0.0") << " 時間）です。\n\n"
     << "考察の答え：遠地点では速さが近地点の r₁ / r₂ 倍に落ちるので（面積速度一定）、そのままでは r₂ の円軌道の速さに"
        "足りず、もう一度加速しなければなりません。\n";

  // Sheet 5: watching a satellite pass. The answers are the day's own; the
  // key shows how the list reads with an example the core works out.
  MeanElements iss;
  // Fixed mean elements make the sheet 5 example the same on every run.
  iss.name = "ISS";
  iss.catalogNumber = 90001;
  iss.epochJd = 2461388.5;  // 2026-12-14 18:00 UTC
  iss.epochJdFraction = 0.75;
  iss.meanMotion = 15.5;
  iss.eccentricity = 0.0005;
  iss.inclination = 51.64;
  iss.raan = 30;
  iss.argPerigee = 80;
  iss.meanAnomaly = 10;
  const Observer tokyo{35.6812, 139.7671, 0.04};
  const SkyTime from{2461389.5, 0};  // 2026-12-15 00:00 UTC, 09:00 in Japan
  constexpr double kDays = 7;
  // The sheet text calls the last argument the minimum elevation, 10°.
  const PassList found = findPasses(passTargetOf(iss), tokyo, from, kDays, 10);
  md << "\n## ワークシート 5　人工衛星を見よう\n\n"
        "答えは観察の日と衛星で変わります。画面の一覧と空の図が予想の答えで、観察との差が数分以内、方角が"
        "16 方位で一つ以内なら、よく予想できています。次は、宇宙ステーションに似た軌道（高さ約 420 km、傾き 51.6°）の"
        "衛星を東京から見た例です（2026 年 12 月 15 日 9 時から "
     << plainNumber(kDays) << " 日、最低仰角 10°、日本時間。「見える」の通過だけ）。\n\n|";
  // The header cells from passHeaders and the kPassColumns separators must have the same count, or
  // the Markdown table breaks.
  for (const std::string& h : passHeaders()) md << " " << h << " |";
  md << "\n|";
  for (size_t c = 0; c < kPassColumns; ++c) md << "---|";
  md << "\n";
  int seen = 0;
  // Only visible passes get a row, and seen counts them. The total printed afterwards counts every
  // pass in found.
  for (const Pass& p : found.passes) {
    if (!p.visible) continue;
    ++seen;
    md << "|";
    for (const std::string& cell : passRowTexts(iss.name, p)) md << " " << cell << " |";
    md << "\n";
  }
  md << "\nこの " << plainNumber(kDays) << " 日に最低仰角 10°を超える通過は " << found.passes.size() << " 回、そのうち見えるのは "
     << seen << " 回です。見える時間が、出てから沈むまでより短い通過は、途中で地球の影に入る（または影から出る）通過です。\n\n"
        "考察の答え：1. 軌道要素が古いほど、また低い軌道ほど予想の時刻がずれます（大気の抵抗で少しずつ高さが下がり、"
        "周期が変わるため）。方角は地平線近くの建物や木、こぶしで測る高さのあいまいさでもずれます。"
        "2. 衛星は太陽の光を反射して光ります。地上が夜でも、高いところの衛星にはまだ日が当たっているので見えます。"
        "途中で消えるのは、衛星が地球の影に入ったためです。"
        "3. 空が暗くないと衛星は見えず、真夜中は衛星も地球の影に入っていることが多いからです。"
        "日の入りのあとと日の出の前は、空は暗いのに、上空の衛星にはまだ日が当たっています。\n";

  // The file is opened in binary so the "\n" line ends are written unchanged. A failed write
  // returns 1.
  std::ofstream out(argv[1], std::ios::binary);
  out << md.str();
  return out ? 0 : 1;
}
