// Paints the pictures the windows show and writes them as PNG files.
//
//   make_pictures maps COUNTRIES.json OUTDIR
//       the political and the grey world map, 605 × 301, from the outlines
//       that maps/extract.mjs writes
//   make_pictures splash OUTDIR
//       the two splash pictures and the program icon
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kMapWidth = 605;
constexpr int kMapHeight = 301;

/// Pixel position of a longitude and latitude, as the program plots points on
/// the map: x = cx + cx / 180 × lon, y = cy − cy / 90 × lat − 2. Painter
/// coordinates put a pixel's centre at +0.5.
QPointF mapPoint(double lon, double lat) {
  const double cx = kMapWidth / 2.0;
  const double cy = kMapHeight / 2.0;
  return {cx + cx / 180 * lon + 0.5, cy - cy / 90 * lat - 2 + 0.5};
}

struct Country {
  int colour;
  QPainterPath path;
};

/// Adds a ring of [lon, lat] points. A ring that crosses the 180° meridian
/// is made continuous first and drawn three times, 360° apart, so that both
/// of its parts show; a ring around a pole is closed along the pole.
void addRing(QPainterPath& path, const QJsonArray& points) {
  QVector<QPointF> ring;  // (lon, lat)
  double shift = 0;
  for (qsizetype i = 0; i < points.size(); ++i) {
    const QJsonArray p = points[i].toArray();
    double lon = p[0].toDouble() + shift;
    if (!ring.isEmpty()) {
      const double step = lon - ring.back().x();
      if (step > 180) {
        shift -= 360;
        lon -= 360;
      } else if (step < -180) {
        shift += 360;
        lon += 360;
      }
    }
    ring.push_back({lon, p[1].toDouble()});
  }
  if (ring.size() < 3) return;
  if (std::abs(ring.back().x() - ring.front().x()) > 180) {
    double meanLat = 0;
    for (const QPointF& q : ring) meanLat += q.y();
    const double pole = meanLat < 0 ? -90 : 90;
    ring.push_back({ring.back().x(), pole});
    ring.push_back({ring.front().x(), pole});
  }
  for (double offset : {-360.0, 0.0, 360.0}) {
    for (qsizetype i = 0; i < ring.size(); ++i) {
      const QPointF at = mapPoint(ring[i].x() + offset, ring[i].y());
      if (i == 0) {
        path.moveTo(at);
      } else {
        path.lineTo(at);
      }
    }
    path.closeSubpath();
  }
}

QVector<Country> readCountries(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
    std::exit(1);
  }
  QVector<Country> out;
  for (const QJsonValue& c : QJsonDocument::fromJson(f.readAll()).array()) {
    const QJsonObject o = c.toObject();
    Country country{o["colour"].toInt(), {}};
    country.path.setFillRule(Qt::OddEvenFill);
    for (const QJsonValue& ring : o["rings"].toArray()) addRing(country.path, ring.toArray());
    out.push_back(country);
  }
  return out;
}

QImage paintMap(const QVector<Country>& countries, QColor sea, const QVector<QColor>& land,
                QColor borders) {
  QImage img(kMapWidth, kMapHeight, QImage::Format_RGB32);
  img.fill(sea);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (const Country& c : countries) {
    p.setPen(QPen(borders, 0.6));
    p.setBrush(land[c.colour % land.size()]);
    p.drawPath(c.path);
  }
  return img;
}

int maps(const QString& countriesFile, const QString& outDir) {
  const QVector<Country> countries = readCountries(countriesFile);
  const QImage political =
      paintMap(countries, QColor(0xB4, 0xD7, 0xF0),
               {QColor(0xF3, 0xE0, 0x9B), QColor(0xBF, 0xE0, 0xA6), QColor(0xF5, 0xC1, 0x9E),
                QColor(0xD6, 0xC4, 0xEA), QColor(0xF4, 0xCF, 0xDC)},
               QColor(0x70, 0x70, 0x70));
  const QImage grey = paintMap(countries, QColor(0xE6, 0xE6, 0xE6), {QColor(0xA8, 0xA8, 0xA8)},
                               QColor(0x96, 0x96, 0x96));
  const bool ok = political.save(outDir + "/map_political.png") && grey.save(outDir + "/map_grey.png");
  return ok ? 0 : 1;
}

/// A small deterministic generator, so the pictures come out the same every time.
class Random {
 public:
  explicit Random(quint32 seed) : state_(seed) {}
  double next() {  // 0 ≤ x < 1
    state_ = state_ * 1664525U + 1013904223U;
    return (state_ >> 8) / 16777216.0;
  }
  double between(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  quint32 state_;
};

/// A soft blur: three passes of a box filter of the given radius.
QImage blurred(const QImage& in, int radius) {
  QImage img = in.convertToFormat(QImage::Format_ARGB32);
  const int w = img.width();
  const int h = img.height();
  for (int pass = 0; pass < 3; ++pass) {
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
      QImage out(img.size(), QImage::Format_ARGB32);
      const int len = horizontal ? w : h;
      const int lines = horizontal ? h : w;
      for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i) {
          int sum[4] = {0, 0, 0, 0};
          int n = 0;
          for (int k = std::max(0, i - radius); k <= std::min(len - 1, i + radius); ++k) {
            const QRgb p = horizontal ? img.pixel(k, l) : img.pixel(l, k);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
            sum[3] += qAlpha(p);
            ++n;
          }
          const QRgb v = qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
          if (horizontal) {
            out.setPixel(i, l, v);
          } else {
            out.setPixel(l, i, v);
          }
        }
      }
      img = out;
    }
  }
  return img;
}

void stars(QPainter& p, Random& rnd, QSize size, int count, double maxAlpha) {
  for (int i = 0; i < count; ++i) {
    const double b = rnd.next();
    QColor c = QColor::fromRgbF(0.85 + 0.15 * rnd.next(), 0.88 + 0.12 * rnd.next(), 1.0, maxAlpha * (0.3 + 0.7 * b));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double r = b > 0.97 ? 1.1 : 0.55;
    p.drawEllipse(QPointF(rnd.between(0, size.width()), rnd.between(0, size.height())), r, r);
  }
}

/// A far galaxy: a blurred bright-blue glow on dark blue.
QImage galaxy() {
  const QSize size(301, 277);
  QImage sky(size, QImage::Format_ARGB32);
  {
    QPainter p(&sky);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(0x02, 0x06, 0x22));
    ground.setColorAt(1, QColor(0x04, 0x0C, 0x3A));
    p.fillRect(sky.rect(), ground);
  }
  // The galaxy's light: a tilted core and two spiral arms of soft dots.
  QImage glow(size, QImage::Format_ARGB32);
  glow.fill(Qt::transparent);
  {
    QPainter p(&glow);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(150, 118);
    p.rotate(-28);
    p.scale(1.0, 0.42);
    Random rnd(7);
    for (int arm = 0; arm < 2; ++arm) {
      for (int i = 0; i < 1400; ++i) {
        const double t = rnd.next();
        const double angle = arm * M_PI + t * 2.6 * M_PI;
        const double radius = 10 + 110 * t;
        const double spread = 6 + 14 * t;
        const QPointF at(radius * std::cos(angle) + rnd.between(-spread, spread),
                         radius * std::sin(angle) + rnd.between(-spread, spread));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0.45, 0.65, 1.0, 0.10 * (1 - t) + 0.03));
        p.drawEllipse(at, 3.5, 3.5);
      }
    }
    QRadialGradient core(QPointF(0, 0), 60);
    core.setColorAt(0, QColor(255, 255, 255, 255));
    core.setColorAt(0.15, QColor(190, 215, 255, 230));
    core.setColorAt(0.5, QColor(90, 140, 255, 110));
    core.setColorAt(1, QColor(40, 80, 220, 0));
    p.setBrush(core);
    p.drawEllipse(QPointF(0, 0), 60, 60);
  }
  glow = blurred(glow, 3);
  QPainter p(&sky);
  p.setRenderHint(QPainter::Antialiasing);
  Random rnd(11);
  stars(p, rnd, size, 260, 0.9);
  p.drawImage(0, 0, glow);
  return sky.convertToFormat(QImage::Format_RGB32);
}

/// A night sky with the Milky Way and a fireball streaking from the upper
/// left down to the right: a spacecraft burning up on its way home.
QImage nightSky() {
  const QSize size(301, 197);
  QImage sky(size, QImage::Format_ARGB32);
  {
    QPainter p(&sky);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(0x01, 0x02, 0x0A));
    ground.setColorAt(0.8, QColor(0x06, 0x0A, 0x24));
    ground.setColorAt(1, QColor(0x14, 0x16, 0x30));
    p.fillRect(sky.rect(), ground);
  }
  QImage band(size, QImage::Format_ARGB32);
  band.fill(Qt::transparent);
  {
    QPainter p(&band);
    p.setRenderHint(QPainter::Antialiasing);
    Random rnd(23);
    for (int i = 0; i < 2600; ++i) {
      const double t = rnd.next();
      const double across = (rnd.next() + rnd.next() + rnd.next() - 1.5) * 34;
      const QPointF at(-20 + t * 340 + across * 0.45, 170 - t * 160 + across);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor::fromRgbF(0.80, 0.82, 0.95, 0.07));
      p.drawEllipse(at, 3.0, 3.0);
    }
  }
  band = blurred(band, 4);
  QPainter p(&sky);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawImage(0, 0, band);
  Random rnd(5);
  stars(p, rnd, size, 420, 1.0);

  // The fireball: a glowing tail from the upper left, a bright head, and a
  // few fragments trailing behind it.
  const QPointF from(30, 22);
  const QPointF head(196, 118);
  QImage trail(size, QImage::Format_ARGB32);
  trail.fill(Qt::transparent);
  {
    QPainter t(&trail);
    t.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i <= 60; ++i) {
      const double f = i / 60.0;
      const QPointF at = from + (head - from) * f;
      t.setPen(Qt::NoPen);
      t.setBrush(QColor::fromRgbF(1.0, 0.55 + 0.35 * f, 0.25 + 0.5 * f, 0.05 + 0.25 * f));
      t.drawEllipse(at, 1.5 + 5 * f, 1.5 + 5 * f);
    }
  }
  p.drawImage(0, 0, blurred(trail, 3));
  QPen core(QColor(255, 245, 220), 1.6);
  p.setPen(core);
  p.drawLine(from + (head - from) * 0.35, head);
  QRadialGradient ball(head, 14);
  ball.setColorAt(0, QColor(255, 255, 255));
  ball.setColorAt(0.3, QColor(255, 240, 170, 230));
  ball.setColorAt(1, QColor(255, 140, 40, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(ball);
  p.drawEllipse(head, 14, 14);
  Random frag(3);
  for (int i = 0; i < 7; ++i) {
    const double f = 0.55 + 0.4 * frag.next();
    const QPointF at = from + (head - from) * f + QPointF(frag.between(-4, 4), frag.between(-3, 5));
    p.setBrush(QColor(255, 200, 120, 200));
    p.drawEllipse(at, 1.2, 1.2);
  }
  return sky.convertToFormat(QImage::Format_RGB32);
}

/// The program icon: a blue Earth with an orbit and its satellite.
QImage icon(int side) {
  QImage img(side, side, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(side / 64.0, side / 64.0);
  QRadialGradient earth(QPointF(27, 27), 26);
  earth.setColorAt(0, QColor(0x6F, 0xB6, 0xFF));
  earth.setColorAt(1, QColor(0x0B, 0x3D, 0xA0));
  p.setPen(QPen(QColor(0x06, 0x24, 0x60), 1.2));
  p.setBrush(earth);
  p.drawEllipse(QPointF(32, 32), 18, 18);
  p.setPen(QPen(QColor(0x8F, 0xE0, 0x8F), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(32, 32), 8, 18);  // a meridian
  p.drawLine(QPointF(14, 32), QPointF(50, 32));
  p.translate(32, 32);
  p.rotate(-25);
  p.setPen(QPen(QColor(0xFF, 0x30, 0x30), 2.2));
  p.drawEllipse(QPointF(0, 0), 30, 11);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(QColor(0xFF, 0xD7, 0x40));
  p.drawEllipse(QPointF(26, -5.3), 4, 4);
  return img;
}

int splash(const QString& outDir) {
  const bool ok = galaxy().save(outDir + "/galaxy.png") && nightSky().save(outDir + "/nightsky.png") &&
                  icon(256).save(outDir + "/q7sat.png");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == "maps") return maps(args[2], args[3]);
  if (args.size() == 3 && args[1] == "splash") return splash(args[2]);
  std::fprintf(stderr, "usage: make_pictures maps COUNTRIES.json OUTDIR | splash OUTDIR\n");
  return 2;
}
