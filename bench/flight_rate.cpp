// Flies the default orbit for ten seconds of wall time under the event loop,
// with every window open and the coverage overlay on, and reports the ticks
// per second achieved against the 100 the timer asks for, and the CPU share.
//
//   q7flightrate [seconds]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

#include "headless.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/QtDialogs.h"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  q7::installFontSubstitutions();
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  q7::QtDialogs dialogs;
  q7::SystemClock clock;
  q7::headless::NoLauncher launcher;
  q7::Q7App app(dialogs, clock, launcher);
  q7::headless::startWithData(app, Q7_DATA_DIR);
  q7::headless::flyWithAllViews(app);

  const double startTime = app.state().sim_time;
  const double startCpu = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  QTimer::singleShot(static_cast<int>(seconds * 1000), &application, &QApplication::quit);
  QApplication::exec();
  const double elapsed = wall.elapsed() / 1000.0;
  const double ticks = (app.state().sim_time - startTime) / 7.18;
  std::printf("wall %.2f s, ticks %.0f, %.1f ticks/s (timer asks 100), CPU %.1f %%\n", elapsed, ticks,
              ticks / elapsed, (cpuSeconds() - startCpu) / elapsed * 100);
  return 0;
}
