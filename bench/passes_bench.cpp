#include <benchmark/benchmark.h>

#include <vector>

#include "sky/passes.h"

namespace {

/// Ten thousand satellites as a public catalogue holds them: 8500 low
/// orbits (300–1500 km, all inclinations), 1000 at 12 h (navigation,
/// Molniya-like), 500 geostationary, epochs half a day before the search.
std::vector<q7::MeanElements> catalogue(q7::SkyTime epoch) {
  std::vector<q7::MeanElements> sets;
  for (int i = 0; i < 10000; ++i) {
    q7::MeanElements m;
    m.catalogNumber = 10000 + i;
    m.epochJd = epoch.jd;
    m.epochJdFraction = epoch.fraction;
    m.raan = i * 37 % 360;
    m.meanAnomaly = i * 53 % 360;
    m.argPerigee = i * 11 % 360;
    if (i < 8500) {
      m.meanMotion = 12.5 + 3.4 * (i % 97) / 97.0;
      m.eccentricity = 0.0005 + 0.02 * (i % 13) / 13.0;
      m.inclination = i * 7 % 180;
      m.bstar = 1e-5 * (i % 7);
    } else if (i < 9500) {
      m.meanMotion = 2.0056;
      m.eccentricity = i % 4 == 0 ? 0.72 : 0.01;
      m.inclination = i % 4 == 0 ? 63.4 : 55;
    } else {
      m.meanMotion = 1.0027;
      m.eccentricity = 0.0003;
      m.inclination = 0.05 * (i % 10);
    }
    sets.push_back(m);
  }
  return sets;
}

// Every pass over Tokyo in the next 24 hours of a 10 000-satellite
// catalogue, on every core: the teacher's "what passes tonight" for a whole
// catalogue. Goal: under 10 s on a 2-core machine.
void BM_PassesOfACatalogueForADay(benchmark::State& state) {
  const q7::SkyTime from{2461389.5, 0.25};
  const std::vector<q7::MeanElements> sets = catalogue(q7::later(from, -43200));
  const q7::Observer tokyo{35.68, 139.77, 0.04};
  size_t passes = 0;
  for (auto _ : state) {
    const auto found = q7::findPassesOfAll(sets, tokyo, from, 1, 10);
    passes = 0;
    for (const auto& f : found) passes += f.passes.size();
    benchmark::DoNotOptimize(passes);
  }
  state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_PassesOfACatalogueForADay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One ISS-like satellite over a week: the list a teacher waits for.
void BM_PassesOfOneSatelliteForAWeek(benchmark::State& state) {
  const q7::SkyTime from{2461389.5, 0.25};
  q7::MeanElements m;
  m.epochJd = from.jd;
  m.epochJdFraction = from.fraction;
  m.meanMotion = 15.5;
  m.eccentricity = 0.0005;
  m.inclination = 51.64;
  m.raan = 30;
  m.bstar = 3e-4;
  for (auto _ : state) {
    benchmark::DoNotOptimize(q7::findPasses(q7::passTargetOf(m), q7::Observer{35.68, 139.77, 0.04}, from, 7, 10));
  }
}
BENCHMARK(BM_PassesOfOneSatelliteForAWeek)->Unit(benchmark::kMillisecond);

}  // namespace
