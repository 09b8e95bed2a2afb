/*
 * Turns the results of a pass search into Japanese texts for a pass table: column headers and
 * their tips, one row of nine cells per pass, and notes on old element sets or searches that found
 * no passes. Times are cut from jstText's fixed layout and directions come from compassWord, so
 * the offsets used here rely on those formats. setAgeDays gives the age that passNotes compares
 * with Sky's limits.
 */
#include "sky/passtexts.h"

#include <cmath>

#include "platform/NumberText.h"
#include "sky/sky.h"

namespace q7 {

std::string satelliteName(const MeanElements& m) {
  return m.name.empty() ? std::to_string(m.catalogNumber) : m.name;
}

const PassRow& passHeaders() {
  // Nine columns, in the same order as the cells of passRowTexts and the tips of passHeaderTips.
  static const PassRow headers = {"衛星", "出る (日本時間)", "方角", "いちばん高い", "仰角",
                                  "方角", "沈む",             "方角", "肉眼で"};
  return headers;
}

const PassRow& passHeaderTips() {
  static const PassRow tips = {"軌道要素ファイルにある名前（ないときは衛星カタログ番号）",
                               "最低仰角を上がってくる時刻（日本時間）",
                               "出る方角（16 方位。指すと方位角の度）",
                               "空でいちばん高くなる時刻",
                               "いちばん高いときの地平線からの角度（90°が真上）",
                               "いちばん高いときの方角",
                               "最低仰角より下がる時刻",
                               "沈む方角",
                               "衛星に日が当たり、空が暗い（太陽が -6°より下）とき「見える」"};
  return tips;
}

std::string passDegreesText(double v) { return formatNumber(v, "0") + "°"; }

// jstText reads "YYYY-MM-DD hh:mm:ss", so characters 11 to 15 are "hh:mm": "2027-01-05 19:42:17"
// gives "19:42".
std::string passClockText(SkyTime t) { return jstText(t).substr(11, 5); }

PassRow passRowTexts(const std::string& name, const Pass& p) {
  std::string seen = "見えない";
  if (p.visible) seen = "見える " + passClockText(p.visibleFrom) + "～" + passClockText(p.visibleTo);
  // The rise cell keeps the date: characters 5 to 15 of "2027-01-05 19:42:17" give "01-05 19:42".
  return {name,
          jstText(p.rise.t).substr(5, 11) + (p.riseAtStart ? "（出ている）" : ""),
          compassWord(p.rise.azimuth),
          passClockText(p.highest.t),
          passDegreesText(p.highest.elevation),
          compassWord(p.highest.azimuth),
          passClockText(p.set.t) + (p.setAtEnd ? "（まだ）" : ""),
          compassWord(p.set.azimuth),
          seen};
}

std::vector<std::string> passNotes(const std::string& name, double ageDays, PassOutcome outcome,
                                   const std::string& model) {
  std::vector<std::string> out;
  // The stronger limit is tested first, so a set past both limits gets only the stronger warning.
  if (ageDays > Sky::kUntrustedDays) {
    out.push_back(name + ": 元期から " + formatNumber(ageDays, "0.0") +
                  " 日たった軌道要素です（古すぎる）。通過の時刻は当てになりません（低い軌道では数十分以上ずれます）。"
                  "新しい軌道要素を使ってください。");
  } else if (ageDays > Sky::kOldDays) {
    out.push_back(name + ": 元期から " + formatNumber(ageDays, "0.0") +
                  " 日たった軌道要素です（古い）。時刻が数分ずれることがあります。");
  }
  switch (outcome) {
    case PassOutcome::kAlwaysUp:
      out.push_back(name + ": ずっと最低仰角より上にあり、出たり沈んだりしません（静止衛星など）。");
      break;
    case PassOutcome::kNeverUp:
      out.push_back(name + ": この間は最低仰角より上に来ません。");
      break;
    case PassOutcome::kCannotFly:
      out.push_back(name + (model.empty() ? ": この間の位置がありません（飛行が終わっています）。"
                                          : ": " + model + " で計算できません。"));
      break;
    case PassOutcome::kPasses:
      break;
  }
  return out;
}

double setAgeDays(const MeanElements& m, SkyTime at) {
  // Negative when `at` comes before the epoch.
  return secondsBetween(SkyTime{m.epochJd, m.epochJdFraction}, at) / 86400;
}

}  // namespace q7
