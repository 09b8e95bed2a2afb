// Flies the default orbit for a simulated week with every view open and the
// coverage overlay on, and reports memory and time per tick at the start and
// the end, and how far the integrated flight has drifted from the orbit
// equation (radius, and period between successive passes of the start point).
//
//   q7soak [ticks]      (default 84000, about a week of simulated time)
#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "headless.h"
#include "platform/qt/Fonts.h"

namespace {

/// Resident memory of this process, kB.
long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  q7::installFontSubstitutions();
  const long ticks = argc > 1 ? std::atol(argv[1]) : 84000;
  constexpr long kWindow = 1000;  // ticks averaged at the start and the end

  q7::headless::SilentDialogs dialogs(true);
  q7::SystemClock clock;
  q7::headless::NoLauncher launcher;
  q7::Q7App app(dialogs, clock, launcher);
  q7::headless::startWithData(app, Q7_DATA_DIR);
  q7::frmTrace& t = q7::headless::flyWithAllViews(app);
  t.tmrTrace->stop();  // ticks are driven here, at full speed

  const q7::SimState& s = app.state();
  const double period = s.period;
  std::vector<double> passes;  // sim_time at each pass of the start point
  double worstRadius = 0;
  double lastAngle = 0;
  double startTickMs = 0;
  double endTickMs = 0;
  long startKb = 0;
  using Clock = std::chrono::steady_clock;
  auto windowStart = Clock::now();
  for (long i = 1; i <= ticks && app.hasTraceWindow(); ++i) {
    t.tmrTrace_Timer();
    if (i % 64 == 0) QCoreApplication::processEvents();
    const double nu = (s.orbit_angle + s.start_anomaly) * s.pi / 180;
    const double conic = s.semi_latus / (1 + s.eccentricity * std::cos(nu));
    worstRadius = std::max(worstRadius, std::fabs(s.sat_radius - conic));
    if (s.orbit_angle < lastAngle - 180) {  // wrapped past the start point
      const double f = (360 - lastAngle) / (360 - lastAngle + s.orbit_angle);
      passes.push_back(s.sim_time - 7.18 * (1 - f));
    }
    lastAngle = s.orbit_angle;
    if (i == kWindow) {
      startTickMs = std::chrono::duration<double, std::milli>(Clock::now() - windowStart).count() / kWindow;
      startKb = residentKb();
    }
    if (i == ticks - kWindow) windowStart = Clock::now();
    if (i == ticks) {
      endTickMs = std::chrono::duration<double, std::milli>(Clock::now() - windowStart).count() / kWindow;
    }
  }
  const long endKb = residentKb();
  double worstPeriod = 0;
  for (size_t k = 1; k < passes.size(); ++k) {
    worstPeriod = std::max(worstPeriod, std::fabs(passes[k] - passes[k - 1] - period));
  }
  std::printf("ticks %ld, simulated %.0f s (%.2f days), %zu revolutions\n", ticks, s.sim_time, s.sim_time / 86400,
              passes.size());
  std::printf("memory: %ld kB after %ld ticks, %ld kB at the end (%+ld kB)\n", startKb, kWindow, endKb,
              endKb - startKb);
  std::printf("time per tick: %.3f ms over the first %ld, %.3f ms over the last %ld\n", startTickMs, kWindow,
              endTickMs, kWindow);
  std::printf("drift: worst |r - r(orbit equation)| %.3f km; worst |revolution - period| %.2f s of %.1f s\n",
              worstRadius, worstPeriod, period);
  std::printf("after the last revolution: radius off the orbit equation by %.3f km\n",
              std::fabs(s.sat_radius - s.semi_latus / (1 + s.eccentricity *
                                                                std::cos((s.orbit_angle + s.start_anomaly) * s.pi / 180))));
  return 0;
}
