#include <benchmark/benchmark.h>

#include <QImage>

#include "sky/frmSatellites.h"
#include "sky/sky.h"
#include "platform/qt/PictureBox.h"
#include "state/start.h"

namespace {

/// A hundred satellites of the kinds a teacher loads: 70 low orbits spread
/// over their planes (stations, weather), 20 navigation satellites at 12 h
/// (deep space, 12-hour resonance) and 10 geostationary ones (24-hour
/// resonance), with epochs a day before the flight.
q7::ElementSetFile hundredSatellites(q7::SkyTime epoch) {
  q7::ElementSetFile f;
  for (int i = 0; i < 100; ++i) {
    q7::MeanElements m;
    m.catalogNumber = 90000 + i;
    m.name = "SAT " + std::to_string(i);
    m.epochJd = epoch.jd;
    m.epochJdFraction = epoch.fraction;
    m.raan = i * 37 % 360;
    m.meanAnomaly = i * 53 % 360;
    m.argPerigee = 90;
    if (i < 70) {
      m.meanMotion = 14.2 + 0.02 * i;
      m.eccentricity = 0.001;
      m.inclination = 51.6 + 0.6 * (i % 80);
      m.bstar = 1e-4;
    } else if (i < 90) {
      m.meanMotion = 2.0056;
      m.eccentricity = 0.01;
      m.inclination = 55;
    } else {
      m.meanMotion = 1.0027;
      m.eccentricity = 0.0003;
      m.inclination = 0.05;
    }
    f.sets.push_back(m);
    f.lines.push_back(3 * i + 1);
  }
  return f;
}

/// The hundred satellites, loaded and placed at the flight's start (their
/// first tracks, worked out when the file is opened, are done here).
struct HundredLoaded {
  HundredLoaded() {
    q7::startState(s);
    sky.load(hundredSatellites(later(start, -86400)));
    sky.placeAt(start);
  }
  q7::SimState s;
  const q7::SkyTime start{2461380.5, 0.25};
  q7::Sky sky;
};

// What the shown satellites add to a tick of 7.18 s: every one flown to the
// flight's moment, its revolution ahead kept (renewed once flown through)
// and the map's and the 3D view's pixels worked out, as the trace window
// draws them after each timer event. A flight of a week is gone through,
// so renewals of the tracks are counted in their share; the first tracks,
// worked out when the file is opened, are not.
void BM_SkyTick(benchmark::State& state) {
  HundredLoaded h;
  const double gmst = q7::gmstDegrees(h.start);
  long tick = 0;
  for (auto _ : state) {
    h.sky.placeAt(later(h.start, 7.18 * static_cast<double>(tick)));
    q7::SkyDrawing d = h.sky.drawing(h.s, gmst);
    benchmark::DoNotOptimize(d);
    if (++tick == 84240) tick = 0;  // a week of ticks
  }
  state.SetLabel("100 satellites shown");
}
BENCHMARK(BM_SkyTick)->Unit(benchmark::kMicrosecond);

// The same with every satellite hidden: nothing is computed.
void BM_SkyTickHidden(benchmark::State& state) {
  HundredLoaded h;
  for (size_t i = 0; i < h.sky.size(); ++i) h.sky.setShown(i, false);
  long tick = 0;
  for (auto _ : state) {
    h.sky.placeAt(later(h.start, 7.18 * static_cast<double>(tick++)));
    q7::SkyDrawing d = h.sky.drawing(h.s, 0);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_SkyTickHidden)->Unit(benchmark::kMicrosecond);

// Painting them: the world map of the trace window with the hundred
// satellites' markers, names and tracks laid over it, composed as the
// window shows it (the 3D view's layer costs about the same).
void BM_SkyMapPaint(benchmark::State& state) {
  HundredLoaded h;
  const q7::OverlayLayer layer =
      q7::frmSatellites::layerOf(h.sky, h.sky.drawing(h.s, q7::gmstDegrees(h.start)).map);
  q7::PictureBox map("picMap", QSize(static_cast<int>(2 * h.s.map_cx), static_cast<int>(2 * h.s.map_cy)), Qt::white,
                     nullptr);
  map.setLayer(layer);
  for (auto _ : state) {
    QImage picture = map.composed();
    benchmark::DoNotOptimize(picture);
  }
  state.SetLabel("100 satellites shown");
}
BENCHMARK(BM_SkyMapPaint)->Unit(benchmark::kMillisecond);

}  // namespace
