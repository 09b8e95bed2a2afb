#pragma once
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileError.h"
#include "state/SimState.h"

namespace q7 {

/// One tick of a flight as the instruments see it. Plane frame: the leg's
/// orbit plane, x towards the leg's start point (km, km/s).
struct FlightSample {
  double time = 0;  ///< s since the launch
  int stage = 1;    ///< 1 for the first stage, 2 and more for further stages
  double x = 0, y = 0, vx = 0, vy = 0;
  double lat = 0, lon = 0;  ///< sub-satellite point on the turning Earth, deg
  double radius = 0;        ///< km
  double altitude = 0;      ///< km above the surface
  double speed = 0;         ///< km/s
  double flightPathAngle = 0;  ///< deg, without sign
  double flightAzimuth = 0;    ///< deg
  double kinetic = 0;    ///< v²/2, km²/s²
  double potential = 0;  ///< −μ/r, km²/s²
  double total = 0;      ///< kinetic + potential, km²/s²
  double momentum = 0;   ///< h = |r × v|, km²/s
  double energyReference = 0;    ///< −μ(1 − e²)/(2L) of the leg's conic (−μ/(2A) for an ellipse)
  double momentumReference = 0;  ///< √(μ·L) of the leg
  double tickSeconds = 0;        ///< simulated time of one tick, s (0: unknown)
  /// While the leg feels the Earth's flattening: the ascending node
  /// in the non-rotating frame (deg east of the launch's meridian at the
  /// launch, 0..360) and the argument of perigee (deg, 0..360); NaN otherwise
  /// (the graph keeps them turning on past 0 and 360).
  double node = std::numeric_limits<double>::quiet_NaN();
  double perigee = std::numeric_limits<double>::quiet_NaN();
};

/// The sample of the state after a tick; `lat` and `lon` are the tick's
/// sub-satellite point.
FlightSample sampleOf(const SimState& s, double lat, double lon, int stage);

/// Relative drift of the integrated energy and angular momentum from their
/// references, in parts per million (NaN where there is no reference).
double energyDriftPpm(const FlightSample& f);
double momentumDriftPpm(const FlightSample& f);

/// A series over time kept in bounded memory: at most `capacity` buckets; when
/// full, neighbouring buckets merge (the resolution halves) keeping each
/// bucket's minimum and maximum, so peaks stay visible.
class BoundedSeries {
 public:
  struct Bucket {
    double t0 = 0, t1 = 0;  ///< time span, s
    double min = 0, max = 0, last = 0;
  };
  explicit BoundedSeries(size_t capacity = 2048);
  void add(double t, double value);
  void clear();
  const std::vector<Bucket>& buckets() const { return buckets_; }
  /// Samples a bucket stands for now (1, 2, 4, ...).
  size_t span() const { return span_; }

 private:
  size_t capacity_;
  size_t span_ = 1;
  size_t pending_ = 0;  ///< samples in the last bucket
  std::vector<Bucket> buckets_;
};

/// The whole flight for the graph window: one series per plotted value,
/// and the times of the stage burns.
struct FlightHistory {
  enum Series { Altitude, Speed, Kinetic, Potential, Total, EnergyReference, Momentum, MomentumReference,
                EnergyDrift, MomentumDrift, Node, Perigee, SeriesCount };
  std::array<BoundedSeries, SeriesCount> series;
  std::vector<double> burns;  ///< times of the further stages, s (at most kMaxBurns)
  static constexpr size_t kMaxBurns = 1000;
  int stage = 0;
  /// The node and the perigee as last kept (deg): each new angle is kept as
  /// the turn nearest to it, so a plane turning westward goes on below 0°
  /// rather than leaping back to 360°.
  double lastNode = std::numeric_limits<double>::quiet_NaN();
  double lastPerigee = std::numeric_limits<double>::quiet_NaN();
  void add(const FlightSample& f);
  void clear();
  bool empty() const { return series[Altitude].buckets().empty(); }
  /// The flight felt the Earth's flattening: its node and perigee were kept.
  bool feelsFlattening() const { return !series[Node].buckets().empty(); }
};

/// The flight log: one row per tick, in a ring of at most kMaxRows (the
/// oldest rows go first beyond that).
class FlightLog {
 public:
  /// The columns of a row, in the file's order.
  struct Row {
    double time;  ///< whole ticks × the tick's length, s
    int stage;
    double lat, lon, altitude, radius, speed, flightPathAngle, flightAzimuth, kinetic, potential, total, momentum;
  };
  /// 200 000 ticks of 7.18 s: 16.6 days of flight in about 46 MB of CSV.
  static constexpr size_t kMaxRows = 200000;
  void add(const FlightSample& f);
  void clear();
  size_t size() const { return rows_.size(); }
  const std::deque<Row>& rows() const { return rows_; }
  /// The CSV for a spreadsheet, handed to `put` piece by piece as it is
  /// formatted (one row at a time, never the whole text): the UTF-8
  /// byte-order mark, a header row in Japanese with units, one row per
  /// tick, each line ended by CR LF. The time is printed to the tick's
  /// precision (7.18 s ticks: two decimals).
  void writeCsv(const std::function<void(std::string_view)>& put) const;
  /// Writes the CSV to a file (through a FileWriter); the failure.
  FileError save(const std::string& path) const;

 private:
  std::deque<Row> rows_;
  double tickSeconds_ = 0;
  int timeDecimals_ = 0;
};

/// How many specified ticks each timer event runs.
struct TimeWarp {
  static constexpr std::array<int, 6> kFactors = {1, 2, 5, 10, 50, 200};
  int index = 0;
  int factor() const { return kFactors[static_cast<size_t>(index)]; }
  void faster() { if (index + 1 < static_cast<int>(kFactors.size())) ++index; }
  void slower() { if (index > 0) --index; }
  void set(int f);
  /// "×1", "×200"
  std::string label() const;
};

/// Where the flight is published: subscribers hear each opening and closing
/// of a flight, each orbit decided, each tick's sample and each burn point
/// reached. Listeners are kept for the program's life.
class FlightFeed {
 public:
  using SampleListener = std::function<void(const FlightSample&)>;
  using EventListener = std::function<void()>;
  /// An orbit decided: at the first-stage OK (stage 1, also for an open
  /// orbit or a collision) and at a further stage's OK.
  using OrbitListener = std::function<void(const SimState&, int stage, bool collided)>;
  void onOrbit(OrbitListener l) { orbitListeners_.push_back(std::move(l)); }
  void onSample(SampleListener l) { sampleListeners_.push_back(std::move(l)); }
  /// A flight opened: its first leg started.
  void onStart(EventListener l) { startListeners_.push_back(std::move(l)); }
  /// The open flight ended (closed, collided, or the program quits).
  void onClose(EventListener l) { closeListeners_.push_back(std::move(l)); }
  /// The armed burn point was reached; the further stage waits for its entries.
  void onBurn(EventListener l) { burnListeners_.push_back(std::move(l)); }

  void orbitDecided(const SimState& s, int stage, bool collided) const {
    for (const auto& l : orbitListeners_) l(s, stage, collided);
  }
  void publish(const FlightSample& f) const {
    for (const auto& l : sampleListeners_) l(f);
  }
  void started() const { tell(startListeners_); }
  void closed() const { tell(closeListeners_); }
  void burnReached() const { tell(burnListeners_); }

 private:
  static void tell(const std::vector<EventListener>& ls) {
    for (const auto& l : ls) l();
  }
  std::vector<SampleListener> sampleListeners_;
  std::vector<EventListener> startListeners_;
  std::vector<EventListener> closeListeners_;
  std::vector<EventListener> burnListeners_;
  std::vector<OrbitListener> orbitListeners_;
};

/// The velocity and gravity arrows of the 2D orbit view, in its pixels: from
/// the satellite's point, along the velocity and towards the Earth's centre,
/// turned with the leg as the track's points are. Their lengths grow with the
/// logarithm of the value, so that they stay readable from the launch pad
/// (9.8 m/s², 59 px) to the Moon's distance (2.7 mm/s², 17 px): each tenfold
/// adds a fixed length, and the scale is said on the view (kScaleText).
struct Arrow {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct OrbitArrows {
  Arrow velocity, gravity;
  static constexpr double kVelocityPixelsPerDecade = 15;  ///< px per tenfold speed
  static constexpr double kVelocityZero = 0.01;            ///< km/s drawn with no length
  static constexpr double kGravityPixelsPerDecade = 12;   ///< px per tenfold acceleration
  static constexpr double kGravityZero = 1e-7;             ///< km/s² (0.1 mm/s²) drawn with no length
  static constexpr double kShortest = 8;                   ///< px: a head still shows its direction
  /// The scale as the view says it.
  static constexpr const char* kScaleText = "矢印の長さは対数目盛：10倍ごとに 速度（緑）+15 px、重力（赤紫）+12 px";
};
/// Length (px) of the velocity arrow for a speed (km/s) and of the gravity
/// arrow for an acceleration (km/s²).
double velocityArrowPixels(double speed);
double gravityArrowPixels(double acceleration);
OrbitArrows orbitArrows(const SimState& s);
/// The two short strokes of an arrow's head (px).
std::array<Arrow, 2> arrowHead(const Arrow& a, double length = 6);

}  // namespace q7
