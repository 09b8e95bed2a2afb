#include <benchmark/benchmark.h>

#include <array>

#include "sky/elementsets.h"
#include "sky/sgp4.h"

namespace {

/// The three kinds of orbit SGP4 treats differently: a low orbit (near-Earth
/// part only), a 12-hour Molniya-like orbit (lunar and solar terms and the
/// 12-hour resonance) and a geostationary one (the 24-hour resonance).
q7::MeanElements orbit(int kind) {
  q7::MeanElements m;
  q7::tleEpochJd(21, 257.17013889, m.epochJd, m.epochJdFraction);
  switch (kind) {
    case 0:  // the space station's published set of 2008-09-20, at a 2021 epoch
      m.catalogNumber = 25544;
      m.meanMotion = 15.72125391;
      m.eccentricity = 0.0006703;
      m.inclination = 51.6416;
      m.raan = 247.4627;
      m.argPerigee = 130.5360;
      m.meanAnomaly = 325.0288;
      m.bstar = -0.11606e-4;
      break;
    case 1:  // perigee over the south, apogee near 40000 km over the north
      m.catalogNumber = 99901;
      m.meanMotion = 2.00563;
      m.eccentricity = 0.72;
      m.inclination = 63.4;
      m.raan = 120;
      m.argPerigee = 270;
      m.meanAnomaly = 10;
      break;
    default:  // nearly circular and equatorial, one turn a sidereal day
      m.catalogNumber = 99902;
      m.meanMotion = 1.00273791;
      m.eccentricity = 0.0002;
      m.inclination = 0.05;
      m.raan = 80;
      m.argPerigee = 200;
      m.meanAnomaly = 30;
      break;
  }
  return m;
}

const char* const kNames[] = {"low", "molniya", "geo"};

// One propagation a minute further on each time, as a tracker steps along a
// pass; the resonance integrator then carries on from the last time, and
// starts again from the epoch once a day of steps has gone by.
void BM_Sgp4Propagate(benchmark::State& state) {
  q7::Sgp4 sgp4(orbit(static_cast<int>(state.range(0))));
  state.SetLabel(kNames[state.range(0)]);
  std::array<double, 3> r{};
  std::array<double, 3> v{};
  double minutes = 0;
  if (sgp4.initError() != 0 || sgp4.deepSpace() != (state.range(0) != 0)) {
    state.SkipWithError("the set is not of its kind");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(sgp4.propagate(minutes, r, v));
    benchmark::DoNotOptimize(r);
    minutes = minutes < 1440 ? minutes + 1 : 0;
  }
  if (sgp4.propagate(1440, r, v) != 0) state.SkipWithError("SGP4 stopped within a day");
}
BENCHMARK(BM_Sgp4Propagate)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

// A set read and made ready for propagation.
void BM_Sgp4Init(benchmark::State& state) {
  const q7::MeanElements m = orbit(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) {
    q7::Sgp4 sgp4(m);
    benchmark::DoNotOptimize(sgp4.initError());
  }
}
BENCHMARK(BM_Sgp4Init)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

}  // namespace
