// Flies the lunar-distance preset for one whole revolution at ×200 under the
// event loop, with the views, the coverage, the arrows and the graph window
// open, and reports the wall time it takes.
//
//   q7warprate
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "headless.h"
#include "platform/qt/Fonts.h"
#include "trace/frmGraph.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  q7::installFontSubstitutions();
  q7::headless::SilentDialogs dialogs;
  q7::SystemClock clock;
  q7::headless::NoLauncher launcher;
  q7::Q7App app(dialogs, clock, launcher);
  std::unique_ptr<q7::Instruments> instruments;
  q7::headless::startWithDataAndInstruments(app, instruments, Q7_DATA_DIR);
  q7::frmParameter& p = app.parameterWindow();
  int lunar = -1;
  for (int i = 0; i < p.cmbOrbit->count(); ++i) {
    if (p.cmbOrbit->itemText(i).startsWith(QString::fromUtf8("月の距離まで届く"))) lunar = i;
  }
  if (lunar < 0) {
    std::fprintf(stderr, "no lunar-distance preset\n");
    return 1;
  }
  app.choosePreset(lunar);
  q7::frmTrace& t = q7::headless::flyWithAllViews(app);
  instruments->setVectors(true);
  instruments->showGraph();
  instruments->setWarp(200);
  const double period = app.state().period;
  QElapsedTimer wall;
  wall.start();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!app.hasTraceWindow() || app.state().sim_time >= period) QApplication::quit();
  });
  watch.start(5);
  (void)t;
  QApplication::exec();
  const double elapsed = wall.elapsed() / 1000.0;
  std::printf("lunar-distance orbit, period %.0f s (%.1f days): one revolution at x200 in %.2f s of wall time\n",
              period, period / 86400, elapsed);
  return 0;
}
