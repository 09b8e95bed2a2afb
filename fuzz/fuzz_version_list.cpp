// The version list reader.
#include <cstdint>
#include <string>

#include "shell/verchk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Any bytes are read as a version list under kVersionListName; only crashes or hangs fail.
  q7::FieldReader r = q7::FieldReader::fromText(std::string(reinterpret_cast<const char*>(data), size));
  (void)q7::listedVersion(r, q7::kVersionListName);
  return 0;
}
