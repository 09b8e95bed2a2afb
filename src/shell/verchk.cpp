/*
 * Compares the running version with the one a downloaded version list gives for this program and
 * tells the user when they differ. verchk opens the list, turns an open failure into a message and
 * status code, reads the list through listedVersion, then deletes the file.
 */
#include "shell/verchk.h"

#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "platform/Version.h"

namespace q7 {

std::string runningVersion() { return plainNumber(kVersionMajor) + "." + plainNumber(kVersionMinor); }

std::string listedVersion(FieldReader& list, const std::string& name) {
  std::string latest;
  while (!list.atEnd()) {
    const std::string rowName = list.next();
    const std::string rowVersion = list.next();
    // Rows are read as name and version pairs. A later matching row replaces an earlier one, and
    // an over-long version leaves the earlier value.
    if (rowName == name && rowVersion.size() <= kVersionTextMaxBytes) latest = rowVersion;
  }
  return latest;
}

std::int16_t verchk(const std::string& name, const std::string& path, Dialogs& dialogs) {
  std::string latest;
  FieldReader r(path, kVersionListMaxBytes);
  switch (r.error()) {
    case FileError::None:
      break;
    case FileError::NotFound:
    case FileError::PermissionDenied:
      dialogs.message("ﾀﾞｳﾝﾛｰﾄﾞｻｲﾄへのｱｸｾｽができません。\r\nﾀﾞｳﾝﾛｰﾄﾞを中止します。", MsgIcon::Information,
                      "information");
      return 8;
    default:
      // An oversized list is removed before the error is shown.
      if (r.tooLarge()) deleteFile(path);
      dialogs.message("ｴﾗｰが発生しました。(ｺｰﾄﾞ " + plainNumber(errorNumber(r.error())) + ")", MsgIcon::Error,
                      "error");
      return 9;
  }
  latest = listedVersion(r, name);
  deleteFile(path);
  // An empty result, meaning no matching row, stays silent.
  if (!latest.empty() && latest != runningVersion()) {
    dialogs.message("新しいﾊﾞｰｼﾞｮﾝ(" + latest + ")があります。", MsgIcon::Information, "information");
  }
  return 0;
}

}  // namespace q7
