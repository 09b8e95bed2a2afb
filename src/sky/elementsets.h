#pragma once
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

/// An entry that could not be read: its line (from 1) and why.
struct ElementSetFault {
  int line = 0;
  std::string reason;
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
/// <omm> per satellite) or in CSV (a header line naming the fields). The form
/// is told from the text. A bad entry becomes a fault; the others load.
ElementSetFile readElementSets(std::string_view text);

/// The same from a file, at most kMaxElementSetBytes.
FileError readElementSetFile(const std::string& path, ElementSetFile& out);

/// The Julian date (whole days ending in .5, and the rest) of a two-line
/// set's epoch: two-digit year (57..99 → 19xx, else 20xx) and day of the
/// year from 1.0.
void tleEpochJd(int twoDigitYear, double dayOfYear, double& jd, double& fraction);

}  // namespace q7
