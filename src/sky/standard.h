#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/FileError.h"
#include "state/SimState.h"
#include "state/helpers.h"
#include "state/time.h"

namespace q7 {

/// Why a two-line set cannot carry this epoch ("" when it can): its year has
/// two digits, read as 1957..2056.
std::string tleEpochRefusal(const UtcMoment& epoch, const std::string& file);

/// The elements of a closed orbit as the standard element sets carry them:
/// the orbit of the stage's start, given as SGP4 mean elements in the TEME
/// frame at the epoch.
struct StandardElements {
  UtcMoment epoch;
  double epochYearDay = 0;  ///< day of the year, 1.0 at 1 January 00:00 UTC
  double gmst = 0;          ///< Greenwich mean sidereal angle (1982) at the epoch, deg
  double inclination = 0;   ///< deg
  double raan = 0;          ///< right ascension of the ascending node, deg, 0..360
  double eccentricity = 0;
  double argPerigee = 0;    ///< deg, 0..360
  double meanAnomaly = 0;   ///< deg, 0..360
  double meanMotion = 0;    ///< revolutions per day
  /// km: how far SGP4 flying these elements strays from the program's own
  /// flight over the first revolution, at most; < 0 when not fitted. The
  /// OMM states it in a comment.
  double missKm = -1;
};

/// Position (km) and velocity (km/s) in an Earth-centred non-rotating frame
/// (z to the north pole).
struct StateVector {
  std::array<double, 3> r{};
  std::array<double, 3> v{};
};

/// The start of a stage in the TEME frame of the epoch: the start point on
/// the Earth as it stands at the stage start (site latitude, longitude less
/// the Earth's turn up to the stage), turned by the sidereal angle `gmstDeg`,
/// and the velocity the stage flies (speed, azimuth from east, elevation,
/// the Earth's turn already added).
StateVector startVector(const SimState& s, double gmstDeg);

/// Osculating two-body elements, angles in deg.
struct KeplerElements {
  double semiMajor = 0;  ///< km
  double eccentricity = 0;
  double inclination = 0;
  double raan = 0;        ///< 0..360; 0 when the orbit lies in the equator
  double argPerigee = 0;  ///< 0..360; from the node, or from +x in the equator; 0 for a circle
  double trueAnomaly = 0; ///< 0..360
};

/// Elements of a closed orbit from position and velocity, gm in km³/s².
/// Equatorial orbits (no node) count the angles from +x in the direction of
/// flight, circular ones from the node.
KeplerElements keplerElements(const StateVector& x, double gm);

/// Mean anomaly (deg, 0..360) of a true anomaly (deg) on an ellipse.
double meanAnomalyOf(double eccentricity, double trueAnomalyDeg);

/// From the state of a stage with a closed orbit: the elements of its start
/// point and velocity in the TEME frame (sidereal time and Julian dates from
/// ERFA, UT1 taken as UTC); mean motion from the period.
StandardElements standardElements(const SimState& s, const UtcMoment& epoch);

/// km: the most a fitted set may miss the program's own flight over the
/// first revolution before it is refused. Ordinary low orbits miss by up to
/// about 16 km (SGP4's periodic terms of the Earth's flattening, which the
/// flight around a point-mass Earth has not); a set that misses by tens of
/// km does not stand for the flight.
inline constexpr double kFitLimitKm = 20;

/// A standard set fitted through SGP4 to the program's own flight.
struct FittedStandardSet {
  StandardElements elements;
  bool usable = false;
  std::string refusal;       ///< why the set is not written (Japanese), "" when usable
  double missKm = 0;         ///< largest distance from the flight over the first revolution
  int sgp4Error = 0;         ///< SGP4's code where it stopped, 0 when it did not
  bool stopped = false;      ///< called off before it ended: nothing to write, nothing to tell
};

/// The mean elements that make SGP4 (WGS-72) retrace the stage's flight
/// (two-body motion from the start point and velocity, in the TEME frame of
/// the epoch) over its first revolution: least squares over the
/// revolution (over a week of the flight when it feels the Earth's
/// flattening, unless that week's set misses the first revolution by more
/// than kFitLimitKm), started from the start point's own elements. Refused when
/// the best set misses by more than kFitLimitKm anywhere on the revolution
/// (values as the files round them), or SGP4 stops within it (a perigee at
/// the ground reads as decayed), or the period is longer than two days
/// (beyond what SGP4's lunar and solar terms can carry).
/// A `stop` that turns true ends the work within a tick or a step of the fit
/// (the set then comes back `stopped`).
FittedStandardSet fitStandardSet(const SimState& s, const UtcMoment& epoch,
                                 const std::atomic<bool>* stop = nullptr);

/// Position (km, TEME of the epoch) of a flight in progress, from its state
/// and its leg's start vector (TEME): the point of the leg's plane, with
/// the Earth's flattening turned as far as the flight has turned it.
std::array<double, 3> flownPosition(const SimState& flying, const StateVector& start);

/// Position (km, TEME of the epoch) of the stage's two-body flight
/// `seconds` after its start.
std::array<double, 3> flightPosition(const SimState& s, double gmstDeg, double seconds);

/// Name and catalogue number a standard set gives its satellite.
struct SatelliteId {
  std::string name;  ///< UTF-8, 1..kSatelliteNameChars characters
  long number = 0;   ///< 1..99999
};

/// Characters (not bytes) of a two-line set's name line.
inline constexpr std::size_t kSatelliteNameChars = 24;

/// The name and number a stage gets unless the user chose them: "Q7 SAT #1"
/// and 99991 for stage 1, "Q7 SAT #2" and the same 99991 for a further stage
/// (the same satellite after a burn).
SatelliteId defaultSatelliteId(int stage);

/// Why `name` cannot be a satellite's name ("" when it can), in Japanese:
/// empty, longer than kSatelliteNameChars characters, not UTF-8, with a
/// control character (a line break would split the set; XML carries none),
/// blanks at either end (readers trim them), or starting like an element
/// line ("1 " or "2 ") so a reader would take it for one.
std::string satelliteNameProblem(const std::string& name);

/// Reads a catalogue number, 1..99999, written in decimal digits only;
/// false when the text is not one.
bool parseSatelliteNumber(const std::string& text, long& out);

/// `name` followed by a blank and the preset's name, cut to
/// kSatelliteNameChars characters at a character boundary: the chosen name
/// is kept whole (it tells whose satellite it is) and only the preset's name
/// loses its end. Control characters of the preset's name become blanks,
/// blanks at its ends go; a preset name that is not UTF-8, or no room left,
/// leaves `name` as it is.
std::string nameWithPreset(const std::string& name, const std::string& preset);

/// The name and number from the settings satellite_name and
/// satellite_number (defaultSatelliteId where one is unset). Both stages
/// of a launch carry the chosen number: the further stage's set is a newer
/// set of the same satellite. A setting that cannot be used is left out and
/// the reason, in Japanese, added to `problem`.
SatelliteId satelliteIdFromSettings(int stage, std::string& problem);

/// The name line of a two-line set: ASCII only, as trackers keep the line
/// in a fixed field of 24 bytes (a character cut in two, or a byte that is
/// not ASCII, makes some refuse the whole file). The name's printable ASCII
/// start up to its first other character, without blanks at its end; where
/// nothing is left, "Q7 SAT " and the number. The OMM keeps the whole name.
std::string tleNameLine(const SatelliteId& id);

/// Name line and the two lines of a standard two-line element set, with
/// modulo-10 check digits. Stage 1 is "Q7 SAT #1", catalogue number 99991;
/// a further stage "Q7 SAT #2", also 99991. Designator: the epoch's year, launch
/// 999, piece A.
std::vector<std::string> standardTleLines(const StandardElements& e, int stage);

/// The same with a chosen name and number (the number written with leading
/// zeros to five digits).
std::vector<std::string> standardTleLines(const StandardElements& e, const SatelliteId& id);

/// Modulo-10 check digit of the first 68 columns of an element line: digits
/// count their value, a minus sign 1, everything else 0.
int tleCheckDigit(const std::string& line);

/// The same elements as a CCSDS Orbit Mean-Elements Message in XML.
std::string ommXml(const StandardElements& e, int stage);

/// The same with a chosen name (characters XML gives a meaning escaped) and number.
std::string ommXml(const StandardElements& e, const SatelliteId& id);

/// File names of a stage's standard sets: Q7SAT_1.tle and Q7SAT_1.omm.xml for
/// the first stage, Q7SAT_2.* for further stages.
std::string standardTleFileName(int stage);
std::string ommFileName(int stage);

/// Writes both standard sets of a stage (temporary file, then rename); the
/// two-line set only when tleEpochRefusal allows it. Returns the first
/// failure and, in `failedPath`, the file it concerns.
FileError writeStandardSets(const StandardElements& e, int stage, const std::string& tlePath,
                            const std::string& ommPath, std::string& failedPath);

/// The same with a chosen name and number.
FileError writeStandardSets(const StandardElements& e, const SatelliteId& id, const std::string& tlePath,
                            const std::string& ommPath, std::string& failedPath);

}  // namespace q7
