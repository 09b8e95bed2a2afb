#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sky/sgp4.h"
#include "sky/standard.h"
#include "state/SimState.h"

namespace q7 {

/// How the stage's orbit turned out, as the flight opened its leg.
enum class StageOrbit { Closed, Open, MeetsTheEarth };

/// A stage's standard sets: what is asked and where they go.
struct StageSetsRequest {
  int stage = 1;         ///< 1 for the launch, 2 and more for the further stages
  UtcMoment epoch;       ///< the flight's moment of the stage's start (the launch, or the burn)
  StageOrbit orbit = StageOrbit::Closed;
  /// The name and number chosen (q7orbit's command line); without one, the
  /// settings, else the default.
  std::optional<SatelliteId> id;
  /// The preset the launch was chosen from ("" for none): its name follows
  /// the satellite's.
  std::string preset;
  /// Folder put before each file name when it is written ("" for names that
  /// are paths already); messages name the files as given here.
  std::string folder;
  std::string tleFile;   ///< the two-line set's file, "" for none
  std::string ommFile;   ///< the OMM's file, "" for none
};

/// What writing them came to, with what to tell, in order.
struct StageSetsOutcome {
  bool refused = false;   ///< nothing written: the orbit cannot be given as a standard set
  bool tleWritten = false;
  bool ommWritten = false;
  /// Information for the user: why nothing or only the OMM was written, a
  /// setting that could not be used.
  std::vector<std::string> notices;
  /// A file that could not be written, and why ("" when none).
  std::string failure;
  /// The fitted set, for a closed orbit.
  std::optional<FittedStandardSet> fitted;
};

/// The name and number of a stage's sets when none was chosen: the settings
/// satellite_name and satellite_number, else defaultSatelliteId. A further
/// stage is the same satellite after a burn: every stage of a launch
/// carries the same number, so a tracker replaces the older set with the
/// newer one. A setting that cannot be used is told in `notice` and the
/// default taken instead.
SatelliteId stageSatelliteId(int stage, std::string& notice);

/// The one rule for a stage's standard sets, for the trace window and for
/// q7orbit alike: an open orbit, one that meets the Earth, or one SGP4
/// cannot retrace (fitStandardSet) gets none, with the reason; an epoch a
/// two-line set cannot carry (beyond 1957..2056) gets the OMM only; else
/// both files that were asked for, under the stage's name and number.
StageSetsOutcome writeStageSets(const SimState& s, const StageSetsRequest& request);

/// The standard set the program wrote for a stage into `folder` ("" for
/// the working directory), read back as a tracker reads it: the OMM (it
/// keeps the whole name), else the two-line set. None when neither holds a
/// set whose epoch lies between the launch and now (an older launch's file,
/// or none written for this orbit).
std::optional<MeanElements> writtenStageSet(const std::string& folder, int stage, SkyTime launch, SkyTime now);

}  // namespace q7
