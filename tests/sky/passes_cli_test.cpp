// q7orbit --passes as a teacher's script reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/CsvText.h"
#include "support/Shell.h"

namespace q7 {
namespace {

TEST(PassesTable, APassUnderWayAtTheStartIsMarkedSo) {
  // An ISS set (2008, from the two-line format's published example); its
  // first pass over Tokyo after the epoch, then the same search started in
  // the middle of that pass: the row then rises at the start and says so.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("q7_passes_" + std::to_string(::getpid()) + ".tle");
  std::ofstream(file) << "ISS (ZARYA)\n"
                      << "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\n"
                      << "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n";
  const auto rows = [&](const std::string& from) {
    const auto [out, status] = test::shell(std::string(Q7_ORBIT_PATH) + " --passes " + file.string() +
                                           " --observer 35.69:139.69:0.04 --days 1 --csv --from " + from + " 2>/dev/null");
    EXPECT_EQ(status, 0) << out;
    return csvRows(out);
  };
  const std::vector<std::vector<std::string>> whole = rows("2008-09-20T12:00:00Z");
  ASSERT_GE(whole.size(), 2U);
  const std::vector<std::string>& head = whole[0];
  ASSERT_EQ(head.size(), 17U);
  EXPECT_EQ(head[15], "up_at_start");
  EXPECT_EQ(head[16], "up_at_end");
  EXPECT_EQ(whole[1][15], "0");
  // The highest point of the first pass: a minute after its rise at least.
  const std::string middle = whole[1][5];
  const std::vector<std::vector<std::string>> during = rows(middle);
  ASSERT_GE(during.size(), 2U);
  EXPECT_EQ(during[1][2], middle) << "rises at the start";
  EXPECT_EQ(during[1][15], "1");
  EXPECT_EQ(during[1][9], whole[1][9]) << "sets as it did";
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace q7
