// The element-set reader (two-line sets, OMM XML, OMM CSV) and SGP4 on what it reads.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sky/elementsets.h"
#include "sky/sgp4.h"

// Each fuzz input is read as an element-set file, and SGP4 is run on a few of the sets read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const q7::ElementSetFile f = q7::readElementSets(std::string_view(reinterpret_cast<const char*>(data), size));
  // Each set read keeps its line number beside it, and no file yields more than kMaxElementSets
  // sets; breaking either rule aborts so the fuzzer reports it.
  if (f.sets.size() != f.lines.size() || f.sets.size() > q7::kMaxElementSets) std::abort();
  for (const q7::ElementSetFault& fault : f.faults) {
    if (fault.line < 1 || fault.reason.empty()) std::abort();
  }
  size_t propagated = 0;
  for (const q7::MeanElements& m : f.sets) {
    if (!(m.meanMotion > 0) || !std::isfinite(m.eccentricity)) std::abort();
    // The check above runs before the count, so nine sets are checked and eight propagated.
    if (++propagated > 8) break;
    q7::Sgp4 sgp4(m);
    std::array<double, 3> r{}, v{};
    // Minutes from epoch: a day before, the epoch, 90 minutes on and a day after; propagation
    // errors are ignored.
    for (double t : {-1440.0, 0.0, 90.0, 1440.0}) (void)sgp4.propagate(t, r, v);
  }
  return 0;
}
