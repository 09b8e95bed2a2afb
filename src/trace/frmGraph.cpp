#include "trace/frmGraph.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "platform/qt/DesignControls.h"
#include "platform/qt/Fonts.h"
#include "trace/graphAxis.h"

namespace q7 {

namespace {

// Design values. The window opens at kClientSize and may be resized; the
// drawing fills it.
constexpr QSize kClientSize{760, 680};
constexpr QSize kSmallest{520, 440};
constexpr double kPoints = 10;  // above the 9-point labels of the windows
constexpr int kLeft = 82;       // room for the left axis
constexpr int kRight = 74;      // room for the right axis
constexpr int kTop = 30;        // room for the title and the warp factor
constexpr int kBottom = 44;     // room for the time axis
constexpr int kGap = 30;        // between panels (their titles and legends)
constexpr QColor kRed{0xD0, 0x00, 0x00};
constexpr QColor kBlue{0x00, 0x00, 0xD0};
constexpr QColor kBlack{0x00, 0x00, 0x00};
constexpr QColor kReference{0xA0, 0xA0, 0xA0};
constexpr QColor kGrid{0xE0, 0xE0, 0xE0};
constexpr QColor kZero{0x60, 0x60, 0x60};
constexpr QColor kBurn{0xFF, 0x80, 0x00};
constexpr int kLine = 2;  // px: curves print and project
constexpr int kBand = 7;  // px: a reference drawn under its curve, so that both show

using S = FlightHistory::Series;

struct Line {
  S series;
  QColor colour;
  Qt::PenStyle style;
  const char* legend;
  bool right;      // on the right axis
  bool reference;  // a wide dashed band under the curve it checks
};

struct Axis {
  const char* name;
  const char* unit;
  std::vector<S> series;
  double minSpan;
};

struct Panel {
  const char* title;
  Axis left;
  Axis right;  // name "" for none
  std::vector<Line> lines;
};

const std::vector<Panel>& panels() {
  static const std::vector<Panel> p = {
      {"高度と速度",
       {"高度", "km", {S::Altitude}, 0},
       {"速度", "km/s", {S::Speed}, 0},
       {{S::Altitude, kRed, Qt::SolidLine, "高度（左の目盛）", false, false},
        {S::Speed, kBlue, Qt::DashLine, "速度（右の目盛）", true, false}}},
      {"比エネルギー",
       {"", "km²/s²", {S::Kinetic, S::Potential, S::Total, S::EnergyReference}, 0},
       {"", "", {}, 0},
       {{S::EnergyReference, kReference, Qt::DashLine, "基準 −μ/(2A)", false, true},
        {S::Kinetic, kRed, Qt::DashLine, "運動 v²/2", false, false},
        {S::Potential, kBlue, Qt::DotLine, "位置 −μ/r", false, false},
        {S::Total, kBlack, Qt::SolidLine, "全", false, false}}},
      {"比角運動量",
       {"h", "km²/s", {S::Momentum, S::MomentumReference}, 0},
       {"", "", {}, 0},
       {{S::MomentumReference, kReference, Qt::DashLine, "基準 √(μL)", false, true},
        {S::Momentum, kBlack, Qt::SolidLine, "h = |r × v|", false, false}}},
      {"数値積分のずれ（点火のあとは新しい軌道から測り直し）",
       {"", "ppm", {S::EnergyDrift, S::MomentumDrift}, 1},
       {"", "", {}, 0},
       {{S::EnergyDrift, kRed, Qt::SolidLine, "エネルギー", false, false},
        {S::MomentumDrift, kBlue, Qt::DashLine, "角運動量", false, false}}},
      {"軌道面と近地点の回転（地球の扁平）",
       {"昇交点", "度", {S::Node}, 1},
       {"近地点", "度", {S::Perigee}, 1},
       {{S::Node, kRed, Qt::SolidLine, "昇交点（左の目盛）", false, false},
        {S::Perigee, kBlue, Qt::DashLine, "近地点引数（右の目盛）", true, false}}},
  };
  return p;
}

QString caption(const char* name, const std::string& unit) {
  const QString u = QString::fromStdString(unit);
  return *name == '\0' ? "(" + u + ")" : u8(name) + " (" + u + ")";
}

/// An axis's title along its panel, read from below (left) or from above
/// (right): on one line when the panel is tall enough, else broken at a
/// space onto two, each word whole, still inside the window.
void axisTitle(QPainter& p, const QString& text, const QRect& box, bool left, int rowH) {
  const int length = box.height();
  const bool oneLine = p.fontMetrics().horizontalAdvance(text) <= length;
  const int lines = oneLine ? 1 : 2;
  // From the window's edge to the middle of the title's lines.
  const int fromEdge = oneLine ? (left ? 12 : 10) : rowH + 4;
  p.save();
  const int deviceWidth = qRound(p.device()->width() / p.device()->devicePixelRatioF());
  p.translate(left ? fromEdge : deviceWidth - fromEdge, box.center().y());
  p.rotate(left ? -90 : 90);
  // A piece that cannot break (「(km²/」 beside a short panel) runs on past
  // the panel's ends, into the margin between panels, rather than lose its
  // ends.
  p.drawText(QRect(-length / 2, -lines * rowH / 2 - 2, length, lines * rowH),
             Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip, text);
  p.restore();
}

/// A curve in the plot's pixels: the line through the last value of each
/// pixel column, and where a column holds more than one value, the span of
/// its extremes. A flight of thousands of buckets draws as many vertices as
/// the plot has columns, so that a paint costs the same whatever the
/// flight's length.
struct CurvePixels {
  QPolygonF line;
  QVector<QLineF> spans;
};

template <typename XOf, typename YOf>
CurvePixels curvePixels(const std::vector<BoundedSeries::Bucket>& buckets, const XOf& xOf, const YOf& yOf) {
  CurvePixels c;
  c.line.reserve(static_cast<qsizetype>(std::min<size_t>(buckets.size(), 4096)) + 1);
  double column = 0;
  double x = 0;
  double lo = 0;
  double hi = 0;
  double last = 0;
  bool open = false;
  const auto close = [&] {
    c.line.append(QPointF(x, yOf(last)));
    if (hi > lo) c.spans.append(QLineF(x, yOf(lo), x, yOf(hi)));
  };
  for (const auto& b : buckets) {
    const double bx = xOf(b.t1);
    if (!open || std::floor(bx) != column) {
      if (open) close();
      open = true;
      column = std::floor(bx);
      lo = b.min;
      hi = b.max;
    } else {
      // Values passed over between two buckets of the column show in its span.
      lo = std::min({lo, b.min, last});
      hi = std::max({hi, b.max, last});
    }
    x = bx;
    last = b.last;
  }
  close();
  // A single value still shows as a short stroke.
  if (c.line.size() == 1) c.line.append(c.line.front() + QPointF(1, 0));
  return c;
}

/// Strokes a long line in pieces, its dash pattern running on from each
/// piece into the next. The antialiasing rasterizer keeps each scan line's
/// crossings in a list it walks for every new one, so a stroke across the
/// whole plot costs the square of its width; pieces cost the sum of theirs.
void strokeInPieces(QPainter& p, QPen pen, const QPolygonF& line) {
  constexpr qsizetype kPiece = 24;  // vertices: about as many px of the plot
  double run = 0;                   // px of the line stroked so far
  for (qsizetype at = 0; at + 1 < line.size(); at += kPiece) {
    const qsizetype n = std::min(kPiece + 1, line.size() - at);
    if (pen.style() != Qt::SolidLine) pen.setDashOffset(run / pen.widthF());
    p.setPen(pen);
    p.drawPolyline(line.constData() + at, static_cast<int>(n));
    for (qsizetype i = at + 1; i < at + n; ++i) run += QLineF(line[i - 1], line[i]).length();
  }
}

/// The spans of a curve's columns as the pieces of its pen's pattern, each
/// a rectangle the pen's width wide, from the span's lower end up. A long
/// flight holds many revolutions in each column, so every column has a
/// span: filled as rectangles they cost a fraction of as many dashed
/// strokes, and look the same.
QVector<QRectF> spanPieces(const QVector<QLineF>& spans, const QPen& pen) {
  const double w = pen.widthF();
  QVector<double> pattern;
  for (double d : pen.dashPattern()) pattern.append(d * w);
  if (pattern.isEmpty()) pattern = {1e9, 0};  // solid
  QVector<QRectF> out;
  for (const QLineF& s : spans) {
    const double bottom = std::max(s.y1(), s.y2());
    const double top = std::min(s.y1(), s.y2());
    double y = bottom;
    for (qsizetype i = 0; y > top; i = (i + 1) % pattern.size()) {
      const double next = std::max(top, y - pattern[i]);
      if (i % 2 == 0) out.append(QRectF(s.x1() - w / 2, next, w, y - next));
      y = next;
    }
  }
  return out;
}

QPen linePen(const Line& l) {
  if (l.reference) return QPen(kReference, kBand, Qt::DashLine, Qt::FlatCap);
  return QPen(l.colour, kLine, l.style, Qt::FlatCap);
}

}  // namespace

frmGraph::frmGraph(const FlightHistory& history, std::function<std::string()> warpLabel, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history), warpLabel_(std::move(warpLabel)) {
  setObjectName("frmGraph");
  setWindowTitle("Q7 SAT (graph)");
  resize(kClientSize);
  setMinimumSize(kSmallest);
  setFont(designFont(kPGothic, kPoints, false));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

/// A scale as text, to tell whether the picture drawn for it still holds.
QString scaleKey(const AxisScale& a) {
  return QString("%1 %2 %3 %4 %5;")
      .arg(a.lo, 0, 'g', 17)
      .arg(a.hi, 0, 'g', 17)
      .arg(a.step, 0, 'g', 17)
      .arg(QString::fromStdString(a.unit))
      .arg(a.ticks.size());
}

}  // namespace

void frmGraph::historyChanged() {
  const auto& alt = history_.series[S::Altitude].buckets();
  if (!shown_.valid || alt.empty() || history_.burns.size() != shown_.burns || columnPassed()) {
    pacer_.request();
    return;
  }
  // A value past those drawn may move a scale: whether it does is worked
  // out once the timer event's ticks are done, not at each of them.
  bool past = false;
  for (size_t i = 0; i < FlightHistory::SeriesCount && !past; ++i) {
    const auto& b = history_.series[i].buckets();
    past = !b.empty() && (b.back().min < shown_.lo[i] || b.back().max > shown_.hi[i]);
  }
  if (past && !scalesCheckDue_) {
    scalesCheckDue_ = true;
    QTimer::singleShot(0, this, [this] {
      scalesCheckDue_ = false;
      if (newHistoryShows()) pacer_.request();
    });
  }
}

bool frmGraph::columnPassed() const {
  const auto& alt = history_.series[S::Altitude].buckets();
  const double t = alt.empty() ? 0 : alt.back().t1;
  return t < shown_.time || (t - shown_.time) * shown_.plotWidth >= shown_.time;
}

QString frmGraph::scalesKey(std::vector<AxisScale>* lefts, std::vector<AxisScale>* rights) const {
  const auto& all = panels();
  const std::vector<PanelPlace>& places = this->places();
  QString key;
  for (size_t k = 0; k < places.size(); ++k) {
    const Panel& panel = all[k];
    const AxisScale left = historyAxis(history_, panel.left.series, panel.left.unit, panel.left.minSpan,
                                       places[k].maxTicks);
    const AxisScale right = panel.right.series.empty() ? AxisScale{}
                                                       : historyAxis(history_, panel.right.series, panel.right.unit,
                                                                     panel.right.minSpan, places[k].maxTicks);
    key += scaleKey(left) + scaleKey(right);
    if (lefts != nullptr) lefts->push_back(left);
    if (rights != nullptr) rights->push_back(right);
  }
  return key;
}

bool frmGraph::newHistoryShows() const {
  const auto& alt = history_.series[S::Altitude].buckets();
  if (!shown_.valid || alt.empty() || history_.burns.size() != shown_.burns || columnPassed()) return true;
  // Values past the extremes drawn show once they move a scale; within a
  // scale they lie in the last column, drawn with the next.
  return scalesKey(nullptr, nullptr) != shown_.scales;
}

const std::vector<frmGraph::PanelPlace>& frmGraph::places() const {
  const QString key =
      QString("%1x%2 %3 %4").arg(width()).arg(height()).arg(font().key()).arg(history_.feelsFlattening() ? 1 : 0);
  if (key != placesFor_ || places_.empty()) {
    places_ = panelPlaces();
    placesFor_ = key;
  }
  return places_;
}

void frmGraph::paintEvent(QPaintEvent*) {
  pacer_.painted();
  const QFontMetrics fm(font());
  const int rowH = fm.height();
  const auto& all = panels();
  const std::vector<PanelPlace>& places = this->places();
  const int plotW = width() - kLeft - kRight;
  // Time from the launch.
  const auto& alt = history_.series[S::Altitude].buckets();
  const AxisScale time = timeAxis(0, alt.empty() ? 1 : std::max(alt.back().t1, 1.0));
  const auto xOf = [&](double t) { return kLeft + (t - time.lo) / (time.hi - time.lo) * plotW; };
  const auto yOf = [](const QRect& box, const AxisScale& a, double v) {
    return box.bottom() - (v - a.lo) / (a.hi - a.lo) * box.height();
  };

  // The value scales, and what this paint shows, for historyChanged.
  std::vector<AxisScale> lefts;
  std::vector<AxisScale> rights;
  lefts.reserve(all.size());
  rights.reserve(all.size());
  const QString warp = QString::fromStdString(warpLabel_());
  QString still = QString("%1x%2@%3 %4 %5 %6;")
                      .arg(width())
                      .arg(height())
                      .arg(devicePixelRatioF())
                      .arg(font().key(), warp, QString::fromStdString(time.unit));
  const QString scales = scalesKey(&lefts, &rights);
  still += scales;
  shown_.valid = true;
  shown_.scales = scales;
  shown_.time = alt.empty() ? 0 : alt.back().t1;
  shown_.plotWidth = std::max(plotW, 1);
  shown_.burns = history_.burns.size();
  for (size_t i = 0; i < FlightHistory::SeriesCount; ++i) {
    shown_.lo[i] = INFINITY;
    shown_.hi[i] = -INFINITY;
    for (const auto& b : history_.series[i].buckets()) {
      shown_.lo[i] = std::min(shown_.lo[i], b.min);
      shown_.hi[i] = std::max(shown_.hi[i], b.max);
    }
  }

  // What stays while the size, the texts and the value scales stay.
  if (still != stillFor_ || still_.isNull()) {
    const qreal dpr = devicePixelRatioF();
    still_ = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_RGB32);
    still_.setDevicePixelRatio(dpr);
    // Text in points takes the screen's size on the picture too.
    still_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    still_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    still_.fill(Qt::white);
    QPainter p(&still_);
    p.setFont(font());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(kBlack);
    p.drawText(QRect(8, 4, width() - 16, rowH + 4), Qt::AlignRight | Qt::AlignVCenter, u8("時間の速さ ") + warp);
    p.drawText(QRect(8, 4, width() - 16, rowH + 4), Qt::AlignLeft | Qt::AlignVCenter, u8("飛行のグラフ"));
    // What a burn line is, once for all panels.
    {
      const int x = 8 + fm.horizontalAdvance(u8("飛行のグラフ")) + 24;
      const int y = 4 + (rowH + 4) / 2;
      p.setPen(QPen(kBurn, kLine, Qt::DashDotLine, Qt::FlatCap));
      p.drawLine(x, y, x + 28, y);
      p.setPen(kBlack);
      p.drawText(QPoint(x + 34, y + fm.ascent() / 2 - 1), u8("点火（次の段）"));
    }
    for (size_t k = 0; k < places.size(); ++k) {
      const Panel& panel = all[k];
      const PanelPlace& place = places[k];
      const QRect& box = place.box;
      const AxisScale& left = lefts[k];
      const AxisScale& right = rights[k];
      // Title, then the legend: a piece of each curve as it is drawn.
      p.setPen(kBlack);
      p.drawText(place.title, Qt::AlignLeft | Qt::AlignVCenter, u8(panel.title));
      for (size_t i = 0; i < panel.lines.size(); ++i) {
        const QRect& entry = place.legend[i];
        const int ly = entry.center().y();
        p.setPen(linePen(panel.lines[i]));
        p.drawLine(entry.left(), ly, entry.left() + 28, ly);
        p.setPen(kBlack);
        p.drawText(QPoint(entry.left() + 33, ly + fm.ascent() / 2 - 1), u8(panel.lines[i].legend));
      }
      // Grid: a line at each round value of the left axis (those of the
      // time move with it and are drawn with the curves).
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(QPen(kGrid, 1));
      for (const auto& t : left.ticks) {
        p.drawLine(QPointF(box.left(), yOf(box, left, t.value)), QPointF(box.right(), yOf(box, left, t.value)));
      }
      if (left.zeroLine) {
        p.setPen(QPen(kZero, 1));
        p.drawLine(QPointF(box.left(), yOf(box, left, 0)), QPointF(box.right(), yOf(box, left, 0)));
      }
      p.setPen(QPen(kZero, 1));
      p.drawRect(box);
      // The scales: round values, the unit above them.
      p.setPen(kBlack);
      for (const auto& t : left.ticks) {
        const double y = yOf(box, left, t.value);
        p.drawText(QRectF(0, y - rowH / 2.0, kLeft - 6, rowH), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromStdString(t.label));
      }
      axisTitle(p, caption(panel.left.name, left.unit), box, true, rowH);
      if (!panel.right.series.empty()) {
        for (const auto& t : right.ticks) {
          const double y = yOf(box, right, t.value);
          p.drawText(QRectF(box.right() + 6, y - rowH / 2.0, kRight - 24, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(t.label));
        }
        axisTitle(p, caption(panel.right.name, right.unit), box, false, rowH);
      }
      p.setRenderHint(QPainter::Antialiasing, true);
    }
    const int axisY = height() - kBottom + 4;
    p.setPen(kBlack);
    p.drawText(QRect(kLeft, axisY + rowH, plotW, rowH), Qt::AlignCenter,
               u8("打上げからの時間 (") + QString::fromStdString(time.unit) + ")");
    stillFor_ = still;
  }

  QPainter p(this);
  p.drawImage(QPoint(0, 0), still_);
  for (size_t k = 0; k < places.size(); ++k) {
    const Panel& panel = all[k];
    const QRect& box = places[k].box;
    const AxisScale& left = lefts[k];
    const AxisScale& right = rights[k];
    // The time's grid lines, under the zero line and the frame as before.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kGrid, 1));
    for (const auto& t : time.ticks) p.drawLine(QPointF(xOf(t.value), box.top()), QPointF(xOf(t.value), box.bottom()));
    p.setPen(QPen(kZero, 1));
    if (left.zeroLine) p.drawLine(QPointF(box.left(), yOf(box, left, 0)), QPointF(box.right(), yOf(box, left, 0)));
    p.drawRect(box);

    // Burns, marked at the panel's top.
    p.setPen(QPen(kBurn, kLine, Qt::DashDotLine, Qt::FlatCap));
    for (double t : history_.burns) {
      const double x = xOf(t);
      p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
      p.setBrush(kBurn);
      p.drawPolygon(QPolygonF({QPointF(x - 5, box.top()), QPointF(x + 5, box.top()), QPointF(x, box.top() + 8)}));
      p.setBrush(Qt::NoBrush);
    }

    // The curves: a bucket holding several ticks shows its extremes.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(box.adjusted(-1, -kBand, 1, kBand));
    for (const Line& l : panel.lines) {
      const auto& buckets = history_.series[l.series].buckets();
      if (buckets.empty()) continue;
      const AxisScale& a = l.right ? right : left;
      const CurvePixels c = curvePixels(buckets, xOf, [&](double v) { return yOf(box, a, v); });
      if (!l.reference && !c.spans.isEmpty()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(l.colour);
        p.drawRects(spanPieces(c.spans, linePen(l)));
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, true);
      }
      strokeInPieces(p, linePen(l), c.line);
    }
    p.setClipping(false);
  }

  // The time axis.
  p.setPen(kBlack);
  const int axisY = height() - kBottom + 4;
  for (const auto& t : time.ticks) {
    p.drawText(QRectF(xOf(t.value) - 40, axisY, 80, rowH), Qt::AlignCenter, QString::fromStdString(t.label));
  }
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
      {"地球の扁平で軌道面が地球の軸のまわりを回り（昇交点）、楕円が軌道面の中で回る（近地点引数）ようす",
       {"昇交点：打上げのときの打上げ地点の経線から東へ測った角度 (度。回り続けるまま数え、西は負)",
        "近地点引数：昇交点から近地点までの角度 (度。回り続けるまま数える)"}},
  };
  return t;
}

}  // namespace

std::vector<frmGraph::PanelPlace> frmGraph::panelPlaces() const {
  // The turning of the plane only while the flight feels the flattening.
  const std::vector<Panel> all(panels().begin(), panels().end() - (history_.feelsFlattening() ? 0 : 1));
  const QFontMetrics fm(font());
  const int rowH = fm.height();
  const int plotW = width() - kLeft - kRight;
  const int panelH =
      (height() - kTop - kBottom - kGap * static_cast<int>(all.size() - 1)) / static_cast<int>(all.size());
  std::vector<PanelPlace> places;
  for (size_t k = 0; k < all.size(); ++k) {
    PanelPlace place;
    const int top = kTop + static_cast<int>(k) * (panelH + kGap) + rowH + 4;
    const int titleW = fm.horizontalAdvance(u8(all[k].title));
    place.title = QRect(kLeft, top - rowH - 4, titleW, rowH);
    // Legend entries after the title; one that would pass the window's
    // edge starts a row of its own, whole, and the plot gives up the room.
    int lx = kLeft + titleW + 18;
    int ly = top - rowH - 4;
    for (const Line& l : all[k].lines) {
      const int w = 48 + fm.horizontalAdvance(u8(l.legend));
      if (lx + w > width() - 8 && lx > kLeft) {
        lx = kLeft;
        ly += rowH;
      }
      place.legend.emplace_back(lx, ly, w, rowH);
      lx += w;
    }
    const int extra = ly - (top - rowH - 4);
    place.box = QRect(kLeft, top + extra, plotW, std::max(panelH - rowH - 4 - extra, rowH));
    // Three lines at least: a value axis across zero needs them (−100, 0,
    // 100), and five panels in the window's first size leave room for two.
    place.maxTicks = std::max(3, place.box.height() / (2 * rowH));
    places.push_back(std::move(place));
  }
  return places;
}

QString frmGraph::toolTipAt(QPoint pos) const {
  const auto& tips = panelTips();
  const std::vector<PanelPlace> places = panelPlaces();
  for (size_t k = 0; k < places.size() && k < tips.size(); ++k) {
    const PanelPlace& place = places[k];
    for (size_t i = 0; i < place.legend.size() && i < tips[k].lines.size(); ++i) {
      if (place.legend[i].contains(pos)) return u8(tips[k].lines[i]);
    }
    const QRect panel(0, place.title.top(), width(), place.box.bottom() - place.title.top() + 1);
    if (place.title.contains(pos) || panel.contains(pos)) return u8(tips[k].panel);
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
