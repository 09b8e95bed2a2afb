/*
 * Builds the text of the about box from the program title and the version numbers.
 */
#include "shell/About.h"

#include "platform/NumberText.h"
#include "platform/Version.h"

namespace q7 {

std::string aboutText() {
  // Minor and revision run together with no dot, so major 1, minor 2 and revision 5 read "1.25".
  return std::string(kProgramTitle) + " " + plainNumber(kVersionMajor) + "." +
         plainNumber(kVersionMinor) + plainNumber(kVersionRevision) + "\r\n" +
         "Copyright (C) 2026 Q7 SAT 開発チーム" + "\r\n" + "      All rights reserved.";
}

}  // namespace q7
