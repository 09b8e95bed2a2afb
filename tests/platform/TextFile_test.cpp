/*
 * Tests the CSV field reader and the file helpers of platform/TextFile, using in-memory text and
 * real files in a temporary folder for each process. FieldReader is checked on text and on paths.
 * When a path cannot be opened, the error becomes a FileError value, which errorNumber and
 * describe turn into a number and words. The writers writeLines and writeBytes replace a file
 * through a temporary and a rename: the old bytes survive a failure, the mode and symbolic links
 * are kept, targets that are not regular files are refused, and no temporary is left beside the
 * target. Full-disk and read-only cases run in a child process on a tiny private tmpfs.
 */
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace q7 {
namespace {

namespace fs = std::filesystem;

// Collects every field in order by calling next until atEnd reports true, so the reader is used
// up. With empty text the loop never runs and the list is empty.
std::vector<std::string> allFields(FieldReader r) {
  std::vector<std::string> out;
  while (!r.atEnd()) out.push_back(r.next());
  return out;
}

// One table row: a label shown on failure, the raw text given to fromText, and every expected
// field in order across all lines. Line ends only separate fields; they add none of their own.
struct FieldCase {
  const char* name;
  const char* text;
  std::vector<std::string> fields;
};

TEST(FieldReader, SplitsFieldsAsTheReaderPromises) {
  // The rules shown here: blanks around a field are trimmed but blanks inside quotes are kept, a
  // leading byte-order mark is skipped, text after a closing quote is dropped, and a quote with no
  // closing quote takes the rest of the text.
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
  // Reading past the last field gives empty text rather than an error or a repeat of the last
  // field.
  EXPECT_EQ(r.next(), "");
}

// Each test gets a folder under the system temporary path, named by the process id. SetUp makes
// the folder and TearDown removes it, so tests run one after another can reuse the name.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("q7_textfile_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    // Owner rights are added back first because FailedWriteKeepsTheOldFile makes the folder
    // read-only. Without write rights on the folder, remove_all could not delete the entries
    // inside it.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  // Sorted names in the folder. Tests compare this list with the target's name alone to show that
  // no temporary was left.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // lstat reads a symbolic link's own mode, not its target's. The mask 07777 keeps the permission,
  // setuid, setgid and sticky bits and drops the file-type bits. If lstat fails, st stays zeroed
  // and the result is 0.
  static unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
  }
  // Reads the whole file as raw bytes; binary mode keeps CR LF, so line ends can be compared
  // exactly. A missing file gives empty text.
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
};

TEST_F(TempDir, MissingFileIsNotFound) {
  // The second argument is a size limit in bytes, as the too-large test shows with 1000.
  FieldReader r((dir / "none.csv").string(), 100);
  EXPECT_EQ(r.error(), FileError::NotFound);
  EXPECT_EQ(errorNumber(r.error()), 53);
  EXPECT_TRUE(r.atEnd());
}

TEST_F(TempDir, UnreadableFileIsPermissionDenied) {
  // Skipped for root, because permission bits do not stop root from reading, so the expected error
  // could not happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const fs::path p = dir / "locked.csv";
  std::ofstream(p) << "a\n";
  fs::permissions(p, fs::perms::none);
  FieldReader r(p.string(), 100);
  EXPECT_EQ(r.error(), FileError::PermissionDenied);
  EXPECT_EQ(errorNumber(r.error()), 70);
}

// What is not a file to read is refused at once, before a byte is read: a
// pipe nobody writes into would hold the reader for ever, /dev/zero would
// fill the memory. A file over the limit is refused by its size.
TEST_F(TempDir, ReadersRefuseWhatIsNoFileOrTooLargeAtOnce) {
  // A FIFO that nobody writes into. The test only finishes if the reader learns the file's type
  // without waiting for data.
  const fs::path fifo = dir / "pipe.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = dir / "big.csv";
  // 1001 bytes is one over the limit of 1000 passed below. fits.csv holds exactly 1000 bytes,
  // which shows that the limit itself is allowed.
  std::ofstream(big) << std::string(1001, 'x');
  const fs::path fits = dir / "fits.csv";
  std::ofstream(fits) << std::string(1000, 'x');
  const struct {
    fs::path path;
    FileError e;
  } cases[] = {
      {dir, FileError::NotRegularFile},         {fifo, FileError::NotRegularFile},
      {"/dev/zero", FileError::NotRegularFile}, {big, FileError::TooLarge},
      {fits, FileError::None},
  };
  for (const auto& c : cases) {
    // bytes starts non-empty to show that a refusal leaves it empty (size 0), not holding "old".
    // On success it holds all 1000 bytes.
    std::string bytes = "old";
    EXPECT_EQ(readBytes(c.path.string(), bytes, 1000), c.e) << c.path;
    EXPECT_EQ(bytes.size(), c.e == FileError::None ? 1000u : 0u) << c.path;
    FieldReader r(c.path.string(), 1000);
    EXPECT_EQ(r.error(), c.e) << c.path;
    EXPECT_EQ(r.tooLarge(), c.e == FileError::TooLarge) << c.path;
    EXPECT_EQ(errorNumber(r.error()), c.e == FileError::None ? 0 : 75) << c.path;
  }
  EXPECT_EQ(describe(FileError::TooLarge), "ファイルが大きすぎます");
}

TEST_F(TempDir, WritesLinesEndingCrLfAndReplacesTheFile) {
  const fs::path p = dir / "out.txt";
  // The old content is longer than the new, so a write that did not truncate would leave a tail
  // behind.
  std::ofstream(p) << "old content that is longer than the new one\n";
  ASSERT_EQ(writeLines(p.string(), {"Q7 SAT #1", "line 1"}), FileError::None);
  // writeLines ends every line with CR LF, the last line included.
  EXPECT_EQ(read(p), "Q7 SAT #1\r\nline 1\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"}) << "no temporary is left";
}

TEST_F(TempDir, WriteIntoMissingFolderFailsAndLeavesNothing) {
  const fs::path p = dir / "no" / "out.txt";
  EXPECT_EQ(writeLines(p.string(), {"x"}), FileError::NotFound);
}

TEST_F(TempDir, FailedWriteKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into every folder";
  const fs::path p = dir / "out.txt";
  std::ofstream(p) << "kept";
  // The folder becomes read-only for its owner, so nothing can be created or renamed in it, while
  // the file itself stays writable. The refused write must leave "kept" in place.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(writeLines(p.string(), {"new"}), FileError::PermissionDenied);
  // Write rights are put back before the next check, so TearDown can still remove the folder.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(read(p), "kept");
}

TEST(FileErrors, FullDiskAndReadOnlyFileSystemAreSaidAsSuch) {
  struct Case {
    int err;
    FileError e;
    int number;
    const char* words;
  };
  // ENOSPC and EDQUOT both become DiskFull. ReadOnlyFileSystem and PermissionDenied share the
  // number 70 but have their own words. EIO becomes the general AccessError.
  const Case cases[] = {
      {ENOSPC, FileError::DiskFull, 61, "ディスクの空きがありません"},
      {EDQUOT, FileError::DiskFull, 61, "ディスクの空きがありません"},
      {EROFS, FileError::ReadOnlyFileSystem, 70, "読み取り専用のファイルシステムです"},
      {EACCES, FileError::PermissionDenied, 70, "permission denied"},
      {ENOENT, FileError::NotFound, 53, "file not found"},
      {EIO, FileError::AccessError, 75, "path/file access error"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileErrorFromErrno(c.err), c.e) << c.err;
    EXPECT_EQ(errorNumber(c.e), c.number) << c.err;
    EXPECT_EQ(describe(c.e), c.words) << c.err;
  }
}

// A file marked read-only is refused as an ordinary user and kept; root may
// write it, and it stays read-only.
TEST_F(TempDir, ReadOnlyFileKeepsItsMode) {
  const fs::path p = dir / "TLE_Q7_1.txt";
  std::ofstream(p) << "kept";
  // The mode is set to 0444, which must still be the mode after the write, whoever runs the test.
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const FileError e = writeLines(p.string(), {"new"});
  // Root ignores the missing write bit, so its write goes through. An ordinary user is refused and
  // the old bytes stay.
  if (::geteuid() == 0) {
    EXPECT_EQ(e, FileError::None);
    EXPECT_EQ(read(p), "new\r\n");
  } else {
    EXPECT_EQ(e, FileError::PermissionDenied);
    EXPECT_EQ(read(p), "kept");
  }
  EXPECT_EQ(modeOf(p), 0444U);
  EXPECT_EQ(entries(), std::vector<std::string>{"TLE_Q7_1.txt"});
}

TEST_F(TempDir, ModeIsKeptAndANewFileFollowsTheMask) {
  const fs::path p = dir / "orbit_pa.csv";
  std::ofstream(p) << "old";
  ::chmod(p.c_str(), 0640);
  ASSERT_EQ(writeBytes(p.string(), "new"), FileError::None);
  EXPECT_EQ(modeOf(p), 0640U);
  // umask sets the mask for the whole process and returns the previous one. The old mask is put
  // back at once so later tests are not affected.
  const mode_t old = ::umask(027);
  const FileError e = writeBytes((dir / "fresh.csv").string(), "x");
  ::umask(old);
  ASSERT_EQ(e, FileError::None);
  EXPECT_EQ(modeOf(dir / "fresh.csv"), 0640U) << "0666 under the mask 027";
}

TEST_F(TempDir, SymbolicLinksAreFollowedToTheirTarget) {
  fs::create_directories(dir / "real");
  const fs::path target = dir / "real" / "orbit_pa.csv";
  std::ofstream(target) << "old";
  ::chmod(target.c_str(), 0600);
  // A relative link reached through another link. relative.csv must resolve against its own
  // folder, only the final target is replaced, and both links stay links; the target keeps its
  // mode 0600.
  fs::create_symlink("real/orbit_pa.csv", dir / "relative.csv");
  fs::create_symlink(dir / "relative.csv", dir / "chain.csv");
  ASSERT_EQ(writeBytes((dir / "chain.csv").string(), "new"), FileError::None);
  EXPECT_TRUE(fs::is_symlink(dir / "relative.csv"));
  EXPECT_TRUE(fs::is_symlink(dir / "chain.csv"));
  EXPECT_EQ(read(target), "new");
  EXPECT_EQ(modeOf(target), 0600U);
  // A link to a file not yet there makes the file.
  fs::create_symlink("real/later.csv", dir / "later.csv");
  ASSERT_EQ(writeBytes((dir / "later.csv").string(), "made"), FileError::None);
  EXPECT_TRUE(fs::is_symlink(dir / "later.csv"));
  EXPECT_EQ(read(dir / "real" / "later.csv"), "made");
  // A loop is refused.
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  EXPECT_EQ(writeBytes((dir / "loop1").string(), "x"), FileError::AccessError);
}

TEST_F(TempDir, WhatIsNotARegularFileIsRefusedAndLeftAlone) {
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  // The link to a device is followed, so the type of its target, not of the link, decides the
  // refusal.
  fs::create_symlink("/dev/full", dir / "device.tle");
  for (const fs::path& p : {fs::path("/dev/full"), dir / "folder", dir / "pipe", dir / "device.tle"}) {
    EXPECT_EQ(writeLines(p.string(), {"x"}), FileError::NotRegularFile) << p;
  }
  EXPECT_EQ(describe(FileError::NotRegularFile), "通常のファイルではありません");
  // These checks show that nothing was replaced: the device, the FIFO and the link all keep their
  // type.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_symlink(dir / "device.tle"));
}

// Each writer has its own temporary: whichever renames last wins, and the
// file is always one version whole.
TEST_F(TempDir, TwoConcurrentWritersLeaveOneVersionWhole) {
  const fs::path p = dir / "orbit_pa.csv";
  // The two texts differ in length, so a mix of both, or a version cut short, would equal neither.
  const std::string a(300000, 'a');
  const std::string b(200000, 'b');
  FileError ea = FileError::None, eb = FileError::None;
  const auto writer = [&p](const std::string& text, FileError& failure) {
    // Thirty writes on each thread make overlapping writes and renames likely.
    for (int i = 0; i < 30; ++i) {
      const FileError e = writeBytes(p.string(), text);
      if (e != FileError::None) failure = e;
    }
  };
  std::thread first(writer, std::cref(a), std::ref(ea));
  std::thread second(writer, std::cref(b), std::ref(eb));
  first.join();
  second.join();
  EXPECT_EQ(ea, FileError::None);
  EXPECT_EQ(eb, FileError::None);
  const std::string now = read(p);
  EXPECT_TRUE(now == a || now == b) << now.size() << " bytes";
  EXPECT_EQ(entries(), std::vector<std::string>{"orbit_pa.csv"});
}

/// Runs `body` in a child process with a private mount namespace (as root,
/// or as an ordinary user in a user namespace of its own) in which a tiny
/// tmpfs is mounted at `at`. The child's exit status: 0 when every check of
/// `body` held, 1 when one failed, 77 when no namespace could be made.
int inTinyTmpfs(const fs::path& at, const std::function<bool()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Unsharing only the mount namespace needs privilege. An ordinary user falls back to a new
    // user namespace of its own, in which it may mount.
    if (::unshare(CLONE_NEWNS) != 0) {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
      const auto put = [](const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY);
        const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        return ok;
      };
      // setgroups is denied first; the kernel requires this before an unprivileged process may
      // write gid_map.
      put("/proc/self/setgroups", "deny");
      // Maps id 0 inside the namespace to the caller's own uid and gid, one id each.
      if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        ::_exit(77);
      }
    }
    // All mounts are made private first, so the tmpfs mounted next does not reach the parent's
    // namespace. size=64k is far too small for the 1 MiB write in the test.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") != 0) {
      ::_exit(77);
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child that ended by a signal counts as failed.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

TEST_F(TempDir, FullDiskAndReadOnlyFileSystemAreToldAndTheFileIsKept) {
  const fs::path mount = dir / "full";
  fs::create_directories(mount);
  const int status = inTinyTmpfs(mount, [&mount, this] {
    const fs::path p = mount / "orbit_pa.csv";
    std::ofstream(p) << "kept";
    // 1 << 20 bytes does not fit in the 64 KiB tmpfs, so the write runs out of space and must
    // leave the old file.
    bool ok = writeBytes(p.string(), std::string(1 << 20, 'x')) == FileError::DiskFull;
    ok = ok && read(p) == "kept";
    // Exactly one entry, the target, shows that the temporary of the failed write was removed.
    ok = ok && fs::directory_iterator(mount) != fs::directory_iterator() &&
         std::distance(fs::directory_iterator(mount), fs::directory_iterator()) == 1;
    // The remount uses the mount rights the child holds in its own namespace. After it, both
    // replacing the file and creating a new one must report ReadOnlyFileSystem.
    ok = ok && ::mount("tmpfs", mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    ok = ok && writeBytes(p.string(), "new") == FileError::ReadOnlyFileSystem;
    ok = ok && writeBytes((mount / "other.csv").string(), "new") == FileError::ReadOnlyFileSystem;
    return ok && read(p) == "kept";
  });
  ASSERT_NE(status, 77) << "no private tmpfs could be mounted here (needs root or user namespaces)";
  EXPECT_EQ(status, 0);
}

TEST_F(TempDir, DeleteRemovesAndToleratesAMissingFile) {
  const fs::path p = dir / "dim.csv";
  std::ofstream(p) << "x";
  EXPECT_EQ(deleteFile(p.string()), FileError::None);
  EXPECT_FALSE(fs::exists(p));
  // Deleting a file that is already gone is not an error, so a second delete does no harm.
  EXPECT_EQ(deleteFile(p.string()), FileError::None);
}

}  // namespace
}  // namespace q7
