/*
 * Tests verchk against a version list written at a temporary path. Each result is checked on the
 * code returned, the single message left in the recording dialogs, and whether the list file still
 * exists. The tests expect 0 when the list was read, 8 when it cannot be opened, and 9 for other
 * failures.
 */
#include "shell/verchk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "support/RecordingDialogs.h"

namespace q7 {
namespace {

namespace fs = std::filesystem;

class Verchk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps concurrent test runs from sharing one list file.
    path = fs::temp_directory_path() / ("q7_dim_" + std::to_string(::getpid()) + ".csv");
  }
  void TearDown() override {
    std::error_code ignored;
    // Owner permissions are restored first so that the list locked by LockedListIsKept can be
    // removed. remove_all also clears the folder made by OtherFailuresAreNumbered, and the
    // error_code keeps a missing path from throwing.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
  }
  // The list is written in binary so its CRLF line ends reach verchk unchanged. Earlier messages
  // are cleared so each case counts only its own.
  std::int16_t run(const std::string& list) {
    std::ofstream(path, std::ios::binary) << list;
    dialogs.messages.clear();
    return verchk(kVersionListName, path.string(), dialogs);
  }
  fs::path path;
  test::RecordingDialogs dialogs;
};

TEST_F(Verchk, AnnouncesAnotherVersion) {
  struct Case {
    std::string list;
    const char* notice;  // "" none
  };
  const Case cases[] = {
      {"人工衛星の軌道(q7-sat),4.8\r\n", ""},
      {"人工衛星の軌道(q7-sat),4.9\r\n", "新しいﾊﾞｰｼﾞｮﾝ(4.9)があります。"},
      {"人工衛星の軌道(q7-sat),4.08\r\n", "新しいﾊﾞｰｼﾞｮﾝ(4.08)があります。"},
      {"人工衛星の軌道(q7-sat),3.0\r\n", "新しいﾊﾞｰｼﾞｮﾝ(3.0)があります。"},  // inequality only
      {"人工衛星の軌道(q7-sat),4.9\r\n人工衛星の軌道(q7-sat),4.8\r\n", ""},  // the last row wins
      {"人工衛星の軌道(q7-sat),4.8\r\n人工衛星の軌道(q7-sat),5.0\r\n", "新しいﾊﾞｰｼﾞｮﾝ(5.0)があります。"},
      {"他の製品,9.9\r\n", ""},
      {"人工衛星の軌道(q7-sat),\r\n", ""},
      {"人工衛星の軌道(Q7-SAT),9.9\r\n", ""},        // letter case matters
      {"人工衛星の軌道（q7-sat）,9.9\r\n", ""},      // full-width brackets do not match
      {"", ""},
      // A version text longer than a version can be is not taken.
      {("人工衛星の軌道(q7-sat)," + std::string(33, '9') + "\r\n"), ""},
      {("人工衛星の軌道(q7-sat),4.9\r\n人工衛星の軌道(q7-sat)," + std::string(40, '5') + "\r\n"),
       "新しいﾊﾞｰｼﾞｮﾝ(4.9)があります。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.list), 0) << c.list;
    // An empty notice means the case expects no message at all.
    if (*c.notice == '\0') {
      EXPECT_TRUE(dialogs.messages.empty()) << c.list;
    } else {
      ASSERT_EQ(dialogs.messages.size(), 1U) << c.list;
      EXPECT_EQ(dialogs.messages[0].text, c.notice);
      EXPECT_EQ(dialogs.messages[0].title, "information");
      EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
    }
    EXPECT_FALSE(fs::exists(path)) << "the list is deleted after reading";
  }
}

TEST_F(Verchk, MissingListMeansTheSiteCannotBeReached) {
  EXPECT_EQ(verchk(kVersionListName, path.string(), dialogs), 8);
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "ﾀﾞｳﾝﾛｰﾄﾞｻｲﾄへのｱｸｾｽができません。\r\nﾀﾞｳﾝﾛｰﾄﾞを中止します。");
  EXPECT_EQ(dialogs.messages[0].title, "information");
}

TEST_F(Verchk, LockedListIsKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  std::ofstream(path) << "x,1\n";
  fs::permissions(path, fs::perms::none);
  EXPECT_EQ(verchk(kVersionListName, path.string(), dialogs), 8);
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(Verchk, AListLargerThanAListCanBeIsRefusedAndDeleted) {
  // Adding kVersionListMaxBytes of spaces after a row that would announce 5.0 pushes the file over
  // the limit. The test expects an error with code 75 and no version notice.
  const std::string big = "人工衛星の軌道(q7-sat),5.0\r\n" + std::string(kVersionListMaxBytes, ' ');
  EXPECT_EQ(run(big), 9);
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "ｴﾗｰが発生しました。(ｺｰﾄﾞ 75)");
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(Verchk, OtherFailuresAreNumbered) {
  fs::create_directories(path);  // a folder where the list should be
  EXPECT_EQ(verchk(kVersionListName, path.string(), dialogs), 9);
  ASSERT_EQ(dialogs.messages.size(), 1U);
  EXPECT_EQ(dialogs.messages[0].text, "ｴﾗｰが発生しました。(ｺｰﾄﾞ 75)");
  EXPECT_EQ(dialogs.messages[0].title, "error");
  fs::remove(path);
}

}  // namespace
}  // namespace q7
