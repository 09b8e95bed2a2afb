#include "sky/stagesets.h"

#include "platform/FileError.h"
#include "platform/TextFile.h"
#include "sky/elementsets.h"

namespace q7 {

namespace {

/// "A と B は保存しません。" for the files asked for.
std::string notSaved(const StageSetsRequest& r) {
  std::string files = r.tleFile;
  if (!r.ommFile.empty()) files += (files.empty() ? "" : " と ") + r.ommFile;
  return files + " は保存しません。";
}

}  // namespace

SatelliteId stageSatelliteId(int stage, std::string& notice) {
  std::string problem;
  SatelliteId id = satelliteIdFromSettings(stage, problem);
  if (!problem.empty()) notice = problem + "その設定の代わりに既定の値を使います。";
  return id;
}

StageSetsOutcome writeStageSets(const SimState& s, const StageSetsRequest& r) {
  StageSetsOutcome out;
  const auto refuse = [&](const std::string& why) {
    out.refused = true;
    out.notices.push_back(why + notSaved(r));
    return out;
  };
  if (r.orbit == StageOrbit::Open) return refuse("閉じた軌道ではないため、");
  if (r.orbit == StageOrbit::MeetsTheEarth) return refuse("地球に衝突する軌道のため、");
  out.fitted = fitStandardSet(s, r.epoch);
  if (!out.fitted->usable) return refuse(out.fitted->refusal);
  const StandardElements& e = out.fitted->elements;

  bool writeTle = !r.tleFile.empty();
  if (writeTle) {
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

std::optional<MeanElements> writtenStageSet(const std::string& folder, int stage, SkyTime launch, SkyTime now) {
  for (const std::string& name : {ommFileName(stage), standardTleFileName(stage)}) {
    std::string path = folder;
    if (!path.empty()) path += '/';
    path += name;
    ElementSetFile file;
    if (readElementSetFile(path, file) != FileError::None) continue;
    for (const MeanElements& m : file.sets) {
      const SkyTime epoch{m.epochJd, m.epochJdFraction};
      // A second either side: the files carry the epoch to the millisecond or so.
      if (secondsBetween(launch, epoch) >= -1 && secondsBetween(epoch, now) >= -1) return m;
    }
  }
  return std::nullopt;
}

}  // namespace q7
