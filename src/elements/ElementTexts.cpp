/*
 * Formats the orbit's elements into the trace window's box texts, and splits the period into
 * hours, minutes and whole seconds for the three period boxes.
 */
#include <cmath>

#include "elements/elements.h"
#include "platform/NumberText.h"

namespace q7 {

std::array<double, 3> periodParts(double period) {
  const double h = std::floor(period / 3600);
  const double m = std::floor((period - h * 3600) / 60);
  // Example: 5553.5 s gives 1 h; 1953.5 s remain, which is 32 min; 5553.5 − 5520 = 33.5 floors to
  // 33 s.
  const double sec = std::floor(period - (h * 3600 + m * 60));
  return {h, m, sec};
}

ElementTexts elementTexts(const SimState& s) {
  ElementTexts t;
  t.txtE = formatNumber(s.eccentricity, "0.00000");
  t.txtA = formatNumber(s.semi_major, "#####0.0");
  t.txtB = formatNumber(s.semi_minor, "#####0.0");
  t.txtL = formatNumber(s.semi_latus, "#####0.0");
  t.txtQ = formatNumber(s.apogee_radius, "#####0.0");
  t.txtINC = formatNumber(s.inclination, "##0.0");
  t.txtLAN = formatNumber(s.node_lon, "##0.0");
  t.txtPER = formatNumber(s.perigee_arg, "##0.0");
  t.txtPeriod = formatNumber(s.period, "######0.0");
  const auto p = periodParts(s.period);
  for (size_t i = 0; i < 3; ++i) t.txtP[i] = formatNumber(p[i], "#0");
  return t;
}

}  // namespace q7
