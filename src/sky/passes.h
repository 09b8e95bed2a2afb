#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "globe/sunlight.h"
#include "sky/sgp4.h"

namespace q7 {

/// Where a class watches from: geodetic latitude and longitude (deg, north
/// and east positive) and height above the WGS-84 ellipsoid (km).
struct Observer {
  double lat = 0;
  double lon = 0;
  double height = 0;
};

/// "" when the observer can be used, else why not (in the program's words).
std::string observerError(const Observer& o);

/// The observer in the Earth-fixed frame (km), on the WGS-84 ellipsoid.
std::array<double, 3> observerPosition(const Observer& o);

/// A TEME position (km) at a moment turned into the Earth-fixed frame by the
/// 1982 sidereal angle, as SGP4's own frame is defined (UT1 taken as UTC,
/// at most 0.9 s; no polar motion).
std::array<double, 3> temeToEarthFixed(const std::array<double, 3>& teme, SkyTime t);

/// Azimuth (deg from north through east, 0..360), elevation above the
/// observer's horizon (deg, no refraction) and range (km) of a point given
/// in the Earth-fixed frame.
struct LookAngles {
  double azimuth = 0;
  double elevation = 0;
  double range = 0;
};
LookAngles lookAngles(const Observer& o, const std::array<double, 3>& earthFixed);

/// The Sun over the world map at a moment: the point with the Sun overhead
/// and the day/night boundary, where the Sun's centre stands on the horizon
/// of a spherical Earth (geocentric latitudes: the map's own).
struct DayNight {
  double sunLat = 0;  ///< deg, the sub-solar point
  double sunLon = 0;  ///< deg, −180..180
  /// The boundary as (latitude, longitude) in deg, longitudes rising from
  /// −180 to 180: every whole degree and the two meridians 90° from the Sun,
  /// where it crosses the equator.
  std::vector<std::array<double, 2>> boundary;
  /// The night side holds the south pole (the Sun north of the equator).
  bool southDark = true;
};
DayNight dayNight(SkyTime t);

/// The Sun's elevation seen by the observer (deg).
double sunElevation(const Observer& o, SkyTime t);

/// A satellite as the pass search sees it: its Earth-fixed position (km) at
/// a moment, false where it cannot be flown there. `rMin`/`rMax` bound its
/// distance from the Earth's centre over the search (km) and `rate` its
/// angular speed about the centre (rad/s); with them the search skips the
/// hours it is far below the horizon. Zero for no bounds.
struct PassTarget {
  std::function<bool(SkyTime, std::array<double, 3>&)> position;
  double rMin = 0;
  double rMax = 0;
  double rate = 0;
};

/// The target of one element set flown by SGP4, with its bounds.
PassTarget passTargetOf(const MeanElements& set);

struct PassPoint {
  SkyTime t;
  double azimuth = 0;    ///< deg
  double elevation = 0;  ///< deg
};

/// One pass above the minimum elevation: rise, highest point and set.
struct Pass {
  PassPoint rise, highest, set;
  /// The rise or set lies outside the searched span and is the span's edge.
  bool riseAtStart = false;
  bool setAtEnd = false;
  /// Some of it is visible: the satellite in sunlight while the observer's
  /// Sun is below kTwilight; then [visibleFrom, visibleTo] is that part.
  bool visible = false;
  SkyTime visibleFrom, visibleTo;
  /// The satellite is sunlit at the highest point.
  bool sunlitAtHighest = false;
};

/// What the search found over the span.
enum class PassOutcome {
  kPasses,     ///< the passes below (possibly none: see kNeverUp)
  kNeverUp,    ///< never above the minimum elevation
  kAlwaysUp,   ///< above it the whole span (a geostationary satellite in view)
  kCannotFly,  ///< the position could not be had during the span
};

struct PassList {
  PassOutcome outcome = PassOutcome::kPasses;
  std::vector<Pass> passes;
};

/// The observer's Sun must be below this for a pass to be seen (deg): civil
/// twilight's end.
constexpr double kTwilight = -6;

/// Every pass of the target over the observer from `from` for `days`, at
/// or above `minElevation` (deg). Times to a few hundredths of a second,
/// elevations and azimuths to well under a hundredth of a degree.
PassList findPasses(const PassTarget& target, const Observer& o, SkyTime from, double days,
                    double minElevation);

/// The passes of every set, the sets shared among `threads` threads (0:
/// one per core). `done`, when given, counts the sets finished, for a
/// progress bar; `cancel`, when set, stops the work early (the lists not
/// reached stay empty).
std::vector<PassList> findPassesOfAll(const std::vector<MeanElements>& sets, const Observer& o, SkyTime from,
                                      double days, double minElevation, unsigned threads = 0,
                                      std::atomic<size_t>* done = nullptr,
                                      const std::atomic<bool>* cancel = nullptr);

/// Places a class may watch from: the launch sites and some cities of Japan.
struct NamedPlace {
  const char* name;
  Observer at;
};
const std::vector<NamedPlace>& observerPlaces();

/// A point of the sky chart: the horizon a circle of `radius` about (cx, cy),
/// the zenith its centre, north up and east to the left (the sky as seen
/// lying on one's back, head to the north).
struct ChartPoint {
  double x = 0, y = 0;
  bool visible = false;  ///< seen with the eye at that moment
};
ChartPoint chartPoint(double azimuth, double elevation, double cx, double cy, double radius);

/// The path of a pass on the sky chart from rise to set, a point every
/// `step` seconds and one at the set, each marked seen or not.
std::vector<ChartPoint> chartPath(const PassTarget& target, const Observer& o, const Pass& pass, double cx,
                                  double cy, double radius, double step = 10);

/// The 16-point compass word of an azimuth: 北, 北北東, 北東, … 北北西.
std::string compassWord(double azimuth);

/// "2027-01-05T10:42:17Z" (UTC, rounded to the second).
std::string isoUtcText(SkyTime t);
/// "2027-01-05 19:42:17" in Japan Standard Time (UTC+9).
std::string jstText(SkyTime t);


}  // namespace q7
