#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "sky/elementsets.h"
#include "sky/sgp4.h"
#include "sky/standard.h"
#include "state/SimState.h"

namespace q7 {

/// Geodetic latitude and height (WGS-84 ellipsoid) of a point given in an
/// Earth-fixed frame, z to the north pole (km): latitude and longitude in
/// deg (longitude −180..180), height in km.
void geodeticOf(const std::array<double, 3>& r, double& lat, double& lon, double& height);

/// How a satellite is drawn on the trace window's surfaces, in their pixels.
struct SkyPixel {
  double x = 0, y = 0;
};
struct SkyMarks {
  size_t satellite = 0;  ///< index in the sky
  bool marker = false;   ///< the satellite itself is in sight
  bool sunlit = true;    ///< out of the Earth's shadow: drawn full, else faint
  SkyPixel at;           ///< where its marker and name go
  std::vector<std::vector<SkyPixel>> lines;  ///< its track or orbit, in pieces
};
struct SkyDrawing {
  std::vector<SkyMarks> map;     ///< world map: marker and one revolution of ground track
  std::vector<SkyMarks> view3d;  ///< 3D view: marker and one revolution of orbit
};

/// Real satellites from a file of element sets, flown by SGP4 to any moment
/// the caller names. Each satellite keeps what its set says (period, perigee
/// and apogee heights, inclination) and, once placed, where it is; a hidden
/// satellite costs nothing when the others are placed.
class Sky {
 public:
  /// A set older than this at the moment shown is marked old (days).
  static constexpr double kOldDays = 14;
  /// Past this a set's passes are not worth going out for: a low orbit's
  /// times are tens of minutes off (days).
  static constexpr double kUntrustedDays = 30;
  /// Points of one revolution of track and orbit.
  static constexpr int kTrackPoints = 120;
  /// Equatorial radius the heights are measured from (WGS-84, km).
  static constexpr double kEarthRadius = 6378.137;

  struct Satellite {
    MeanElements set;
    int line = 0;                ///< where its set began in the file (from 1)
    double periodMinutes = 0;    ///< from the mean motion
    double perigeeHeight = 0;    ///< km above kEarthRadius
    double apogeeHeight = 0;     ///< km above kEarthRadius
    bool shown = true;
    /// 0, or the SGP4 error that stopped it (at the epoch or at the moment placed).
    int error = 0;
    /// Placed at the last moment asked, with the values below.
    bool placed = false;
    double ageDays = 0;          ///< moment − epoch
    double lat = 0, lon = 0;     ///< geodetic, deg
    double height = 0;           ///< km above the ellipsoid
    std::array<double, 3> teme{};  ///< position, km, TEME of the moment
    bool sunlit = true;          ///< out of the Earth's shadow at the moment
  };

  /// Replaces the satellites by the sets of a file read; its faults are kept
  /// for the list.
  void load(const ElementSetFile& file);
  void clear();

  const std::vector<Satellite>& satellites() const { return sats_; }
  const std::vector<ElementSetFault>& faults() const { return faults_; }
  size_t size() const { return sats_.size(); }
  bool empty() const { return sats_.empty(); }

  void setShown(size_t index, bool shown);

  /// Flies every shown satellite to the moment: its position, its age, and
  /// the revolution ahead of it (kept from call to call and only recomputed
  /// once it has been flown through, or when time goes backwards).
  void placeAt(SkyTime t);
  /// The moment of the last placeAt.
  SkyTime moment() const { return moment_; }

  /// Older than kOldDays at the last moment placed (an epoch still ahead is
  /// not old).
  bool isOld(size_t index) const;

  /// One point of a satellite's revolution ahead: TEME position (km) and
  /// where it is over the Earth (geodetic, deg).
  struct TrackPoint {
    std::array<double, 3> teme;
    double lat, lon;
  };
  /// The revolution ahead of a placed satellite, from the moment placed:
  /// its first point is the satellite itself. Empty when not placed.
  std::vector<TrackPoint> revolutionAhead(size_t index) const;

  /// The shown, placed satellites on the world map and in the 3D view of
  /// the flight in `s`. The 3D view's frame is the Earth as it stood at the
  /// flight's start, whose sidereal angle was `startGmstDeg`; a piece of
  /// orbit behind the Earth's disc is left out. The pixels of a track are
  /// kept until it is renewed or the views change.
  SkyDrawing drawing(const SimState& s, double startGmstDeg);

 private:
  struct Track {
    double start = 0;  ///< minutes since the set's epoch of the first point
    double step = 0;   ///< minutes between points
    std::vector<TrackPoint> points;  ///< two revolutions from `start`
    size_t pixelled = 0;             ///< leading points whose pixels below are worked out
    std::vector<SkyPixel> map, view;
    std::vector<char> behind;
  };
  bool fly(size_t index, double minutes, TrackPoint& p);
  void refreshTrack(size_t index, double minutes);
  /// Moves a whole track on by the revolution flown through, when `minutes`
  /// lies in its second: the second revolution is kept and only the next is
  /// flown. False when the track cannot move on so (then it is refreshed).
  bool trackOn(size_t index, double minutes);
  /// Indices of the track points of the revolution ahead: [first, end).
  void aheadRange(size_t index, size_t& first, size_t& end) const;
  /// What the views' pixels depend on.
  std::array<double, 9> viewKey_{};

  std::vector<Satellite> sats_;
  std::vector<Sgp4> models_;
  std::vector<Track> tracks_;
  std::vector<ElementSetFault> faults_;
  SkyTime moment_;
};

/// Why SGP4 stops, in the list's words.
std::string sgp4ErrorText(int error);

/// A satellite's row in the satellites window, as texts.
struct SkyRowTexts {
  std::string name, number, epoch, age, period, perigee, apogee, inclination;
  std::string lat, lon, height;  ///< "" until placed
  std::string state;             ///< "" when nothing is to be said
  bool old = false;              ///< older than Sky::kOldDays
  bool broken = false;           ///< SGP4 cannot fly it: not drawn
};
SkyRowTexts skyRowTexts(const Sky& sky, size_t index);

/// "2026-12-14 03:12:05" of a moment (UTC, to the second).
std::string skyTimeText(SkyTime t);

/// "12 行目: why" for an entry that could not be read.
std::string skyFaultText(const ElementSetFault& fault);

/// The heading of the list of entries not read: how many, and how many
/// entries were read with a note.
std::string skyFaultsSummary(const std::vector<ElementSetFault>& faults);

/// The same as Sky::drawing.
inline SkyDrawing skyDrawing(const SimState& s, Sky& sky, double startGmstDeg) {
  return sky.drawing(s, startGmstDeg);
}

/// Sidereal angle (deg) of a moment.
double gmstDegrees(SkyTime t);

}  // namespace q7
