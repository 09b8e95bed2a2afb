#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
  /// Called off before the files were written: nothing written, nothing to tell.
  bool stopped = false;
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
/// A `stop` that turns true before the files are written calls it off.
StageSetsOutcome writeStageSets(const SimState& s, const StageSetsRequest& request,
                                const std::atomic<bool>* stop = nullptr);

/// The standard set the program wrote for a stage into `folder` ("" for
/// the working directory), read back as a tracker reads it: the OMM (it
/// keeps the whole name), else the two-line set. None when neither holds a
/// set whose epoch lies between the stage's start (the launch, or the burn
/// that began the present orbit) and now: an older launch's file, an
/// earlier burn's, or none written for this orbit.
std::optional<MeanElements> writtenStageSet(const std::string& folder, int stage, SkyTime stageStart, SkyTime now);

/// Writes stages' standard sets on a thread of its own, so that the windows
/// and the flight go on while a set is fitted (a week of a flattened flight
/// takes a core a second or two). Sets are written in the order asked, each
/// through writeStageSets. A newer request for the same files replaces an
/// older one still waiting, being fitted or not yet taken: the latest
/// stage wins, and nobody is told about files that are being replaced.
/// Destroyed, it first writes what it was asked to: no file asked for is
/// lost, none is left half written (each goes through a temporary file and
/// a rename).
class StageSetsWriter {
 public:
  /// `ready` runs on the writer's thread whenever an outcome waits to be
  /// taken (the windows hand it over to their own thread); never after the
  /// writer has begun to go.
  explicit StageSetsWriter(std::function<void()> ready = {});
  ~StageSetsWriter();
  StageSetsWriter(const StageSetsWriter&) = delete;
  StageSetsWriter& operator=(const StageSetsWriter&) = delete;

  /// Asks for a stage's sets of the state `s` (copied) and returns at once.
  /// The name and number are taken now, from the settings unless chosen
  /// (an unusable setting is told in the outcome, as writeStageSets tells it).
  void write(const SimState& s, StageSetsRequest request);
  /// The outcomes of the sets written since the last call, oldest first.
  std::vector<StageSetsOutcome> take();
  /// The sets of `stage` for `folder` are waiting or being fitted: their
  /// files are not written yet.
  bool pending(const std::string& folder, int stage) const;
  /// Nothing waits or is being fitted.
  bool idle() const;
  /// Waits until everything asked for is written.
  void finish();

 private:
  struct Job {
    SimState state;
    StageSetsRequest request;
    std::string idNotice;  ///< what the settings' name and number came to
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  };
  struct Done {
    StageSetsRequest request;
    StageSetsOutcome outcome;
  };
  void run();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  /// Held while `ready_` runs, so that it is never called once cleared.
  std::mutex readyMutex_;
  std::function<void()> ready_;
  std::deque<Job> queue_;
  std::optional<StageSetsRequest> running_;
  std::shared_ptr<std::atomic<bool>> runningStop_;
  std::vector<Done> done_;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace q7
