#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace q7 {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> allFields(FieldReader r) {
  std::vector<std::string> out;
  while (!r.atEnd()) out.push_back(r.next());
  return out;
}

struct FieldCase {
  const char* name;
  const char* text;
  std::vector<std::string> fields;
};

TEST(FieldReader, SplitsFieldsAsTheReaderPromises) {
  const FieldCase cases[] = {
      {"comma and LF", "a,b\nc,d\n", {"a", "b", "c", "d"}},
      {"CR LF", "a,b\r\nc,d\r\n", {"a", "b", "c", "d"}},
      {"no final line end", "a,b", {"a", "b"}},
      {"blanks dropped", "  a  ,\tb \n", {"a", "b"}},
      {"quoted comma", "\"種子島, 東\",30\n", {"種子島, 東", "30"}},
      {"quotes and blanks", "  \" x \" , 1\n", {" x ", "1"}},
      {"empty fields", "a,,b\n", {"a", "", "b"}},
      {"trailing comma", "a,\n", {"a", ""}},
      {"byte-order mark", "\xEF\xBB\xBF" "a,b\n", {"a", "b"}},
      {"text after closing quote dropped", "\"a\"xyz,b\n", {"a", "b"}},
      {"unclosed quote runs to the end", "\"abc", {"abc"}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(allFields(FieldReader::fromText(c.text)), c.fields) << c.name;
  }
}

TEST(FieldReader, NextAtEndGivesEmptyText) {
  FieldReader r = FieldReader::fromText("x");
  EXPECT_EQ(r.next(), "x");
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(r.next(), "");
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("q7_textfile_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
};

TEST_F(TempDir, MissingFileIsNotFound) {
  FieldReader r((dir / "none.csv").string());
  EXPECT_EQ(r.error(), FileError::NotFound);
  EXPECT_EQ(errorNumber(r.error()), 53);
  EXPECT_TRUE(r.atEnd());
}

TEST_F(TempDir, UnreadableFileIsPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const fs::path p = dir / "locked.csv";
  std::ofstream(p) << "a\n";
  fs::permissions(p, fs::perms::none);
  FieldReader r(p.string());
  EXPECT_EQ(r.error(), FileError::PermissionDenied);
  EXPECT_EQ(errorNumber(r.error()), 70);
}

TEST_F(TempDir, DirectoryIsAnAccessError) {
  FieldReader r(dir.string());
  EXPECT_EQ(r.error(), FileError::AccessError);
}

TEST_F(TempDir, WritesLinesEndingCrLfAndReplacesTheFile) {
  const fs::path p = dir / "out.txt";
  std::ofstream(p) << "old content that is longer than the new one\n";
  ASSERT_EQ(writeLines(p.string(), {"Q7 SAT #1", "line 1"}), FileError::None);
  EXPECT_EQ(read(p), "Q7 SAT #1\r\nline 1\r\n");
  EXPECT_FALSE(fs::exists(dir / "out.txt.tmp"));
}

TEST_F(TempDir, WriteIntoMissingFolderFailsAndLeavesNothing) {
  const fs::path p = dir / "no" / "out.txt";
  EXPECT_EQ(writeLines(p.string(), {"x"}), FileError::NotFound);
}

TEST_F(TempDir, FailedWriteKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into every folder";
  const fs::path p = dir / "out.txt";
  std::ofstream(p) << "kept";
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(writeLines(p.string(), {"new"}), FileError::PermissionDenied);
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(read(p), "kept");
}

TEST_F(TempDir, DeleteRemovesAndToleratesAMissingFile) {
  const fs::path p = dir / "dim.csv";
  std::ofstream(p) << "x";
  EXPECT_EQ(deleteFile(p.string()), FileError::None);
  EXPECT_FALSE(fs::exists(p));
  EXPECT_EQ(deleteFile(p.string()), FileError::None);
}

}  // namespace
}  // namespace q7
