// What drawing costs at high time warp, with every view, the coverage, the
// arrows, the graph window and a hundred real satellites shown:
//
//   q7paintpace revolution   the lunar-distance preset for one revolution at
//                            ×200 under the event loop: wall and CPU time, and
//                            their ratio to the pace floor (the timer's 10 ms
//                            per event, nothing else done)
//   q7paintpace repaint [folder]
//                            after that revolution (every picture and the graph
//                            at their fullest), one repaint of each window;
//                            with a folder, a picture of each window there
//   q7paintpace pace [days]  the default flight at ×200 under the event loop:
//                            CPU per timer event over its first 500 events
//                            (10⁵ ticks) against 500 events after `days`
//                            simulated days (default 100), and where it went:
//                            each window's paints (how many, CPU per event)
//                            and the rest (the ticks, the texts, the loop)
//
// With no argument it runs all three. CPU times are the process's own, so
// that other work on the machine does not count.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "sky/frmSatellites.h"
#include "headless.h"
#include "platform/qt/Fonts.h"
#include "trace/frmGraph.h"
#include "trace/frmSatView.h"

namespace {

/// CPU time of this process, s.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Every run flies from the same moment, so that its pictures compare.
class FixedClock : public q7::Clock {
 public:
  q7::LocalDateTime now() const override { return {2026, 12, 14, 12, 0, 0, 0, 0}; }
};

/// A hundred satellites of the kinds a teacher loads, as a catalogue serves
/// them in CSV: 70 low orbits spread over their planes, 20 navigation
/// satellites at 12 h and 10 geostationary ones, with epochs a day before
/// the flight.
std::string hundredSatellitesFile() {
  const char* epoch = "2026-12-13T12:00:00";
  std::string text =
      "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,"
      "MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,"
      "MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n";
  for (int i = 0; i < 100; ++i) {
    double n = 1.0027;
    double e = 0.0003;
    double inc = 0.05;
    double bstar = 0;
    if (i < 70) {
      n = 14.2 + 0.02 * i;
      e = 0.001;
      inc = 51.6 + 0.6 * (i % 80);
      bstar = 1e-4;
    } else if (i < 90) {
      n = 2.0056;
      e = 0.01;
      inc = 55;
    }
    char row[512];
    std::snprintf(row, sizeof row, "SAT %d,2026-001A,%s,%.8f,%.7f,%.4f,%d,90,%d,0,U,%d,999,1,%g,0,0\n", i, epoch, n,
                  e, inc, i * 37 % 360, i * 53 % 360, 90000 + i, bstar);
    text += row;
  }
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("q7paintpace_" + std::to_string(::getpid()) + ".csv");
  std::ofstream(path) << text;
  return path.string();
}

/// The application with its instruments, flying a preset (or the default
/// launch) with every view, the coverage, the arrows, the graph and a
/// hundred real satellites shown, at ×200.
struct BusyFlight {
  explicit BusyFlight(const char* preset) {
    q7::headless::startWithDataAndInstruments(app, instruments, Q7_DATA_DIR);
    q7::frmParameter& p = app.parameterWindow();
    for (int i = 0; preset != nullptr && i < p.cmbOrbit->count(); ++i) {
      if (p.cmbOrbit->itemText(i).startsWith(QString::fromUtf8(preset))) app.choosePreset(i);
    }
    instruments->showSatellites();  // no file yet: the window opens empty
    const std::string file = hundredSatellitesFile();
    q7::frmSatellites& list = *instruments->satellitesWindow();
    list.openFile(file);
    std::filesystem::remove(file);
    list.cmdShowAll->click();
    instruments->showSatellites();
    trace = &q7::headless::flyWithAllViews(app);
    instruments->setVectors(true);
    instruments->showGraph();
    instruments->setWarp(200);
  }
  q7::headless::SilentDialogs dialogs;
  FixedClock clock;
  q7::headless::NoLauncher launcher;
  q7::Q7App app{dialogs, clock, launcher};
  std::unique_ptr<q7::Instruments> instruments;
  q7::frmTrace* trace = nullptr;
};

/// Runs the event loop until `done` holds (checked every 5 ms); the
/// windows stay open.
void runUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  watch.start(5);
  loop.exec();
}

constexpr double kEventSeconds = 0.01;    // the trace timer's interval
constexpr double kTicksPerEvent = 200;    // at ×200
constexpr const char* kLunar = "月の距離まで届く";

void revolution(BusyFlight& f) {
  const double period = f.app.state().period;
  const double floor = period / (kTicksPerEvent * 7.18) * kEventSeconds;
  QElapsedTimer wall;
  wall.start();
  const double cpu0 = cpuSeconds();
  runUntil([&] { return !f.app.hasTraceWindow() || f.app.state().sim_time >= period; });
  const double elapsed = static_cast<double>(wall.elapsed()) / 1000;
  const double cpu = cpuSeconds() - cpu0;
  std::printf("revolution: lunar-distance orbit (%.1f days) at x200 with 100 satellites: %.2f s wall (%.2fx the pace "
              "floor of %.2f s), %.2f s CPU (%.2fx)\n",
              period / 86400, elapsed, elapsed / floor, floor, cpu, cpu / floor);
}

/// Mean CPU of one synchronous repaint of a widget, ms.
double repaintMs(QWidget& w) {
  constexpr int kRounds = 40;
  w.repaint();  // caches warm
  const double cpu0 = cpuSeconds();
  for (int i = 0; i < kRounds; ++i) w.repaint();
  return (cpuSeconds() - cpu0) * 1000 / kRounds;
}

void repaints(BusyFlight& f, const std::string& folder) {
  q7::frmTrace& t = *f.trace;
  t.tmrTrace->stop();
  q7::frmGraph& graph = *f.instruments->graphWindow();
  if (!folder.empty()) {
    t.grab().save(QString::fromStdString(folder + "/trace.png"));
    f.app.satViewWindow().grab().save(QString::fromStdString(folder + "/satview.png"));
    f.app.zoomWindow().grab().save(QString::fromStdString(folder + "/zoom.png"));
    graph.grab().save(QString::fromStdString(folder + "/graph.png"));
  }
  std::printf("repaint (CPU per repaint, %zu graph buckets):\n",
              f.instruments->history().series[q7::FlightHistory::Altitude].buckets().size());
  std::printf("  trace window, whole       %7.3f ms\n", repaintMs(t));
  std::printf("    map                     %7.3f ms\n", repaintMs(*t.picMap));
  std::printf("    coverage map            %7.3f ms\n", repaintMs(*t.picMapR));
  std::printf("    3D view                 %7.3f ms\n", repaintMs(*t.pic3D));
  std::printf("    2D view                 %7.3f ms\n", repaintMs(*t.pic2D));
  std::printf("  satellite view            %7.3f ms\n", repaintMs(f.app.satViewWindow()));
  std::printf("  3D zoom                   %7.3f ms\n", repaintMs(f.app.zoomWindow()));
  std::printf("  graph %4dx%-4d           %7.3f ms\n", graph.width(), graph.height(), repaintMs(graph));
  graph.resize(1920, 1050);  // maximised on a common screen
  std::printf("  graph %4dx%-4d           %7.3f ms\n", graph.width(), graph.height(), repaintMs(graph));
  std::printf("  satellites list           %7.3f ms\n", repaintMs(*f.instruments->satellitesWindow()));
}

/// The application, timing each paint by the window it shows in: the CPU a
/// timer event costs splits into the flight's ticks and each window's paints.
class PaintTimingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  struct Paints {
    long count = 0;
    double cpu = 0;  ///< s
  };
  bool notify(QObject* receiver, QEvent* event) override {
    auto* widget = event->type() == QEvent::Paint ? qobject_cast<QWidget*>(receiver) : nullptr;
    if (widget == nullptr) return QApplication::notify(receiver, event);
    const double cpu0 = cpuSeconds();
    const bool done = QApplication::notify(receiver, event);
    Paints& p = paints[widget->window()->objectName().toStdString()];
    ++p.count;
    p.cpu += cpuSeconds() - cpu0;
    return done;
  }
  std::map<std::string, Paints> paints;
};

void pace(double days) {
  auto& timing = *static_cast<PaintTimingApplication*>(QCoreApplication::instance());
  BusyFlight f(nullptr);
  constexpr long kWindow = 500;  // events: 10⁵ ticks at ×200
  const long late = static_cast<long>(days * 86400 / (kTicksPerEvent * 7.18));
  long events = 0;
  struct Span {
    double cpu0 = 0;
    double ms = 0;  ///< CPU per event
    std::map<std::string, PaintTimingApplication::Paints> paints;
  };
  Span first;
  Span after;
  const auto begin = [&](Span& s) {
    s.cpu0 = cpuSeconds();
    timing.paints.clear();
  };
  const auto end = [&](Span& s) {
    s.ms = (cpuSeconds() - s.cpu0) * 1000 / kWindow;
    s.paints = timing.paints;
  };
  QObject::connect(f.trace->tmrTrace, &QTimer::timeout, [&] {
    ++events;
    if (events == 1) begin(first);
    if (events == kWindow + 1) end(first);
    if (events == late) begin(after);
    if (events == late + kWindow) end(after);
  });
  runUntil([&] { return !f.app.hasTraceWindow() || events >= late + kWindow; });
  std::printf("pace: default flight at x200 with 100 satellites: CPU per timer event %.3f ms over the first %ld events, "
              "%.3f ms after %.0f days (%ld events): %.2fx\n",
              first.ms, kWindow, after.ms, days, late, after.ms / first.ms);
  // Where it went: each window's paints, per event of the span, and the
  // rest (the ticks, the texts, the event loop).
  std::printf("  %-16s %22s %22s\n", "per event (ms)", "first events", "after");
  double restFirst = first.ms;
  double restAfter = after.ms;
  const auto take = [](const Span& s, const std::string& window, double& rest) {
    const auto it = s.paints.find(window);
    const PaintTimingApplication::Paints p = it == s.paints.end() ? PaintTimingApplication::Paints{} : it->second;
    rest -= p.cpu * 1000 / kWindow;
    return p;
  };
  std::set<std::string> windows;
  for (const Span* s : {&first, &after}) {
    for (const auto& entry : s->paints) windows.insert(entry.first);
  }
  for (const std::string& window : windows) {
    const auto a = take(first, window, restFirst);
    const auto b = take(after, window, restAfter);
    std::printf("  %-16s %8.3f (%4ld paints) %8.3f (%4ld paints)\n", window.c_str(), a.cpu * 1000 / kWindow, a.count,
                b.cpu * 1000 / kWindow, b.count);
  }
  std::printf("  %-16s %8.3f              %8.3f\n", "ticks and rest", restFirst, restAfter);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The satellites window remembers its file: here, in a folder of our own.
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("q7paintpace_config_" + std::to_string(::getpid()));
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::unsetenv("Q7SAT_SATELLITE_FILE");
  PaintTimingApplication application(argc, argv);
  q7::installFontSubstitutions();
  const std::string part = argc > 1 ? argv[1] : "";
  if (part.empty() || part == "revolution" || part == "repaint") {
    BusyFlight f(kLunar);
    if (part != "repaint") revolution(f);
    if (part == "repaint") {
      // Stopped by the timer event that completes the revolution, so that
      // every run's pictures show the same moment.
      const double period = f.app.state().period;
      QObject::connect(f.trace->tmrTrace, &QTimer::timeout, [&f, period] {
        if (f.app.state().sim_time >= period) f.trace->tmrTrace->stop();
      });
      runUntil([&] { return !f.app.hasTraceWindow() || !f.trace->tmrTrace->isActive(); });
      runUntil([] { return true; });  // the last paints
    }
    if (part.empty() || part == "repaint") repaints(f, part == "repaint" && argc > 2 ? argv[2] : "");
  }
  if (part.empty() || part == "pace") pace(argc > 2 ? std::atof(argv[2]) : 100);
  std::filesystem::remove_all(config);
  return 0;
}
