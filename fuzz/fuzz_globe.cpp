// The globe model reader, then a drawing of whatever it accepted.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "globe/globe.h"
#include "state/start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static q7::SimState s;
  static bool started = false;
  static std::vector<q7::Segment> out;
  if (!started) {
    q7::startState(s);
    started = true;
  }
  s.globe_vertex_count = 0;
  s.globe_face_count = 0;
  s.globe_refused = false;
  q7::FieldReader r = q7::FieldReader::fromText(std::string(reinterpret_cast<const char*>(data), size));
  std::string problem;
  const q7::GlobeLoad load = q7::loadGlobe(s, r, problem);
  if (load == q7::GlobeLoad::Refused && (problem.empty() || s.globe_vertex_count != 0)) std::abort();
  if (load == q7::GlobeLoad::Loaded && s.globe_vertex_count > 0) {
    // Draw what was accepted; wframe reads no file while the model is loaded.
    q7::wframe(s, q7::kSurfaceVPoint, 15, 90, false, out, "/nonexistent");
    q7::wframe(s, q7::kSurfaceSatView, -90, 540, true, out, "/nonexistent");
  }
  return 0;
}
