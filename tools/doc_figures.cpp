#include "doc_figures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace q7::docs {

namespace {

const QColor kInk(0x20, 0x20, 0x20);
const QColor kEarth(0x60, 0x90, 0xE0);
const QColor kOrbit(0xD0, 0x20, 0x20);
const QColor kPlane(0x20, 0x80, 0x20);
const QColor kNote(0x0B, 0x3D, 0xA0);

QImage canvas(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

void setup(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QFont f(QString::fromUtf8("ＭＳ Ｐゴシック"));
  f.setPixelSize(14);
  p.setFont(f);
}

void arrow(QPainter& p, QPointF a, QPointF b, const QColor& c, double width = 2) {
  p.setPen(QPen(c, width));
  p.drawLine(a, b);
  const double ang = std::atan2(b.y() - a.y(), b.x() - a.x());
  const double l = 9;
  QPolygonF head;
  head << b << b - QPointF(l * std::cos(ang - 0.4), l * std::sin(ang - 0.4))
       << b - QPointF(l * std::cos(ang + 0.4), l * std::sin(ang + 0.4));
  p.setBrush(c);
  p.drawPolygon(head);
  p.setBrush(Qt::NoBrush);
}

void text(QPainter& p, QPointF at, const char* s, const QColor& c = kInk) {
  p.setPen(c);
  p.drawText(at, QString::fromUtf8(s));
}

/// The orbital elements in an oblique view: equator, orbit, node, perigee, satellite.
QImage elements() {
  QImage img = canvas(560, 380);
  QPainter p(&img);
  setup(p);
  const QPointF c(270, 170);
  // Oblique projection of a 3D point (x east of the node line, y towards the pole, z out).
  // Seen from 30° above the equatorial plane, turned 35° about the pole.
  const double turn = -35 * M_PI / 180, tilt = 30 * M_PI / 180;
  const auto proj = [&](double x, double y, double z) {
    const double X = x * std::cos(turn) + z * std::sin(turn);
    const double Z = -x * std::sin(turn) + z * std::cos(turn);
    return c + QPointF(X, -(y * std::cos(tilt) + Z * std::sin(tilt)));
  };
  // Equatorial plane ellipse and the Earth.
  p.setPen(QPen(kEarth, 1.5, Qt::DashLine));
  QPainterPath eq;
  for (int k = 0; k <= 360; k += 5) {
    const double a = k * M_PI / 180;
    const QPointF q = proj(200 * std::cos(a), 0, 200 * std::sin(a));
    k == 0 ? eq.moveTo(q) : eq.lineTo(q);
  }
  p.drawPath(eq);
  p.setBrush(QColor(0xC8, 0xDC, 0xF8));
  p.setPen(QPen(kEarth, 1.5));
  p.drawEllipse(c, 32, 32);
  p.setBrush(Qt::NoBrush);
  arrow(p, c, proj(0, 120, 0), kInk, 1.5);
  text(p, proj(6, 124, 0), "北極（地軸）");
  arrow(p, c, proj(230, 0, 0), kInk, 1.5);
  text(p, proj(235, 0, 0) + QPointF(-40, 18), "春分点の方向 ♈");
  // Orbit plane: inclined by i about the node line (turned by Ω).
  const double inc = 35 * M_PI / 180, node = 50 * M_PI / 180;
  const auto onOrbit = [&](double u, double r) {
    const double xo = r * std::cos(u), yo = r * std::sin(u);
    // In the orbit plane, then tilt and turn about the pole.
    const double x1 = xo, z1 = yo * std::cos(inc), y1 = yo * std::sin(inc);
    return proj(x1 * std::cos(node) - z1 * std::sin(node), y1, x1 * std::sin(node) + z1 * std::cos(node));
  };
  p.setPen(QPen(kOrbit, 2));
  QPainterPath orb;
  const double e = 0.35, a = 190;
  const double omega = 60 * M_PI / 180;
  for (int k = 0; k <= 360; k += 3) {
    const double nu = k * M_PI / 180;
    const double r = a * (1 - e * e) / (1 + e * std::cos(nu));
    const QPointF q = onOrbit(omega + nu, r);
    k == 0 ? orb.moveTo(q) : orb.lineTo(q);
  }
  p.drawPath(orb);
  // Node line, perigee, satellite.
  const double rNode = a * (1 - e * e) / (1 + e * std::cos(-omega));
  const QPointF nodePt = onOrbit(0, rNode);
  p.setPen(QPen(kPlane, 1.5, Qt::DotLine));
  p.drawLine(c, nodePt);
  p.setBrush(kPlane);
  p.drawEllipse(nodePt, 5, 5);
  text(p, nodePt + QPointF(8, 14), "昇交点", kPlane);
  const QPointF peri = onOrbit(omega, a * (1 - e));
  p.setPen(QPen(kOrbit, 1.5, Qt::DotLine));
  p.drawLine(c, peri);
  p.setBrush(kOrbit);
  p.drawEllipse(peri, 5, 5);
  text(p, peri + QPointF(8, -6), "近地点", kOrbit);
  const double nuSat = 70 * M_PI / 180;
  const QPointF sat = onOrbit(omega + nuSat, a * (1 - e * e) / (1 + e * std::cos(nuSat)));
  p.setPen(QPen(kInk, 1.5));
  p.drawLine(c, sat);
  p.setBrush(kInk);
  p.drawEllipse(sat, 6, 6);
  p.setBrush(Qt::NoBrush);
  text(p, sat + QPointF(10, 0), "衛星");
  // Labels of the angles.
  text(p, QPointF(14, 300), "i ：軌道傾斜角（赤道面と軌道面の角）", kNote);
  text(p, QPointF(14, 320), "Ω ：昇交点赤経（春分点の方向から昇交点まで、赤道面で）", kNote);
  text(p, QPointF(14, 340), "ω ：近地点引数（昇交点から近地点まで）  ν ：真近点角（近地点から衛星まで）", kNote);
  text(p, QPointF(14, 360), "u = ω + ν ：緯度引数（昇交点から衛星まで。Q7 SAT の「近点角」）", kNote);
  text(p, nodePt + QPointF(-30, -8), "i", kNote);
  text(p, proj(120, 0, 60) + QPointF(0, 16), "Ω", kNote);
  return img;
}

/// The azimuth as Q7 SAT counts it, beside the compass bearing.
QImage azimuth() {
  QImage img = canvas(560, 260);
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
      text(p, c + 104 * d - QPointF(7, -6), names[k]);
      text(p, c + 60 * d + QPointF(4, k == 0 ? -6 : 16), program ? q7[k] : map[k], program ? kOrbit : kEarth);
    }
    // Direction of counting.
    p.setPen(QPen(program ? kOrbit : kEarth, 2));
    const QRectF arc(c.x() - 40, c.y() - 40, 80, 80);
    if (program) {
      p.drawArc(arc, 10 * 16, 70 * 16);
    } else {
      p.drawArc(arc, 80 * 16, -70 * 16);
    }
  };
  rose(QPointF(140, 130), true);
  rose(QPointF(420, 130), false);
  text(p, QPointF(40, 250), "Q7 SAT：東が 0°、反時計回り", kOrbit);
  text(p, QPointF(320, 250), "地図・天文の方位：北が 0°、時計回り", kEarth);
  return img;
}

/// Elevation at launch and the flight path angle on the orbit.
QImage elevation() {
  QImage img = canvas(560, 240);
  QPainter p(&img);
  setup(p);
  // Left: launch from the ground.
  p.setPen(QPen(kEarth, 2));
  p.drawLine(QPointF(20, 180), QPointF(260, 180));
  text(p, QPointF(30, 200), "水平（地平線）", kEarth);
  const QPointF site(90, 180);
  const double el = 35 * M_PI / 180;
  arrow(p, site, site + QPointF(150 * std::cos(el), -150 * std::sin(el)), kOrbit);
  p.setPen(QPen(kNote, 1.5));
  p.drawArc(QRectF(site.x() - 50, site.y() - 50, 100, 100), 0, 35 * 16);
  text(p, site + QPointF(56, -12), "仰角", kNote);
  text(p, QPointF(30, 40), "打上げ：速さの向きを水平から測る", kInk);
  // Right: on the orbit, the angle between velocity and the local horizontal.
  const QPointF earth(430, 260);
  p.setBrush(QColor(0xC8, 0xDC, 0xF8));
  p.setPen(QPen(kEarth, 1.5));
  p.drawEllipse(earth, 70, 70);
  p.setBrush(Qt::NoBrush);
  const QPointF sat(470, 110);
  p.setPen(QPen(kInk, 1, Qt::DashLine));
  p.drawLine(earth, sat);
  const QPointF radial = (sat - earth) / std::hypot(sat.x() - earth.x(), sat.y() - earth.y());
  const QPointF horizontal(-radial.y(), radial.x());
  p.setPen(QPen(kEarth, 1.5));
  p.drawLine(sat - 80 * horizontal, sat + 80 * horizontal);
  const double g = 25 * M_PI / 180;
  const QPointF v = std::cos(g) * (-horizontal) + std::sin(g) * radial;
  arrow(p, sat, sat + 110 * v, kOrbit);
  text(p, sat + QPointF(-160, -20), "飛行経路角 γ（符号なしで表示）", kNote);
  text(p, sat + QPointF(12, 20), "局所水平面", kEarth);
  text(p, QPointF(300, 40), "飛行中：速さの向きと局所水平面の角", kInk);
  return img;
}

/// Cross-section of the coverage: R, r, α, h and the tangent.
QImage coverage() {
  QImage img = canvas(560, 320);
  QPainter p(&img);
  setup(p);
  const QPointF o(200, 200);
  const double R = 110, r = 300;
  p.setBrush(QColor(0xC8, 0xDC, 0xF8));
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
  text(p, (sat + tan1) / 2 + QPointF(4, -6), "地平線（接線）", kOrbit);
  p.setPen(QPen(kInk, 1));
  p.drawLine(o, sat);
  p.drawLine(o, tan1);
  text(p, (o + tan1) / 2 + QPointF(-24, 0), "R");
  text(p, o + QPointF(r * 0.6, 18), "r");
  p.setPen(QPen(kNote, 1.5));
  p.drawArc(QRectF(o.x() - 30, o.y() - 30, 60, 60), 0, static_cast<int>(alpha * 180 / M_PI * 16));
  text(p, o + QPointF(34, -10), "α", kNote);
  // The cap: its height h along the axis.
  p.setPen(QPen(kPlane, 3));
  p.drawArc(QRectF(o.x() - R, o.y() - R, 2 * R, 2 * R), static_cast<int>(-alpha * 180 / M_PI * 16),
            static_cast<int>(2 * alpha * 180 / M_PI * 16));
  const QPointF capBase = o + QPointF(R * std::cos(alpha), 0);
  p.setPen(QPen(kPlane, 1.5, Qt::DashLine));
  p.drawLine(tan1, tan2);
  text(p, capBase + QPointF(6, 34), "h", kPlane);
  text(p, QPointF(20, 300), "緑の弧の内側（球冠）から衛星が地平線より上に見える。cos α = R/r、h = R(1 − R/r)", kInk);
  return img;
}

/// Hohmann transfer between two circles.
QImage transfer() {
  QImage img = canvas(560, 320);
  QPainter p(&img);
  setup(p);
  const QPointF c(280, 160);
  const double r1 = 55, r2 = 135;
  p.setBrush(QColor(0xC8, 0xDC, 0xF8));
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
  text(p, c + QPointF(r1 + 8, -30), "1回目の加速 Δv₁", kOrbit);
  arrow(p, c + QPointF(-r2, 0), c + QPointF(-r2, 45), kOrbit);
  text(p, c + QPointF(-r2 - 130, 56), "2回目の加速 Δv₂", kOrbit);
  text(p, c + QPointF(20, -r1 + 18), "r₁", kEarth);
  text(p, c + QPointF(-20, -r2 + 16), "r₂", kPlane);
  text(p, QPointF(20, 305), "近地点 r₁・遠地点 r₂ の楕円（破線）を半周して、遠地点で円軌道にする", kInk);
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

QImage withCallouts(const QImage& traceWindow) {
  QImage img = traceWindow.convertToFormat(QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f;
  f.setPixelSize(13);
  f.setBold(true);
  p.setFont(f);
  // Places in the window's design (left, top), one per item of the manual.
  const QPointF marks[] = {{300, 40}, {150, 330}, {460, 330}, {370, 545}, {40, 640}, {60, 676}, {420, 695}};
  int n = 1;
  for (const QPointF& m : marks) {
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0xE0, 0x10, 0x10));
    p.drawEllipse(m, 11, 11);
    p.setPen(Qt::white);
    p.drawText(QRectF(m.x() - 11, m.y() - 11, 22, 22), Qt::AlignCenter, QString::number(n++));
  }
  return img;
}

}  // namespace q7::docs
