#include "platform/qt/PictureBox.h"

#include <QFontMetrics>

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace q7 {

namespace {

/// Cuts a line to the part inside a rectangle (Liang and Barsky); false
/// when no part is inside or the line is undefined.
bool clipTo(const QRectF& r, QLineF& l) {
  const double x = l.x1();
  const double y = l.y1();
  const double dx = l.dx();
  const double dy = l.dy();
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(dx) || !std::isfinite(dy)) return false;
  double t0 = 0;
  double t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x - r.left(), r.right() - x, y - r.top(), r.bottom() - y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  l = QLineF(x + t0 * dx, y + t0 * dy, x + t1 * dx, y + t1 * dy);
  return true;
}

}  // namespace

Shape::Shape(PictureBox& box, const QString& name, Kind kind, int width, int height, QColor border,
             QColor fill, bool visible, int borderWidth)
    : QObject(&box), box_(box), kind_(kind), borderWidth_(borderWidth), width_(width), height_(height), border_(border),
      fill_(fill), visible_(visible) {
  setObjectName(name);
}

void Shape::centreOn(double x, double y) {
  left_ = x - (width_ - 1) / 2.0;
  top_ = y - (height_ - 1) / 2.0;
  if (visible_) box_.overlayChanged();
}

void Shape::moveTo(double left, double top) {
  left_ = left;
  top_ = top;
  if (visible_) box_.overlayChanged();
}

void Shape::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  box_.overlayChanged();
}

void Shape::setColors(QColor border, QColor fill) {
  border_ = border;
  fill_ = fill;
  if (visible_) box_.overlayChanged();
}

void Shape::setDim(bool dim) {
  if (dim_ == dim) return;
  dim_ = dim;
  if (visible_) box_.overlayChanged();
}

LineItem::LineItem(PictureBox& box, const QString& name, QColor color, bool visible,
                   Qt::PenStyle style)
    : QObject(&box), box_(box), style_(style), color_(color), visible_(visible) {
  setObjectName(name);
}

void LineItem::setEnds(double x1, double y1, double x2, double y2) {
  ends_ = QLineF(x1, y1, x2, y2);
  if (visible_) box_.overlayChanged();
}

void LineItem::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  box_.overlayChanged();
}

void LineItem::setColor(QColor color) {
  color_ = color;
  if (visible_) box_.overlayChanged();
}

bool PictureBox::nearestPixel(double x, double y, QPoint& at) const {
  // A real-valued position falls on the nearest pixel; far-off or undefined
  // positions (a satellite thrown out of the Earth's reach) fall on none.
  if (!(x > -1 && y > -1 && x < canvas_.width() + 1 && y < canvas_.height() + 1)) return false;
  at = QPoint(static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5)));
  return canvas_.valid(at);
}

PictureBox::PictureBox(const QString& name, QSize inner, QColor back, QWidget* parent)
    : QWidget(parent), canvas_(inner, QImage::Format_RGB32), backColor_(back) {
  setObjectName(name);
  setFixedSize(inner.width() + 2 * kBorder, inner.height() + 2 * kBorder);
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_.fill(backColor_);
}

void PictureBox::placeAt(int left, int top) { move(left, top); }

void PictureBox::setBackPicture(const QImage& picture) {
  back_ = picture.convertToFormat(QImage::Format_RGB32);
  clear();
}

void PictureBox::clear() {
  if (!back_.isNull() && back_.size() != canvas_.size()) {
    QPainter p(&canvas_);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(canvas_.size())), back_);
    drawn({});  // a scaled picture is never put back in part
  } else {
    putBack(back_);
  }
  pacer_.request();
}

void PictureBox::restore(const QImage& canvas) {
  if (canvas.size() != canvas_.size() || canvas.format() != canvas_.format()) return;
  putBack(canvas);
  pacer_.request();
}

void PictureBox::putBack(const QImage& base) {
  if (damageAll_ || base.cacheKey() != base_.cacheKey()) {
    // Shared until the next drawing copies it.
    if (base.isNull()) {
      // A canvas shared with a kept one is replaced, not copied first.
      if (!canvas_.isDetached()) canvas_ = QImage(canvas_.size(), canvas_.format());
      canvas_.fill(backColor_);
    } else {
      canvas_ = base;
    }
  } else if (!damage_.empty()) {
    const QRgb back = backColor_.rgb();
    for (const QRect& d : damage_) {
      const QRect r = d & canvas_.rect();
      for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* to = reinterpret_cast<QRgb*>(canvas_.scanLine(y)) + r.left();
        if (base.isNull()) {
          std::fill(to, to + r.width(), back);
        } else {
          const auto* from = reinterpret_cast<const QRgb*>(base.constScanLine(y)) + r.left();
          std::copy(from, from + r.width(), to);
        }
      }
    }
  }
  base_ = base;
  damage_.clear();
  damageAll_ = false;
}

void PictureBox::drawn(const QRect& where) {
  constexpr size_t kMostKept = 4096;  // past it, the whole canvas is put back
  if (damageAll_) return;
  if (where.isEmpty() || damage_.size() >= kMostKept) {
    damageAll_ = true;
    damage_.clear();
    return;
  }
  damage_.push_back(where);
}

void PictureBox::pset(double x, double y, QColor color) {
  if (penWidth_ <= 1) {
    QPoint at;
    if (nearestPixel(x, y, at)) {
      canvas_.setPixel(at, color.rgb());
      drawn(QRect(at, QSize(1, 1)));
    }
  } else {
    drawn({});
    QPainter p(&canvas_);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(x, y), penWidth_ / 2.0, penWidth_ / 2.0);
  }
  pacer_.request();
}

void PictureBox::points(const QVector<QPointF>& at, QColor color) {
  if (penWidth_ <= 1) {
    const QRgb rgb = color.rgb();
    // Straight into the canvas: asking the image for each pixel costs
    // several times the pixel itself.
    auto* bits = reinterpret_cast<QRgb*>(canvas_.bits());
    const qsizetype stride = canvas_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (const QPointF& pt : at) {
      QPoint px;
      if (nearestPixel(pt.x(), pt.y(), px)) {
        bits[px.y() * stride + px.x()] = rgb;
        drawn(QRect(px, QSize(1, 1)));
      }
    }
    pacer_.request();
    return;
  }
  for (const QPointF& pt : at) pset(pt.x(), pt.y(), color);
}

void PictureBox::line(double x1, double y1, double x2, double y2, QColor color) {
  drawn({});
  QPainter p(&canvas_);
  p.setPen(QPen(color, penWidth_));
  p.drawLine(QLineF(x1, y1, x2, y2));
  pacer_.request();
}

void PictureBox::lines(const QVector<QLineF>& segments, QColor color) {
  drawn({});
  if (penWidth_ > 1) {
    QPainter p(&canvas_);
    p.setPen(QPen(color, penWidth_));
    p.drawLines(segments);
    pacer_.request();
    return;
  }
  // One-pixel lines go straight into the canvas, each end on the pixel its
  // point falls in, both ends drawn: a globe's thousands of short segments,
  // drawn afresh at every timer event, would cost several times as much
  // through a painter, whose set-up per line outweighs its few pixels.
  const int w = canvas_.width();
  const int h = canvas_.height();
  const QRgb rgb = color.rgb();
  auto* bits = reinterpret_cast<QRgb*>(canvas_.bits());
  const qsizetype stride = canvas_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  const QRectF inside(-1, -1, w + 2, h + 2);
  // Written out rather than asked of the rectangle: this runs for each of
  // thousands of segments at every timer event. Undefined ends are outside.
  const auto within = [w, h](const QPointF& p) { return p.x() >= -1 && p.x() <= w + 1 && p.y() >= -1 && p.y() <= h + 1; };
  for (const QLineF& s : segments) {
    // Past the canvas (or undefined): clipped first, so that no walk is long.
    QLineF l = s;
    if (!within(l.p1()) || !within(l.p2())) {
      if (!clipTo(inside, l)) continue;
    }
    int x0 = static_cast<int>(std::floor(l.x1()));
    int y0 = static_cast<int>(std::floor(l.y1()));
    const int x1 = static_cast<int>(std::floor(l.x2()));
    const int y1 = static_cast<int>(std::floor(l.y2()));
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h) bits[y0 * stride + x0] = rgb;
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  pacer_.request();
}

void PictureBox::circle(double cx, double cy, double radius, QColor border) {
  // The disc and its outline, with a pixel to spare on each side.
  const double reach = radius + penWidth_ + 2;
  const QRectF box(cx - reach, cy - reach, 2 * reach, 2 * reach);
  drawn(std::isfinite(reach) && std::isfinite(cx) && std::isfinite(cy) && reach < 1e4
            ? box.toAlignedRect()
            : QRect());
  QPainter p(&canvas_);
  p.setPen(QPen(border, penWidth_));
  p.setBrush(fillColor_);
  p.drawEllipse(QPointF(cx, cy), radius, radius);
  pacer_.request();
}

void PictureBox::setLayer(OverlayLayer layer) {
  if (layer.empty() && layer_.empty()) return;
  layer_ = std::move(layer);
  pacer_.request();
}

const PictureBox::Label& PictureBox::label(const QString& text, const QFont& font) const {
  auto it = labels_.find(text);
  if (it == labels_.end()) {
    constexpr qsizetype kKept = 4096;  // more names than any list shows
    if (labels_.size() >= kKept) labels_.clear();
    Label l;
    l.text.setText(text);
    l.text.setTextFormat(Qt::PlainText);
    l.text.setPerformanceHint(QStaticText::AggressiveCaching);
    l.text.prepare(QTransform(), font);
    l.width = QFontMetrics(font).horizontalAdvance(text);
    it = labels_.insert(text, l);
  }
  return *it;
}

void PictureBox::setDayNight(DayNightLayer layer) {
  if (layer.empty() && dayNight_.empty()) return;
  dayNight_ = std::move(layer);
  pacer_.request();
}

void PictureBox::paintOverlays(QPainter& p) const {
  if (!dayNight_.empty()) {
    // The night a light veil the map shows through, its edge a thin line,
    // the Sun a small disc: beneath the satellites and the flight's marks.
    const QColor kNight(0, 0, 60, 60);
    const QColor kBoundary(40, 40, 110);
    const QColor kSunFill(255, 200, 0);
    const QColor kSunEdge(200, 90, 0);
    constexpr double kSunRadius = 4.5;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kNight);
    p.drawPolygon(dayNight_.night);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBoundary, 1));
    p.drawPolyline(dayNight_.boundary);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kSunEdge, 1.5));
    p.setBrush(kSunFill);
    p.drawEllipse(dayNight_.sun, kSunRadius, kSunRadius);
    p.restore();
  }
  if (!layer_.empty()) {
    p.save();
    // Tracks as plain one-pixel dashes: smoothed dashes cost several times
    // as much a paint with a hundred satellites.
    p.setBrush(Qt::NoBrush);
    for (const OverlayLayer::Path& path : layer_.paths) {
      p.setPen(QPen(path.color, 1, Qt::DashLine));
      p.drawPolyline(path.points);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont small = p.font();
    small.setPixelSize(11);
    p.setFont(small);
    const QFontMetrics fm(small);
    for (const OverlayLayer::Mark& m : layer_.marks) {
      // A diamond in the satellite's colour, outlined in black to stand out
      // on the light map and on the dark globe alike.
      const double r = 4;
      const QPointF diamond[4] = {m.at + QPointF(0, -r), m.at + QPointF(r, 0), m.at + QPointF(0, r),
                                  m.at + QPointF(-r, 0)};
      // In the Earth's shadow the marker and its name fade.
      p.setOpacity(m.dim ? kShadowOpacity : 1.0);
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(m.color);
      p.drawPolygon(diamond, 4);
      if (m.label.isEmpty()) continue;
      // The name right of the marker, or left of it near the right edge.
      const Label& name = label(m.label, small);
      const int w = name.width;
      QPointF at = m.at + QPointF(r + 3, fm.ascent() / 2.0 - 1);
      if (at.x() + w > canvas_.width()) at.setX(m.at.x() - r - 3 - w);
      const QRectF box(at.x() - 1, at.y() - fm.ascent(), w + 2, fm.height());
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255, 170));
      p.drawRect(box);
      p.setPen(Qt::black);
      p.drawStaticText(QPointF(at.x(), at.y() - fm.ascent()), name.text);
    }
    p.restore();
  }
  for (const QObject* child : children()) {
    if (const auto* s = qobject_cast<const Shape*>(child)) {
      if (!s->isVisible()) continue;
      p.setOpacity(s->isDim() ? kShadowOpacity : 1.0);
      const double bw = s->borderWidth();
      p.setPen(QPen(s->border(), bw));
      p.setBrush(s->fill().alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(s->fill()));
      // The outline's centre line sits half its width inside the w × h box.
      const QRectF r(s->left() + bw / 2, s->top() + bw / 2, s->width() - bw, s->height() - bw);
      if (s->kind() == Shape::Kind::Circle) {
        p.drawEllipse(r);
      } else {
        p.drawRect(r);
      }
    } else if (const auto* l = qobject_cast<const LineItem*>(child)) {
      if (!l->isVisible()) continue;
      p.setOpacity(1.0);
      p.setPen(QPen(l->color(), 0, l->style()));
      p.drawLine(l->ends());
    }
  }
}

QImage PictureBox::composed() const {
  QImage out = canvas_.copy();
  QPainter p(&out);
  paintOverlays(p);
  return out;
}

void PictureBox::paintEvent(QPaintEvent*) {
  pacer_.painted();
  QPainter p(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.rect = rect();
  frame.lineWidth = kBorder;
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
  p.drawImage(kBorder, kBorder, canvas_);
  p.translate(kBorder, kBorder);
  p.setClipRect(QRect(QPoint(0, 0), canvas_.size()));
  paintOverlays(p);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPointF at = event->position() - QPointF(kBorder, kBorder);
    emit clicked(at.x(), at.y());
  }
  QWidget::mousePressEvent(event);
}

}  // namespace q7
