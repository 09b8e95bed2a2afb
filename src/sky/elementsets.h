#pragma once
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "sky/sgp4.h"
#include "platform/FileError.h"

namespace q7 {

/// Largest element-set file read (bytes): a whole public catalogue in OMM
/// XML stays below it.
inline constexpr size_t kMaxElementSetBytes = 64u << 20;
/// Most satellites taken from one file; the rest are listed as a fault.
inline constexpr size_t kMaxElementSets = 100000;

/// An entry that could not be read: its line (from 1) and why. A note is an
/// entry read all the same that may hold a typing error (a wrong check
/// digit): the list shows it, and it stops nothing.
struct ElementSetFault {
  int line = 0;
  std::string reason;
  bool note = false;
};

/// What a file of element sets holds.
struct ElementSetFile {
  std::vector<MeanElements> sets;
  std::vector<int> lines;  ///< line (from 1) where each set begins
  std::vector<ElementSetFault> faults;
};

/// Reads element sets as catalogues serve them: two-line sets with or
/// without name lines ("0 " before a name is dropped, lines from "#" are
/// comments, anything after column 69 is ignored), CCSDS OMM in XML (one
/// <omm> per satellite, its values with or without attributes such as units)
/// or in CSV (a header line naming the fields, in any case, parted by commas
/// or semicolons). The form is told from the text. A bad entry becomes a
/// fault; the others load. A two-line set whose check digit does not match
/// loads with a note, as other trackers read it silently.
/// A read may run beside the window: it says how far it has come and stops
/// early when asked.
struct ElementSetProgress {
  std::atomic<size_t> done{0};    ///< bytes of the text gone through
  std::atomic<size_t> total{0};   ///< bytes of the text (0 while the file is still being read)
  std::atomic<bool> stop{false};  ///< set from outside: the read ends at the next entry
  /// The read ended because it was asked to (what it returned is partial).
  std::atomic<bool> stopped{false};
};
ElementSetFile readElementSets(std::string_view text, ElementSetProgress* progress = nullptr);

/// The same from a file, at most kMaxElementSetBytes.
FileError readElementSetFile(const std::string& path, ElementSetFile& out, ElementSetProgress* progress = nullptr);

/// The Julian date (whole days ending in .5, and the rest) of a two-line
/// set's epoch: two-digit year (57..99 → 19xx, else 20xx) and day of the
/// year from 1.0.
void tleEpochJd(int twoDigitYear, double dayOfYear, double& jd, double& fraction);

}  // namespace q7
