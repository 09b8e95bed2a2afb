// Paints the pictures the windows show and writes them as PNG files.
//
//   make_pictures maps COUNTRIES.json OUTDIR
//       the political and the grey world map, 605 × 301, from the outlines
//       that maps/extract.mjs writes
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

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == "maps") return maps(args[2], args[3]);
  std::fprintf(stderr, "usage: make_pictures maps COUNTRIES.json OUTDIR\n");
  return 2;
}
