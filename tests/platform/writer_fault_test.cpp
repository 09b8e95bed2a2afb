// The safe writer under failing system calls: a flush, a close, a rename or a
// write that fails is told as the failure it is, the file being replaced
// keeps its old bytes whole, and no temporary is left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/TextFile.h"

namespace q7 {
namespace {

class WriterFault : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("q7_writer_fault_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static std::string read(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  /// Every name in the folder but `keep`.
  std::vector<std::string> others(const std::string& keep) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      if (e.path().filename() != keep) names.push_back(e.path().filename().string());
    }
    return names;
  }

  std::filesystem::path dir;
};

/// The old file: more than the writer buffers at once (64 KiB), so that a
/// target cut short or mixed with the new bytes would show.
std::string oldBytes() {
  std::string s;
  for (int i = 0; s.size() < 100000; ++i) s += "old line " + std::to_string(i) + "\r\n";
  return s;
}

std::string newBytes() {
  std::string s;
  for (int i = 0; s.size() < 150000; ++i) s += "NEW " + std::to_string(i) + "\r\n";
  return s;
}

/// One call of the writer's four that fails with `err` (`call` names it).
WriterCalls failing(const std::string& call, int err) {
  WriterCalls c;
  const auto no = [err] {
    errno = err;
    return -1;
  };
  if (call == "write") c.write = [no](int, const void*, size_t) { return static_cast<long>(no()); };
  if (call == "fsync") c.fsync = [no](int) { return no(); };
  if (call == "close") {
    // The file is closed all the same (close(2) frees the descriptor even
    // when it reports a deferred write error).
    c.close = [no](int fd) {
      ::close(fd);
      return no();
    };
  }
  if (call == "rename") c.rename = [no](const char*, const char*) { return no(); };
  return c;
}

struct FaultCase {
  const char* call;
  int err;
  FileError expected;
};

const FaultCase kFaults[] = {
    {"fsync", EIO, FileError::AccessError},    // the disk reports a lost write when flushed
    {"fsync", ENOSPC, FileError::DiskFull},    // space is found missing only when flushed (NFS, thin volumes)
    {"fsync", EDQUOT, FileError::DiskFull},
    {"close", EIO, FileError::AccessError},    // NFS tells a failed write at close
    {"write", ENOSPC, FileError::DiskFull},
    {"write", EIO, FileError::AccessError},
    {"rename", EACCES, FileError::PermissionDenied},
    {"rename", EXDEV, FileError::AccessError},
};

TEST_F(WriterFault, AFailedCallIsToldTheOldFileStaysWholeAndNoTemporaryIsLeft) {
  const std::filesystem::path target = dir / "results.csv";
  for (const FaultCase& c : kFaults) {
    const std::string what = std::string(c.call) + " errno " + std::to_string(c.err);
    { std::ofstream(target, std::ios::binary) << oldBytes(); }
    FileWriter w(target.string(), failing(c.call, c.err));
    ASSERT_EQ(w.error(), FileError::None) << what;
    w.write(newBytes());
    EXPECT_EQ(w.commit(), c.expected) << what;
    EXPECT_EQ(w.error(), c.expected) << what;
    // Looked at while the writer still exists: commit itself cleans up.
    EXPECT_TRUE(read(target) == oldBytes()) << what << ": the target was changed";
    EXPECT_EQ(others("results.csv"), std::vector<std::string>{}) << what << ": a temporary is left";
  }
}

TEST_F(WriterFault, TheDataIsFlushedBeforeTheNameIsGiven) {
  // Every call passed to the system, in the order made.
  std::vector<std::string> calls;
  int written = -1;
  int flushed = -2;
  WriterCalls c;
  c.write = [&](int fd, const void* data, size_t size) {
    calls.emplace_back("write");
    written = fd;
    return static_cast<long>(::write(fd, data, size));
  };
  c.fsync = [&](int fd) {
    calls.emplace_back("fsync");
    flushed = fd;
    return ::fsync(fd);
  };
  c.close = [&](int fd) {
    calls.emplace_back("close");
    return ::close(fd);
  };
  c.rename = [&](const char* from, const char* to) {
    calls.emplace_back("rename");
    return ::rename(from, to);
  };
  const std::filesystem::path target = dir / "a.txt";
  { std::ofstream(target, std::ios::binary) << oldBytes(); }
  FileWriter w(target.string(), c);
  w.write(newBytes());
  ASSERT_EQ(w.commit(), FileError::None);
  EXPECT_EQ(read(target), newBytes());
  EXPECT_EQ(others("a.txt"), std::vector<std::string>{});
  // However many writes, all of them come before the flush, and the name
  // comes last.
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"write", "fsync", "close", "rename"}));
  EXPECT_EQ(flushed, written) << "the file written is the file flushed";
}

TEST_F(WriterFault, ShortAndInterruptedWritesStillWriteEverything) {
  // A write may take fewer bytes than asked, or be interrupted by a signal
  // before taking any: the writer goes on from where it stopped.
  int calls = 0;
  WriterCalls c;
  c.write = [&calls](int fd, const void* data, size_t size) -> long {
    if (++calls % 3 == 0) {
      errno = EINTR;
      return -1;
    }
    return ::write(fd, data, std::min<size_t>(size, 4093));
  };
  const std::filesystem::path target = dir / "b.txt";
  FileWriter w(target.string(), c);
  w.write(newBytes());
  ASSERT_EQ(w.commit(), FileError::None);
  EXPECT_TRUE(read(target) == newBytes()) << "the file is not what was written";
  EXPECT_GT(calls, 40);
}

TEST_F(WriterFault, ANewFileWhoseFlushFailsLeavesNeitherItsNameNorATemporary) {
  // Results are written under a new name; a failure gives the name back (a
  // later save may take it) and says why.
  struct Case {
    const char* call;
    int err;
    FileError expected;
  };
  const Case cases[] = {{"fsync", EIO, FileError::AccessError},
                        {"fsync", ENOSPC, FileError::DiskFull},
                        {"write", ENOSPC, FileError::DiskFull},
                        {"close", EIO, FileError::AccessError},
                        {"rename", EIO, FileError::AccessError}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.call) + " errno " + std::to_string(c.err);
    bool exists = true;
    int err = 0;
    const std::string path = (dir / "lesson_1.csv").string();
    EXPECT_EQ(writeNewFile(path, newBytes(), exists, err, failing(c.call, c.err)), c.expected) << what;
    EXPECT_FALSE(exists) << what;
    EXPECT_EQ(err, c.err) << what;
    EXPECT_EQ(others(""), std::vector<std::string>{}) << what << ": the folder is not empty";
  }
  // And with the system's own calls, the same file is written whole.
  bool exists = true;
  int err = -1;
  const std::string path = (dir / "lesson_1.csv").string();
  ASSERT_EQ(writeNewFile(path, newBytes(), exists, err), FileError::None);
  EXPECT_TRUE(read(path) == newBytes());
  EXPECT_EQ(others("lesson_1.csv"), std::vector<std::string>{});
}

}  // namespace
}  // namespace q7
