// The comma-separated field reader: every input ends, and each field read
// moves the reader on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  q7::FieldReader r = q7::FieldReader::fromText(std::string(reinterpret_cast<const char*>(data), size));
  size_t fields = 0;
  size_t bytes = 0;
  while (!r.atEnd()) {
    bytes += r.next().size();
    if (++fields > size + 1) std::abort();  // no progress
  }
  if (bytes > size) std::abort();
  if (!r.next().empty()) std::abort();  // past the end: empty text
  return 0;
}
