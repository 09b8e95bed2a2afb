#include "trace/frmGraph.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"
#include "platform/qt/DesignControls.h"
#include "platform/qt/Fonts.h"

namespace q7 {

namespace {

// Design values.
constexpr QSize kClientSize{640, 600};
constexpr int kLeft = 72;     // room for the left axis
constexpr int kRight = 64;    // room for the right axis
constexpr int kTop = 28;      // room for the warp factor
constexpr int kBottom = 34;   // room for the time axis
constexpr int kGap = 26;      // between panels (their titles)
constexpr QColor kRed{0xD0, 0x00, 0x00};
constexpr QColor kBlue{0x00, 0x00, 0xD0};
constexpr QColor kGreen{0x00, 0x80, 0x00};
constexpr QColor kBlack{0x00, 0x00, 0x00};
constexpr QColor kReference{0x80, 0x80, 0x80};
constexpr QColor kBurn{0xFF, 0x80, 0x00};

using S = FlightHistory::Series;

struct Line {
  S series;
  QColor colour;
  bool dashed;
  const char* legend;
  bool right;  // on the right axis
};

struct Panel {
  const char* title;
  const char* leftUnit;
  const char* rightUnit;  // "" for none
  std::vector<Line> lines;
};

const std::vector<Panel>& panels() {
  static const std::vector<Panel> p = {
      {"高度と速度", "高度 (km)", "速度 (km/s)",
       {{S::Altitude, kRed, false, "高度", false}, {S::Speed, kBlue, false, "速度", true}}},
      {"比エネルギー", "(km²/s²)", "",
       {{S::Kinetic, kRed, false, "運動 v²/2", false},
        {S::Potential, kBlue, false, "位置 −μ/r", false},
        {S::Total, kBlack, false, "全", false},
        {S::EnergyReference, kReference, true, "基準 −μ/(2A)", false}}},
      {"比角運動量", "h (km²/s)", "",
       {{S::Momentum, kBlack, false, "h = |r × v|", false},
        {S::MomentumReference, kReference, true, "基準 √(μL)", false}}},
      {"数値積分のずれ", "(ppm)", "",
       {{S::EnergyDrift, kRed, false, "エネルギー", false}, {S::MomentumDrift, kBlue, false, "角運動量", false}}},
  };
  return p;
}

/// Lowest and highest value of the series, with a little room.
bool range(const FlightHistory& h, const std::vector<Line>& lines, bool right, double& lo, double& hi) {
  lo = INFINITY;
  hi = -INFINITY;
  for (const Line& l : lines) {
    if (l.right != right) continue;
    for (const auto& b : h.series[l.series].buckets()) {
      lo = std::min(lo, b.min);
      hi = std::max(hi, b.max);
    }
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
  if (hi - lo < 1e-9 * std::max(1.0, std::fabs(hi))) {
    const double pad = std::max(1e-6, std::fabs(hi) * 0.01);
    lo -= pad;
    hi += pad;
  }
  const double margin = (hi - lo) * 0.05;
  lo = lo >= 0 && lo - margin < 0 ? 0 : lo - margin;  // a positive quantity keeps its axis at 0
  hi += margin;
  return true;
}

QString number(double v) {
  const double a = std::fabs(v);
  const char* pattern = a >= 1000 ? "0" : a >= 10 ? "0.0" : a >= 1 ? "0.00" : "0.000";
  return QString::fromStdString(formatNumber(v, pattern));
}

}  // namespace

frmGraph::frmGraph(const FlightHistory& history, std::function<std::string()> warpLabel, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history), warpLabel_(std::move(warpLabel)) {
  setObjectName("frmGraph");
  setWindowTitle("Q7 SAT (graph)");
  setFixedSize(kClientSize);
  setFont(designFont(kPGothic, 8.25, false));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void frmGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(kBlack);
  p.drawText(QRect(0, 4, width() - 8, 20), Qt::AlignRight | Qt::AlignVCenter,
             u8("時間の速さ ") + QString::fromStdString(warpLabel_()));
  p.drawText(QRect(8, 4, 400, 20), Qt::AlignLeft | Qt::AlignVCenter, u8("飛行のグラフ（横軸：打上げからの時間）"));

  const auto& all = panels();
  const int plotW = width() - kLeft - kRight;
  const int panelH = (height() - kTop - kBottom - kGap * static_cast<int>(all.size() - 1)) /
                     static_cast<int>(all.size());
  double t0 = 0;
  double t1 = 1;
  const auto& alt = history_.series[S::Altitude].buckets();
  if (!alt.empty()) {
    t0 = alt.front().t0;
    t1 = std::max(alt.back().t1, t0 + 1);
  }
  const auto xOf = [&](double t) { return kLeft + (t - t0) / (t1 - t0) * plotW; };

  for (size_t k = 0; k < all.size(); ++k) {
    const Panel& panel = all[k];
    const int top = kTop + static_cast<int>(k) * (panelH + kGap) + 14;
    const QRect box(kLeft, top, plotW, panelH - 14);
    p.setPen(kBlack);
    p.drawText(QRect(kLeft, top - 16, plotW, 14), Qt::AlignLeft | Qt::AlignVCenter, u8(panel.title));
    // Legend after the title.
    int lx = kLeft + 110;
    for (const Line& l : panel.lines) {
      p.setPen(QPen(l.colour, 2, l.dashed ? Qt::DashLine : Qt::SolidLine));
      p.drawLine(lx, top - 9, lx + 14, top - 9);
      p.setPen(kBlack);
      const QString legend = u8(l.legend);
      p.drawText(lx + 17, top - 4, legend);
      lx += 24 + p.fontMetrics().horizontalAdvance(legend);
    }
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(box);
    p.save();
    p.translate(12, box.center().y());
    p.rotate(-90);
    p.setPen(kBlack);
    p.drawText(QRect(-box.height() / 2, -10, box.height(), 14), Qt::AlignCenter, u8(panel.leftUnit));
    p.restore();
    if (*panel.rightUnit != '\0') {
      p.save();
      p.setPen(kBlack);
      p.translate(width() - 10, box.center().y());
      p.rotate(90);
      p.drawText(QRect(-box.height() / 2, -10, box.height(), 14), Qt::AlignCenter, u8(panel.rightUnit));
      p.restore();
    }
    // Burns.
    p.setPen(QPen(kBurn, 1, Qt::DotLine));
    for (double t : history_.burns) p.drawLine(QPointF(xOf(t), box.top()), QPointF(xOf(t), box.bottom()));

    for (bool right : {false, true}) {
      double lo = 0;
      double hi = 0;
      if (!range(history_, panel.lines, right, lo, hi)) continue;
      const auto yOf = [&](double v) { return box.bottom() - (v - lo) / (hi - lo) * box.height(); };
      p.setPen(kBlack);
      const int ax = right ? box.right() + 4 : 24;
      const Qt::Alignment align = right ? Qt::AlignLeft : Qt::AlignRight;
      p.drawText(QRect(ax, box.top() - 2, kLeft - 28, 14), align | Qt::AlignTop, number(hi));
      p.drawText(QRect(ax, box.bottom() - 12, kLeft - 28, 14), align | Qt::AlignBottom, number(lo));
      for (const Line& l : panel.lines) {
        if (l.right != right) continue;
        const auto& buckets = history_.series[l.series].buckets();
        if (buckets.empty()) continue;
        p.setPen(QPen(l.colour, 1, l.dashed ? Qt::DashLine : Qt::SolidLine));
        QPainterPath path;
        bool first = true;
        for (const auto& b : buckets) {
          const double x = xOf(b.t1);
          if (b.max > b.min) p.drawLine(QPointF(x, yOf(b.min)), QPointF(x, yOf(b.max)));
          if (first) {
            path.moveTo(x, yOf(b.last));
            first = false;
          } else {
            path.lineTo(x, yOf(b.last));
          }
        }
        p.drawPath(path);
      }
    }
  }
  // The time axis.
  p.setPen(kBlack);
  const int axisY = height() - kBottom + 4;
  p.drawText(QRect(kLeft - 30, axisY, 60, 14), Qt::AlignCenter, number(t0));
  p.drawText(QRect(kLeft + plotW - 30, axisY, 60, 14), Qt::AlignCenter, number(t1));
  p.drawText(QRect(kLeft, axisY + 12, plotW, 14), Qt::AlignCenter, u8("時間 (秒)"));
}

namespace {

/// What each panel and each legend entry means, one line each, in the
/// order of the panels and their lines.
struct PanelTips {
  const char* panel;
  std::vector<const char*> lines;
};

const std::vector<PanelTips>& panelTips() {
  static const std::vector<PanelTips> t = {
      {"地表からの高さ (km) と地球中心に対する速さ (km/s) の時間変化",
       {"地表からの高さ (km)", "地球中心に対する速さ (km/s)"}},
      {"比エネルギー：衛星 1 kg あたりのエネルギー。運動と位置の和（全）は軌道の上で一定",
       {"運動エネルギー（1 kg あたり、v は速さ）", "重力による位置エネルギー（1 kg あたり、μ は地球の重力定数、r は中心からの距離）",
        "運動と位置のエネルギーの和", "軌道の長半径 A から決まる全エネルギーの値（理論値）"}},
      {"比角運動量：衛星 1 kg あたりの角運動量。中心へ向かう重力だけなので一定",
       {"位置ベクトル r と速度ベクトル v の外積の大きさ", "基準 √(μL)：軌道の半直弦 L から決まる角運動量の値（理論値）"}},
      {"数値積分のずれ：計算で求めた値の理論値からのずれ (ppm は 100 万分の 1)",
       {"全エネルギーのずれ (ppm)", "角運動量のずれ (ppm)"}},
  };
  return t;
}

}  // namespace

QString frmGraph::toolTipAt(QPoint pos) const {
  // The panels' places, as paintEvent lays them out.
  const auto& all = panels();
  const auto& tips = panelTips();
  const int plotW = width() - kLeft - kRight;
  const int panelH = (height() - kTop - kBottom - kGap * static_cast<int>(all.size() - 1)) /
                     static_cast<int>(all.size());
  const QFontMetrics metrics(font());
  for (size_t k = 0; k < all.size() && k < tips.size(); ++k) {
    const int top = kTop + static_cast<int>(k) * (panelH + kGap) + 14;
    const QRect header(kLeft, top - 16, plotW, 16);
    const QRect panel(0, top - 16, width(), panelH + 2);
    if (header.contains(pos)) {
      int lx = kLeft + 110;
      for (size_t i = 0; i < all[k].lines.size() && i < tips[k].lines.size(); ++i) {
        const int w = 24 + metrics.horizontalAdvance(u8(all[k].lines[i].legend));
        if (pos.x() >= lx && pos.x() < lx + w) return u8(tips[k].lines[i]);
        lx += w;
      }
      return u8(tips[k].panel);
    }
    if (panel.contains(pos)) return u8(tips[k].panel);
  }
  return {};
}

bool frmGraph::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(help->pos());
    if (tip.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace q7
