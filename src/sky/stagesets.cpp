/*
 * Fits standard mean elements to a stage's orbit and writes them as a two-line set, an OMM file,
 * or both, and can read a written set back for a stage. `StageSetsWriter` runs the writes on one
 * worker thread started by the first `write`. A newer request for the same files drops the older
 * ones and stops one that is running. Finished outcomes wait in `done_` until `take()`, and the
 * `ready` callback announces each one. `mutex_` guards the queue, the running request and `done_`;
 * `readyMutex_` guards only the callback.
 */
#include "sky/stagesets.h"

#include <algorithm>

#include "platform/FileError.h"
#include "platform/TextFile.h"
#include "sky/elementsets.h"

namespace q7 {

namespace {

/// "A と B は保存しません。" for the files asked for.
std::string notSaved(const StageSetsRequest& r) {
  std::string files = r.tleFile;
  // When only the OMM file is asked for, it stands alone without a joining word.
  if (!r.ommFile.empty()) files += (files.empty() ? "" : " と ") + r.ommFile;
  return files + " は保存しません。";
}

/// Two requests would write the same files.
bool sameFiles(const StageSetsRequest& a, const StageSetsRequest& b) {
  return a.folder == b.folder && a.tleFile == b.tleFile && a.ommFile == b.ommFile;
}

}  // namespace

SatelliteId stageSatelliteId(int stage, std::string& notice) {
  std::string problem;
  SatelliteId id = satelliteIdFromSettings(stage, problem);
  if (!problem.empty()) notice = problem + "その設定の代わりに既定の値を使います。";
  return id;
}

StageSetsOutcome writeStageSets(const SimState& s, const StageSetsRequest& r, const std::atomic<bool>* stop) {
  StageSetsOutcome out;
  // `refuse` marks the outcome refused, adds the reason followed by the files not saved, and
  // returns a copy of the outcome.
  const auto refuse = [&](const std::string& why) {
    out.refused = true;
    out.notices.push_back(why + notSaved(r));
    return out;
  };
  // Open and Earth-meeting orbits are refused before any fitting is done.
  if (r.orbit == StageOrbit::Open) return refuse("閉じた軌道ではないため、");
  if (r.orbit == StageOrbit::MeetsTheEarth) return refuse("地球に衝突する軌道のため、");
  out.fitted = fitStandardSet(s, r.epoch, stop);
  if (out.fitted->stopped || (stop && *stop)) {
    out.stopped = true;
    return out;
  }
  if (!out.fitted->usable) return refuse(out.fitted->refusal);
  const StandardElements& e = out.fitted->elements;

  bool writeTle = !r.tleFile.empty();
  if (writeTle) {
    // An epoch the two-line file cannot carry drops only that file, with a notice; the OMM file is
    // still written.
    const std::string refusal = tleEpochRefusal(e.epoch, r.tleFile);
    if (!refusal.empty()) {
      out.notices.push_back(refusal);
      writeTle = false;
    }
  }
  SatelliteId id;
  if (r.id) {
    id = *r.id;
  } else {
    std::string notice;
    id = stageSatelliteId(r.stage, notice);
    if (!notice.empty()) out.notices.push_back(notice);
  }
  if (!r.preset.empty()) id.name = nameWithPreset(id.name, r.preset);

  const auto path = [&r](const std::string& file) { return r.folder.empty() ? file : r.folder + "/" + file; };
  const auto write = [&](const std::string& file, const std::vector<std::string>& lines) {
    const FileError err = writeLines(path(file), lines);
    // The failure text names the full path. A failed two-line write returns at once, so the OMM
    // file is then not written.
    if (err != FileError::None) out.failure = fileFailureText(path(file) + " に軌道要素を保存できませんでした。", err);
    return err == FileError::None;
  };
  if (writeTle) {
    out.tleWritten = write(r.tleFile, standardTleLines(e, id));
    if (!out.tleWritten) return out;
  }
  // One XML text; writeLines ends it with CR LF, as every file the program writes.
  if (!r.ommFile.empty()) out.ommWritten = write(r.ommFile, {ommXml(e, id)});
  return out;
}

std::optional<MeanElements> writtenStageSet(const std::string& folder, int stage, SkyTime stageStart, SkyTime now) {
  // The OMM file is tried before the two-line file. Unreadable files are skipped, and the first
  // set whose epoch lies within the stage's run is returned.
  for (const std::string& name : {ommFileName(stage), standardTleFileName(stage)}) {
    std::string path = folder;
    if (!path.empty()) path += '/';
    path += name;
    ElementSetFile file;
    if (readElementSetFile(path, file) != FileError::None) continue;
    for (const MeanElements& m : file.sets) {
      const SkyTime epoch{m.epochJd, m.epochJdFraction};
      // A second either side: the files carry the epoch to the millisecond or so.
      if (secondsBetween(stageStart, epoch) >= -1 && secondsBetween(epoch, now) >= -1) return m;
    }
  }
  return std::nullopt;
}

StageSetsWriter::StageSetsWriter(std::function<void()> ready) : ready_(std::move(ready)) {}

// The callback is cleared first, so the worker cannot call into a caller being destroyed. The
// worker returns only with an empty queue, so the join waits for every queued write.
StageSetsWriter::~StageSetsWriter() {
  {
    const std::lock_guard<std::mutex> lock(readyMutex_);
    ready_ = nullptr;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void StageSetsWriter::write(const SimState& s, StageSetsRequest request) {
  Job job{s, std::move(request), {}};
  // The settings are read here, on the caller's thread, as the stage starts.
  if (!job.request.id) job.request.id = stageSatelliteId(job.request.stage, job.idNotice);
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto replaced = [&job](const auto& older) { return sameFiles(older.request, job.request); };
  std::erase_if(queue_, replaced);
  std::erase_if(done_, replaced);
  // Setting the running job's stop flag ends it early, and its outcome is then dropped.
  if (running_ && sameFiles(*running_, job.request)) *runningStop_ = true;
  queue_.push_back(std::move(job));
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  changed_.notify_all();
}

void StageSetsWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The worker wakes on new work or on closing; it exits only once the queue is empty.
    changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
    if (queue_.empty()) return;  // closing, and everything asked for is written
    Job job = std::move(queue_.front());
    queue_.pop_front();
    running_ = job.request;
    runningStop_ = job.stop;
    // The lock is released during the write, so `write`, `take`, `pending` and `idle` do not wait
    // for a fit to finish.
    lock.unlock();
    StageSetsOutcome out = writeStageSets(job.state, job.request, job.stop.get());
    // Told where writeStageSets tells a setting it read itself: last.
    if (!out.refused && !out.stopped && !job.idNotice.empty()) out.notices.push_back(job.idNotice);
    lock.lock();
    running_.reset();
    runningStop_.reset();
    // Replaced while it ran: the newer request's outcome is the one to tell.
    const bool told = !out.stopped && !*job.stop;
    if (told) done_.push_back({std::move(job.request), std::move(out)});
    changed_.notify_all();
    if (told) {
      lock.unlock();
      {
        const std::lock_guard<std::mutex> ready(readyMutex_);
        // The callback runs with `mutex_` released, so it may call `take()`. Holding `readyMutex_`
        // keeps the destructor from clearing it mid-call.
        if (ready_) ready_();
      }
      lock.lock();
    }
  }
}

std::vector<StageSetsOutcome> StageSetsWriter::take() {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<StageSetsOutcome> out;
  // Outcomes are returned in the order the jobs finished, and the list is emptied.
  for (Done& d : done_) out.push_back(std::move(d.outcome));
  done_.clear();
  return out;
}

// Counts only queued or running requests in that folder that name either of the stage's file
// names; finished ones do not count.
bool StageSetsWriter::pending(const std::string& folder, int stage) const {
  const auto forStage = [&](const StageSetsRequest& r) {
    return r.folder == folder && ((!r.tleFile.empty() && r.tleFile == standardTleFileName(stage)) ||
                                  (!r.ommFile.empty() && r.ommFile == ommFileName(stage)));
  };
  const std::lock_guard<std::mutex> lock(mutex_);
  if (running_ && forStage(*running_)) return true;
  return std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return forStage(j.request); });
}

bool StageSetsWriter::idle() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return queue_.empty() && !running_;
}

// Blocks until the queue is empty and nothing is running; the worker thread itself keeps running.
void StageSetsWriter::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !running_; });
}

}  // namespace q7
