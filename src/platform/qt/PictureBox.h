#pragma once
#include <QColor>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QObject>
#include <QPolygonF>
#include <QStaticText>
#include <QString>
#include <QVector>
#include <QWidget>
#include <vector>

#include "platform/qt/PaintPacer.h"

namespace q7 {

class PictureBox;

/// How strongly a satellite in the Earth's shadow is drawn (its marker and
/// name): faint, yet still found on the map.
constexpr double kShadowOpacity = 0.35;

/// A filled circle or square laid over a picture box, placed by its left and
/// top edge in the box's inner pixels. Moving it never touches the drawing
/// underneath.
class Shape : public QObject {
  Q_OBJECT

 public:
  enum class Kind { Circle, Square };

  /// A transparent fill colour draws the outline only.
  Shape(PictureBox& box, const QString& name, Kind kind, int width, int height, QColor border,
        QColor fill, bool visible, int borderWidth = 1);

  /// Centres the shape on (x, y): left edge x − (w − 1) / 2, top edge y − (h − 1) / 2.
  void centreOn(double x, double y);
  /// Places the shape by its left and top edge.
  void moveTo(double left, double top);
  void setVisible(bool visible);
  void setColors(QColor border, QColor fill);
  /// Drawn faint (kShadowOpacity): the satellite is in the Earth's shadow.
  void setDim(bool dim);

  double left() const { return left_; }
  double top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool isVisible() const { return visible_; }
  QColor border() const { return border_; }
  QColor fill() const { return fill_; }
  Kind kind() const { return kind_; }
  int borderWidth() const { return borderWidth_; }
  bool isDim() const { return dim_; }

 private:
  PictureBox& box_;
  Kind kind_;
  int borderWidth_;
  int width_;
  int height_;
  double left_ = 0;
  double top_ = 0;
  QColor border_;
  QColor fill_;
  bool visible_;
  bool dim_ = false;
};

/// A straight line laid over a picture box.
class LineItem : public QObject {
  Q_OBJECT

 public:
  LineItem(PictureBox& box, const QString& name, QColor color, bool visible,
           Qt::PenStyle style = Qt::SolidLine);
  void setEnds(double x1, double y1, double x2, double y2);
  void setVisible(bool visible);
  void setColor(QColor color);

  QLineF ends() const { return ends_; }
  bool isVisible() const { return visible_; }
  QColor color() const { return color_; }
  Qt::PenStyle style() const { return style_; }

 private:
  PictureBox& box_;
  Qt::PenStyle style_;
  QLineF ends_;
  QColor color_;
  bool visible_;
};

/// Marks laid over a picture box beneath its shapes, replaced as a whole:
/// lines of points, and markers with a name beside them.
struct OverlayLayer {
  struct Path {
    QPolygonF points;
    QColor color;
  };
  struct Mark {
    QPointF at;
    QColor color;
    QString label;  ///< "" draws no name
    bool dim = false;  ///< drawn faint: a satellite in the Earth's shadow
  };
  std::vector<Path> paths;
  std::vector<Mark> marks;
  bool empty() const { return paths.empty() && marks.empty(); }
};

/// Day and night laid over a map beneath every other mark: the night side
/// shaded, the boundary between them and the point with the Sun overhead.
struct DayNightLayer {
  QPolygonF night;
  QPolygonF boundary;
  QPointF sun;
  bool empty() const { return boundary.isEmpty(); }
};

/// A drawing surface: a persistent canvas of a fixed inner size in logical
/// pixels inside a 2-pixel border. What is drawn stays until clear(), which
/// restores the back colour or the back picture. Coordinates are real-valued,
/// from the inner top-left corner, y down.
class PictureBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBorder = 2;

  PictureBox(const QString& name, QSize inner, QColor back, QWidget* parent);

  /// Places the box by its outer top-left corner in the parent.
  void placeAt(int left, int top);

  void setBackPicture(const QImage& picture);
  void clear();
  /// Puts a whole canvas back, one this box showed before (canvas()).
  void restore(const QImage& canvas);
  void setPenWidth(int width) { penWidth_ = width; }
  void setFillColor(QColor color) { fillColor_ = color; }
  QColor fillColor() const { return fillColor_; }

  void pset(double x, double y, QColor color);
  /// Many pixels in one colour at once.
  void points(const QVector<QPointF>& at, QColor color);
  void line(double x1, double y1, double x2, double y2, QColor color);
  /// Many lines in one colour at once.
  void lines(const QVector<QLineF>& segments, QColor color);
  /// A circle outlined in the colour and filled with the fill colour.
  void circle(double cx, double cy, double radius, QColor border);

  QSize innerSize() const { return canvas_.size(); }
  const QImage& canvas() const { return canvas_; }
  /// The canvas with the overlay shapes and lines on top, as the user sees it.
  QImage composed() const;

  /// The marks laid over the canvas beneath the shapes (none: an empty layer).
  void setLayer(OverlayLayer layer);
  const OverlayLayer& layer() const { return layer_; }
  /// Day and night beneath the marks (none: an empty layer).
  void setDayNight(DayNightLayer layer);
  const DayNightLayer& dayNight() const { return dayNight_; }

  /// Called by shapes and lines when they change.
  void overlayChanged() { pacer_.request(); }

 signals:
  /// A left click at a point of the inner area.
  void clicked(double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void paintOverlays(QPainter& p) const;
  /// A mark's name laid out once and kept, with its width in px: the names
  /// stay while the marks move at every tick.
  struct Label {
    QStaticText text;
    int width = 0;
  };
  const Label& label(const QString& text, const QFont& font) const;
  bool nearestPixel(double x, double y, QPoint& at) const;
  /// Puts the canvas back to `base` (null: the back colour). Where it was
  /// put back to the same picture last time and only points and circles
  /// were drawn since, only their pixels are put back: the same canvas, for
  /// a few hundred pixels instead of the whole picture at every timer event.
  void putBack(const QImage& base);
  /// Notes the pixels a drawing touched (an empty rectangle: any).
  void drawn(const QRect& where);

  PaintPacer pacer_{*this};
  OverlayLayer layer_;
  DayNightLayer dayNight_;
  mutable QHash<QString, Label> labels_;
  QImage canvas_;
  QImage back_;
  QImage base_;                  ///< what the canvas was last put back to
  std::vector<QRect> damage_;    ///< what was drawn on it since
  bool damageAll_ = true;        ///< drawn on as a whole since (or unknown)
  QColor backColor_;
  QColor fillColor_ = Qt::black;
  int penWidth_ = 1;
};

}  // namespace q7
