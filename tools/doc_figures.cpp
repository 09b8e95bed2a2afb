#include "doc_figures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "trace/flight.h"

namespace q7::docs {

namespace {

const QColor kInk(0x20, 0x20, 0x20);
const QColor kEarth(0x60, 0x90, 0xE0);
const QColor kEarthFill(0xC8, 0xDC, 0xF8);
const QColor kOrbit(0xD0, 0x20, 0x20);
const QColor kPlane(0x20, 0x80, 0x20);
const QColor kNote(0x0B, 0x3D, 0xA0);
const QColor kAngle(0x90, 0x40, 0x00);

constexpr double kDeg = M_PI / 180;

/// A white picture of w × h layout pixels at the figure scale.
QImage canvas(int w, int h, double scale = kFigureScale) {
  QImage img(static_cast<int>(w * scale), static_cast<int>(h * scale), QImage::Format_RGB32);
  img.setDevicePixelRatio(scale);
  img.fill(Qt::white);
  return img;
}

QSizeF logicalSize(const QImage& img) { return img.deviceIndependentSize(); }

void setup(QPainter& p, int pixelSize = 14) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont f(QString::fromUtf8("Noto Sans CJK JP"));
  f.setPixelSize(pixelSize);
  p.setFont(f);
}

void arrowHead(QPainter& p, QPointF tip, double angle, const QColor& c, double l = 9) {
  QPolygonF head;
  head << tip << tip - QPointF(l * std::cos(angle - 0.4), l * std::sin(angle - 0.4))
       << tip - QPointF(l * std::cos(angle + 0.4), l * std::sin(angle + 0.4));
  p.setPen(QPen(c, 1));
  p.setBrush(c);
  p.drawPolygon(head);
  p.setBrush(Qt::NoBrush);
}

void arrow(QPainter& p, QPointF a, QPointF b, const QColor& c, double width = 2) {
  p.setPen(QPen(c, width));
  p.drawLine(a, b);
  arrowHead(p, b, std::atan2(b.y() - a.y(), b.x() - a.x()), c);
}

void text(QPainter& p, QPointF at, const char* s, const QColor& c = kInk) {
  p.setPen(c);
  p.drawText(at, QString::fromUtf8(s));
}

/// Text on a white ground, so that lines under it do not cross the letters.
void boxedText(QPainter& p, QPointF at, const QString& s, const QColor& c = kInk) {
  const QRectF r = QRectF(p.fontMetrics().boundingRect(s)).adjusted(-3, -1, 3, 1).translated(at);
  p.fillRect(r, Qt::white);
  p.setPen(c);
  p.drawText(at, s);
}

void boxedText(QPainter& p, QPointF at, const char* s, const QColor& c = kInk) {
  boxedText(p, at, QString::fromUtf8(s), c);
}

/// A polyline through points, with an arrowhead at its end when asked.
void polyline(QPainter& p, const std::vector<QPointF>& pts, const QPen& pen, bool head = false) {
  if (pts.size() < 2) return;
  QPainterPath path(pts.front());
  for (size_t k = 1; k < pts.size(); ++k) path.lineTo(pts[k]);
  p.setPen(pen);
  p.drawPath(path);
  if (head) {
    const QPointF a = pts[pts.size() - 2];
    const QPointF b = pts.back();
    arrowHead(p, b, std::atan2(b.y() - a.y(), b.x() - a.x()), pen.color(), 8);
  }
}

/// The orbital elements in an oblique view: equatorial plane, orbit, node,
/// perigee and satellite, each angle drawn as an arc.
QImage elements() {
  QImage img = canvas(640, 470);
  QPainter p(&img);
  setup(p);
  const QPointF c(290, 200);
  // Oblique projection of a point (x towards the vernal equinox, y towards
  // the pole, z completing the set in the equatorial plane), seen from 22°
  // above the equatorial plane and turned so that the node lies to the
  // front right and the vernal equinox to the front.
  const double turn = 75 * kDeg, tilt = 22 * kDeg;
  const auto proj = [&](double x, double y, double z) {
    const double X = x * std::cos(turn) + z * std::sin(turn);
    const double Z = -x * std::sin(turn) + z * std::cos(turn);
    return c + QPointF(X, -(y * std::cos(tilt) + Z * std::sin(tilt)));
  };
  // The equatorial plane: a shaded disc, so that the node is seen to lie in it.
  QPainterPath eq;
  for (int k = 0; k <= 360; k += 4) {
    const QPointF q = proj(235 * std::cos(k * kDeg), 0, 235 * std::sin(k * kDeg));
    k == 0 ? eq.moveTo(q) : eq.lineTo(q);
  }
  p.setPen(QPen(kEarth, 1.2));
  p.setBrush(QColor(0xEE, 0xF3, 0xFB));
  p.drawPath(eq);
  p.setBrush(Qt::NoBrush);
  text(p, proj(235 * std::cos(265 * kDeg), 0, 235 * std::sin(265 * kDeg)) + QPointF(14, 4), "赤道面", kEarth);
  // Orbit plane: inclined by i about the line of nodes, which is turned by Ω.
  const double inc = 35 * kDeg, node = 50 * kDeg, omega = 60 * kDeg, nuSat = 165 * kDeg;
  const double e = 0.25, a = 175;
  const auto space = [&](double u, double r) {
    // Position in space of the point at argument of latitude u, distance r.
    const double xo = r * std::cos(u), yo = r * std::sin(u);
    const double x1 = xo, z1 = yo * std::cos(inc), y1 = yo * std::sin(inc);
    return std::array<double, 3>{x1 * std::cos(node) - z1 * std::sin(node), y1,
                                 x1 * std::sin(node) + z1 * std::cos(node)};
  };
  const auto onOrbit = [&](double u, double r) {
    const auto q = space(u, r);
    return proj(q[0], q[1], q[2]);
  };
  const auto radius = [&](double nu) { return a * (1 - e * e) / (1 + e * std::cos(nu)); };
  // The Earth.
  p.setBrush(kEarthFill);
  p.setPen(QPen(kEarth, 1.5));
  p.drawEllipse(c, 30, 30);
  p.setBrush(Qt::NoBrush);
  // Axes: the pole and the vernal equinox.
  arrow(p, c, proj(265, 0, 0), kInk, 1.5);
  boxedText(p, proj(265, 0, 0) + QPointF(-60, 22), "春分点の方向 ♈");
  // The orbit: solid above the equatorial plane, dashed below it, with the
  // direction of motion.
  std::vector<QPointF> above, below;
  for (int k = 0; k <= 360; k += 2) {
    const double u = k * kDeg;
    const QPointF q = onOrbit(u, radius(u - omega));
    (k <= 180 ? above : below).push_back(q);
  }
  polyline(p, below, QPen(kOrbit, 1.5, Qt::DashLine));
  polyline(p, above, QPen(kOrbit, 2.2));
  {
    std::vector<QPointF> ahead;
    for (int k = 18; k <= 34; k += 2) ahead.push_back(onOrbit(k * kDeg, radius(k * kDeg - omega)));
    polyline(p, ahead, QPen(kOrbit, 2.2), true);
    boxedText(p, ahead.back() + QPointF(12, 4), "運動の向き", kOrbit);
  }
  // Line of nodes, from the centre through the node to the rim of the plane.
  const QPointF nodePt = onOrbit(0, radius(-omega));
  p.setPen(QPen(kPlane, 1.2, Qt::DashLine));
  p.drawLine(proj(-235 * std::cos(node), 0, -235 * std::sin(node)), proj(235 * std::cos(node), 0, 235 * std::sin(node)));
  p.setPen(QPen(kPlane, 1));
  p.setBrush(kPlane);
  p.drawEllipse(nodePt, 5, 5);
  p.setBrush(Qt::NoBrush);
  boxedText(p, nodePt + QPointF(10, 18), "昇交点（赤道面の上）", kPlane);
  // Perigee and satellite with their radius lines.
  const QPointF peri = onOrbit(omega, radius(0));
  p.setPen(QPen(kOrbit, 1.2, Qt::DotLine));
  p.drawLine(c, peri);
  p.setPen(QPen(kOrbit, 1));
  p.setBrush(kOrbit);
  p.drawEllipse(peri, 5, 5);
  p.setBrush(Qt::NoBrush);
  boxedText(p, peri + QPointF(8, -8), "近地点", kOrbit);
  const QPointF sat = onOrbit(omega + nuSat, radius(nuSat));
  p.setPen(QPen(kInk, 1.2));
  p.drawLine(c, sat);
  p.setBrush(kInk);
  p.drawEllipse(sat, 6, 6);
  p.setBrush(Qt::NoBrush);
  boxedText(p, sat + QPointF(-44, -8), "衛星");
  // The angles as arcs.
  const auto arcIn = [&](double from, double to, double r) {
    std::vector<QPointF> pts;
    for (int k = 0; k <= 40; ++k) pts.push_back(onOrbit(from + (to - from) * k / 40, r));
    return pts;
  };
  QFont bold = p.font();
  bold.setPixelSize(17);
  bold.setBold(true);
  p.setFont(bold);
  // Ω in the equatorial plane, from the vernal equinox to the node.
  {
    std::vector<QPointF> pts;
    for (int k = 0; k <= 40; ++k) {
      const double t = node * k / 40;
      pts.push_back(proj(120 * std::cos(t), 0, 120 * std::sin(t)));
    }
    polyline(p, pts, QPen(kAngle, 2), true);
    boxedText(p, pts[20] + QPointF(-4, 20), "Ω", kAngle);
  }
  // i at the node, between the equatorial plane and the orbit plane.
  {
    const auto nodeSpace = space(0, radius(-omega));
    const std::array<double, 3> inPlane = {-std::sin(node), 0, std::cos(node)};
    const std::array<double, 3> up = {0, 1, 0};
    std::vector<QPointF> pts;
    for (int k = 0; k <= 30; ++k) {
      const double t = inc * k / 30;
      const double r = 55;
      pts.push_back(proj(nodeSpace[0] + r * (std::cos(t) * inPlane[0] + std::sin(t) * up[0]),
                         nodeSpace[1] + r * (std::cos(t) * inPlane[1] + std::sin(t) * up[1]),
                         nodeSpace[2] + r * (std::cos(t) * inPlane[2] + std::sin(t) * up[2])));
    }
    // The equatorial direction the arc starts from.
    p.setPen(QPen(kAngle, 1, Qt::DotLine));
    p.drawLine(nodePt, proj(nodeSpace[0] + 70 * inPlane[0], 0, nodeSpace[2] + 70 * inPlane[2]));
    polyline(p, pts, QPen(kAngle, 2));
    boxedText(p, pts[15] + QPointF(6, -2), "i", kAngle);
  }
  // ω from the node to the perigee, ν from the perigee to the satellite,
  // u from the node to the satellite.
  {
    const auto w = arcIn(0, omega, 60);
    polyline(p, w, QPen(kAngle, 2), true);
    boxedText(p, w[18] + QPointF(4, -4), "ω", kAngle);
    const auto v = arcIn(omega, omega + nuSat, 85);
    polyline(p, v, QPen(kAngle, 2), true);
    boxedText(p, v[22] + QPointF(-8, -6), "ν", kAngle);
    const auto u = arcIn(0, omega + nuSat, 128);
    polyline(p, u, QPen(kNote, 1.5, Qt::DashLine), true);
    boxedText(p, u[36] + QPointF(-18, 2), "u", kNote);
  }
  // The pole on top of everything, long enough to clear the orbit.
  setup(p, 14);
  arrow(p, c, proj(0, 180, 0), kInk, 1.5);
  boxedText(p, proj(0, 180, 0) + QPointF(8, 10), "北極（地軸）");
  text(p, QPointF(14, 390), "i ：軌道傾斜角（昇交点で、赤道面と軌道面のなす角）", kInk);
  text(p, QPointF(14, 410), "Ω ：昇交点赤経（赤道面の上で、春分点の方向から昇交点まで）", kInk);
  text(p, QPointF(14, 430), "ω ：近地点引数（軌道面の上で、昇交点から近地点まで）   ν ：真近点角（近地点から衛星まで）", kInk);
  text(p, QPointF(14, 450), "u = ω + ν ：緯度引数（昇交点から衛星まで。Q7 SAT の「近点角」）   破線の軌道は赤道面の下", kInk);
  return img;
}

/// The azimuth as Q7 SAT counts it, beside the compass bearing.
QImage azimuth() {
  QImage img = canvas(600, 300);
  QPainter p(&img);
  setup(p);
  const auto rose = [&](QPointF c, bool program) {
    p.setPen(QPen(kInk, 1.5));
    p.drawEllipse(c, 90, 90);
    const char* names[4] = {"東", "北", "西", "南"};
    const char* q7[4] = {"0°", "90°", "180°", "270°"};
    const char* map[4] = {"90°", "0°", "270°", "180°"};
    for (int k = 0; k < 4; ++k) {
      const double a = k * M_PI / 2;
      const QPointF d(std::cos(a), -std::sin(a));
      arrow(p, c, c + 88 * d, program ? kOrbit : kEarth, 1.5);
      text(p, c + 106 * d - QPointF(7, -6), names[k]);
      text(p, c + 58 * d + QPointF(4, k == 0 ? -6 : 16), program ? q7[k] : map[k], program ? kOrbit : kEarth);
    }
    // Direction of counting.
    p.setPen(QPen(program ? kOrbit : kEarth, 2));
    const QRectF arc(c.x() - 40, c.y() - 40, 80, 80);
    if (program) {
      p.drawArc(arc, 10 * 16, 70 * 16);
      arrowHead(p, c + 40 * QPointF(std::cos(80 * kDeg), -std::sin(80 * kDeg)), M_PI, kOrbit, 8);
    } else {
      p.drawArc(arc, 80 * 16, -70 * 16);
      arrowHead(p, c + 40 * QPointF(std::cos(10 * kDeg), -std::sin(10 * kDeg)), M_PI / 2, kEarth, 8);
    }
  };
  rose(QPointF(150, 130), true);
  rose(QPointF(450, 130), false);
  text(p, QPointF(40, 282), "Q7 SAT：東が 0°、反時計回り", kOrbit);
  text(p, QPointF(330, 282), "地図・天文の方位：北が 0°、時計回り", kEarth);
  return img;
}

/// Elevation at launch and the flight path angle on the orbit.
QImage elevation() {
  QImage img = canvas(620, 300);
  QPainter p(&img);
  setup(p);
  // Left: launch from the ground.
  text(p, QPointF(20, 30), "打上げ：速さの向きを水平から測る", kInk);
  p.setPen(QPen(kEarth, 2));
  p.drawLine(QPointF(20, 200), QPointF(270, 200));
  text(p, QPointF(30, 224), "水平（地平線）", kEarth);
  const QPointF site(80, 200);
  const double el = 35 * kDeg;
  arrow(p, site, site + QPointF(170 * std::cos(el), -170 * std::sin(el)), kOrbit);
  boxedText(p, site + QPointF(175 * std::cos(el) - 30, -175 * std::sin(el) - 10), "速さの向き", kOrbit);
  p.setPen(QPen(kAngle, 2));
  p.drawArc(QRectF(site.x() - 60, site.y() - 60, 120, 120), 0, 35 * 16);
  boxedText(p, site + QPointF(66, -14), "仰角", kAngle);
  // Right: on the orbit, the angle between velocity and the local horizontal.
  text(p, QPointF(330, 30), "飛行中：速さの向きと局所水平面の角", kInk);
  text(p, QPointF(330, 52), "γ：飛行経路角（画面では符号なしで表示）", kAngle);
  const QPointF earth(430, 262);
  p.setBrush(kEarthFill);
  p.setPen(QPen(kEarth, 1.5));
  p.drawEllipse(earth, 34, 34);
  p.setBrush(Qt::NoBrush);
  text(p, earth + QPointF(-14, 6), "地球", kEarth);
  const QPointF sat(520, 178);
  p.setPen(QPen(kInk, 1, Qt::DashLine));
  p.drawLine(earth, sat);
  const QPointF radial = (sat - earth) / std::hypot(sat.x() - earth.x(), sat.y() - earth.y());
  const QPointF horizontal(-radial.y(), radial.x());
  p.setPen(QPen(kEarth, 1.5));
  p.drawLine(sat - 110 * horizontal, sat + 90 * horizontal);
  boxedText(p, sat + 90 * horizontal + QPointF(-70, 24), "局所水平面", kEarth);
  const double g = 25 * kDeg;
  const QPointF v = std::cos(g) * (-horizontal) + std::sin(g) * radial;
  arrow(p, sat, sat + 85 * v, kOrbit);
  boxedText(p, sat + 85 * v + QPointF(-86, 4), "速さの向き", kOrbit);
  // The arc of γ from the horizontal to the velocity.
  {
    std::vector<QPointF> pts;
    for (int k = 0; k <= 20; ++k) {
      const double t = g * k / 20;
      pts.push_back(sat + 60 * (std::cos(t) * (-horizontal) + std::sin(t) * radial));
    }
    polyline(p, pts, QPen(kAngle, 2));
    boxedText(p, pts[10] - QPointF(34, 2), "γ", kAngle);
  }
  p.setPen(kInk);
  p.setBrush(kInk);
  p.drawEllipse(sat, 4, 4);
  p.setBrush(Qt::NoBrush);
  return img;
}

/// Cross-section of the coverage: R, r, α, h and the tangent.
QImage coverage() {
  QImage img = canvas(600, 356);
  QPainter p(&img);
  setup(p);
  const QPointF o(190, 150);
  const double R = 110, r = 330;
  p.setBrush(kEarthFill);
  p.setPen(QPen(kEarth, 1.5));
  p.drawEllipse(o, R, R);
  p.setBrush(Qt::NoBrush);
  const QPointF sat = o + QPointF(r, 0);
  p.setBrush(kInk);
  p.drawEllipse(sat, 5, 5);
  p.setBrush(Qt::NoBrush);
  text(p, sat + QPointF(-14, -12), "衛星");
  const double alpha = std::acos(R / r);
  const QPointF tan1 = o + QPointF(R * std::cos(alpha), -R * std::sin(alpha));
  const QPointF tan2 = o + QPointF(R * std::cos(alpha), R * std::sin(alpha));
  p.setPen(QPen(kOrbit, 1.5));
  p.drawLine(sat, tan1);
  p.drawLine(sat, tan2);
  boxedText(p, (sat + tan1) / 2 + QPointF(0, -10), "地平線（接線）", kOrbit);
  p.setPen(QPen(kInk, 1));
  p.drawLine(o, sat);
  p.drawLine(o, tan1);
  boxedText(p, (o + tan1) / 2 + QPointF(-26, 0), "R");
  // r from the centre to the satellite, measured below the Earth so that it
  // cannot be read as the height above the ground.
  {
    const double y = o.y() + R + 18;
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    for (const QPointF& end : {o, sat}) p.drawLine(end + QPointF(0, 8), QPointF(end.x(), y + 6));
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(o.x(), y), QPointF(sat.x(), y));
    arrowHead(p, QPointF(o.x(), y), M_PI, kInk, 6);
    arrowHead(p, QPointF(sat.x(), y), 0, kInk, 6);
    boxedText(p, QPointF((o.x() + sat.x()) / 2 - 50, y + 5), "r（地球の中心から衛星まで）");
  }
  p.setPen(QPen(kNote, 1.5));
  p.drawArc(QRectF(o.x() - 28, o.y() - 28, 56, 56), 0, static_cast<int>(alpha * 180 / M_PI * 16));
  boxedText(p, o + QPointF(30 * std::cos(alpha / 2) + 2, -30 * std::sin(alpha / 2) + 2), "α", kNote);
  // The cap: a thick arc on the surface.
  p.setPen(QPen(kPlane, 5));
  p.drawArc(QRectF(o.x() - R, o.y() - R, 2 * R, 2 * R), static_cast<int>(-alpha * 180 / M_PI * 16),
            static_cast<int>(2 * alpha * 180 / M_PI * 16));
  // Its base (the dashed chord) and its height h on the axis, from the chord
  // to the sub-satellite point.
  const QPointF capBase = o + QPointF(R * std::cos(alpha), 0);
  const QPointF subSat = o + QPointF(R, 0);
  p.setPen(QPen(kPlane, 1.2, Qt::DashLine));
  p.drawLine(tan1, tan2);
  p.setPen(QPen(kAngle, 1));
  for (const QPointF& end : {capBase, subSat}) p.drawLine(end + QPointF(0, 8), end + QPointF(0, 40));
  p.setPen(QPen(kAngle, 1.5));
  p.drawLine(capBase + QPointF(0, 34), subSat + QPointF(0, 34));
  arrowHead(p, capBase + QPointF(0, 34), M_PI, kAngle, 6);
  arrowHead(p, subSat + QPointF(0, 34), 0, kAngle, 6);
  boxedText(p, (capBase + subSat) / 2 + QPointF(-4, 54), "h", kAngle);
  text(p, subSat + QPointF(6, 16), "衛星直下点", kInk);
  text(p, QPointF(20, 318), "太い弧（緑）が球冠：この中から衛星が地平線より上に見える。", kInk);
  text(p, QPointF(20, 340), "cos α = R / r。h は球冠の高さ（軸の上で、点線の弦から衛星直下点まで）で h = R(1 − R / r)", kInk);
  return img;
}

/// Hohmann transfer between two circles.
QImage transfer() {
  QImage img = canvas(600, 350);
  QPainter p(&img);
  setup(p);
  const QPointF c(300, 165);
  const double r1 = 55, r2 = 135;
  p.setBrush(kEarthFill);
  p.setPen(QPen(kEarth, 1.5));
  p.drawEllipse(c, 25, 25);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kEarth, 1.5));
  p.drawEllipse(c, r1, r1);
  p.setPen(QPen(kPlane, 1.5));
  p.drawEllipse(c, r2, r2);
  // The transfer ellipse: perigee r1 on the right, apogee r2 on the left.
  const double a = (r1 + r2) / 2, e = (r2 - r1) / (r2 + r1);
  const double b = a * std::sqrt(1 - e * e);
  const QPointF centre = c + QPointF(-(a - r1), 0);
  p.setPen(QPen(kOrbit, 2, Qt::DashLine));
  p.drawEllipse(centre, a, b);
  arrow(p, c + QPointF(r1, 0), c + QPointF(r1, -45), kOrbit);
  boxedText(p, c + QPointF(r1 + 8, -30), "1回目の加速 Δv₁（近地点）", kOrbit);
  arrow(p, c + QPointF(-r2, 0), c + QPointF(-r2, 45), kOrbit);
  boxedText(p, c + QPointF(-r2 - 150, 60), "2回目の加速 Δv₂（遠地点）", kOrbit);
  boxedText(p, c + QPointF(16, -r1 + 20), "r₁", kEarth);
  boxedText(p, c + QPointF(-20, -r2 + 18), "r₂", kPlane);
  text(p, QPointF(20, 335), "近地点 r₁・遠地点 r₂ の楕円（破線）を半周して、遠地点で円軌道にする", kInk);
  return img;
}

}  // namespace

QMap<QString, QImage> figures() {
  return {{"elements.png", elements()},
          {"azimuth.png", azimuth()},
          {"elevation.png", elevation()},
          {"coverage.png", coverage()},
          {"transfer.png", transfer()}};
}

QImage numbered(const QImage& picture, const std::vector<QPointF>& at, const std::vector<int>& numbers) {
  QImage img = picture.convertToFormat(QImage::Format_RGB32);
  img.setDevicePixelRatio(picture.devicePixelRatio());
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f(QString::fromUtf8("Noto Sans CJK JP"));
  f.setPixelSize(14);
  f.setBold(true);
  p.setFont(f);
  for (size_t k = 0; k < at.size(); ++k) {
    const QPointF m = at[k];
    const int n = k < numbers.size() ? numbers[k] : static_cast<int>(k + 1);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0xE0, 0x10, 0x10));
    p.drawEllipse(m, 12, 12);
    p.setPen(Qt::white);
    p.drawText(QRectF(m.x() - 12, m.y() - 12, 24, 24), Qt::AlignCenter, QString::number(n));
  }
  return img;
}

QImage labelled(const QImage& picture, const std::vector<Label>& labels, int leftMargin, int rightMargin) {
  const QSizeF size = logicalSize(picture);
  const double scale = std::max(2.0, picture.devicePixelRatio());
  QImage img = canvas(static_cast<int>(size.width()) + leftMargin + rightMargin, static_cast<int>(size.height()), scale);
  QPainter p(&img);
  setup(p, 13);
  p.drawImage(QRectF(leftMargin, 0, size.width(), size.height()), picture);
  for (bool left : {true, false}) {
    std::vector<Label> side;
    for (const Label& l : labels) {
      if (l.left == left) side.push_back(l);
    }
    std::sort(side.begin(), side.end(), [](const Label& a, const Label& b) { return a.at.y() < b.at.y(); });
    const double step = size.height() / (static_cast<double>(side.size()) + 1);
    for (size_t k = 0; k < side.size(); ++k) {
      const Label& l = side[k];
      const double y = step * static_cast<double>(k + 1);
      const QPointF point = l.at + QPointF(leftMargin, 0);
      const double width = p.fontMetrics().horizontalAdvance(l.text);
      const QPointF textAt = left ? QPointF(leftMargin - 8 - width, y + 4) : QPointF(leftMargin + size.width() + 8, y + 4);
      const QPointF lineEnd = left ? QPointF(leftMargin - 4, y) : QPointF(leftMargin + size.width() + 4, y);
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(lineEnd, point);
      p.setBrush(Qt::white);
      p.drawEllipse(point, 2.5, 2.5);
      p.setBrush(Qt::NoBrush);
      p.drawText(textAt, l.text);
    }
  }
  return img;
}

QImage vectorsWithScales(const QImage& view2D) {
  const QSizeF size = logicalSize(view2D);
  const double scale = std::max(2.0, view2D.devicePixelRatio());
  QImage img = canvas(std::max(static_cast<int>(size.width()), 540), static_cast<int>(size.height()) + 64, scale);
  QPainter p(&img);
  setup(p, 12);
  p.drawImage(QRectF(0, 0, size.width(), size.height()), view2D);
  const double y = size.height() + 16;
  // The scales the program draws with, so that the legend cannot drift from them.
  const auto px = [](double v) { return QString::number(std::lround(v)); };
  p.setPen(kInk);
  p.drawText(QPointF(4, y), QString::fromUtf8("緑の矢印：速度、軌道の向き（対数目盛：1 km/s で %1、10 km/s で %2 ピクセル）")
                                .arg(px(q7::velocityArrowPixels(1)), px(q7::velocityArrowPixels(10))));
  p.drawText(QPointF(4, y + 18),
             QString::fromUtf8("赤紫の矢印：重力加速度、地球の中心の向き（1 m/s² で %1、10 m/s² で %2 ピクセル）")
                 .arg(px(q7::gravityArrowPixels(1e-3)), px(q7::gravityArrowPixels(1e-2))));
  text(p, QPointF(4, y + 36), "矢印の長さは距離の目盛り（1 ピクセル 約 614 km）とは関係ありません", kInk);
  return img;
}

QImage sideBySide(const std::vector<QImage>& pictures, int gap) {
  double w = 0, h = 0, scale = 1;
  for (const QImage& i : pictures) {
    w += logicalSize(i).width() + gap;
    h = std::max(h, logicalSize(i).height());
    scale = std::max(scale, i.devicePixelRatio());
  }
  QImage img = canvas(static_cast<int>(w - gap), static_cast<int>(h), scale);
  QPainter p(&img);
  double x = 0;
  for (const QImage& i : pictures) {
    p.drawImage(QRectF(QPointF(x, 0), logicalSize(i)), i);
    x += logicalSize(i).width() + gap;
  }
  return img;
}

}  // namespace q7::docs
