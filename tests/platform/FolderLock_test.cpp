#include "platform/FolderLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace q7 {
namespace {

/// What `lock` answers when it asks for `folder`, asked on a thread of its
/// own and waited for a bounded time: an acquire that waits for the other
/// copy instead of answering makes the test fail by itself (no answer)
/// rather than hang the whole test program.
std::optional<FolderLock::Result> acquireWithin(const std::shared_ptr<FolderLock>& lock, const std::string& folder) {
  auto answer = std::make_shared<std::promise<FolderLock::Result>>();
  std::future<FolderLock::Result> result = answer->get_future();
  std::thread([lock, folder, answer] { answer->set_value(lock->acquire(folder)); }).detach();
  if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return std::nullopt;
  return result.get();
}

class FolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("q7_lock_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(FolderLockTest, OneCopyPerFolderUntilItEnds) {
  FolderLock first;
  ASSERT_EQ(first.acquire(folder.string()), FolderLock::Result::Acquired);
  EXPECT_TRUE(std::filesystem::exists(folder / FolderLock::kFileName));
  {
    const auto second = std::make_shared<FolderLock>();
    EXPECT_EQ(acquireWithin(second, folder.string()), FolderLock::Result::Busy) << "no answer: it waits";
    EXPECT_FALSE(second->held());
  }
  // Another folder is free.
  const std::filesystem::path other = folder / "other";
  std::filesystem::create_directories(other);
  FolderLock elsewhere;
  EXPECT_EQ(elsewhere.acquire(other.string()), FolderLock::Result::Acquired);
  // Released, the folder is free again (the file stays, its lock is gone).
  first.release();
  FolderLock third;
  EXPECT_EQ(third.acquire(folder.string()), FolderLock::Result::Acquired);
}

TEST_F(FolderLockTest, ACrashedCopyLeavesTheFolderFree) {
  int ready[2];
  int never[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(never), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLock lock;
    const char ok = lock.acquire(folder.string()) == FolderLock::Result::Acquired ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    char wait = 0;
    (void)!::read(never[0], &wait, 1);  // never answered: killed while holding the lock
    ::_exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  const auto mine = std::make_shared<FolderLock>();
  EXPECT_EQ(acquireWithin(mine, folder.string()), FolderLock::Result::Busy) << "held by the running child";
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], never[0], never[1]}) ::close(fd);
  EXPECT_EQ(acquireWithin(mine, folder.string()), FolderLock::Result::Acquired) << "a killed copy holds nothing";
}

TEST_F(FolderLockTest, AFolderThatCannotHoldTheFileIsAFailureNotABusyFolder) {
  FolderLock lock;
  EXPECT_EQ(lock.acquire((folder / "missing").string()), FolderLock::Result::Failed);
}

/// What a copy run by another user gets in `folder` (a forked process with
/// that user's ids when this one is root; else this user, whose lock file
/// has been made read-only for it).
FolderLock::Result anotherUsersCopy(const std::string& folder) {
  int result[2];
  if (::pipe(result) != 0) return FolderLock::Result::Failed;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(1);
    }
    FolderLock lock;
    const char r = static_cast<char>(lock.acquire(folder));
    (void)!::write(result[1], &r, 1);
    ::_exit(0);
  }
  char r = static_cast<char>(FolderLock::Result::Failed);
  if (child > 0 && ::read(result[0], &r, 1) != 1) r = static_cast<char>(FolderLock::Result::Failed);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  ::close(result[0]);
  ::close(result[1]);
  return static_cast<FolderLock::Result>(r);
}

// A shared classroom folder: the first copy's lock file is its user's
// -rw-r--r--, which a second user may read but not write. The lock holds
// all the same, and the second user takes it once the first has gone.
TEST_F(FolderLockTest, TwoUsersInASharedFolder) {
  std::filesystem::permissions(folder, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  const std::filesystem::path file = folder / FolderLock::kFileName;
  FolderLock first;
  ASSERT_EQ(first.acquire(folder.string()), FolderLock::Result::Acquired);
  // Made as the user's mask allows (0666 less it): 0644 under the usual mask.
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  ::chmod(file.c_str(), ::geteuid() == 0 ? 0644 : 0444);
  EXPECT_EQ(anotherUsersCopy(folder.string()), FolderLock::Result::Busy);
  first.release();
  EXPECT_EQ(anotherUsersCopy(folder.string()), FolderLock::Result::Acquired);
}

// A lock file that is no file: a folder locks as well; a link (never
// followed) or a pipe cannot be locked, which a writable folder reports.
TEST_F(FolderLockTest, ALockNameThatIsNoFile) {
  const std::filesystem::path file = folder / FolderLock::kFileName;
  std::filesystem::create_directory(file);
  FolderLock first;
  EXPECT_EQ(first.acquire(folder.string()), FolderLock::Result::Acquired) << "a folder";
  FolderLock second;
  EXPECT_EQ(second.acquire(folder.string()), FolderLock::Result::Busy) << "a folder";
  first.release();
  std::filesystem::remove(file);

  std::ofstream(folder / "elsewhere") << "x";
  std::filesystem::create_symlink(folder / "elsewhere", file);
  EXPECT_EQ(first.acquire(folder.string()), FolderLock::Result::Unguarded) << "a link";
  std::filesystem::remove(file);

  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(first.acquire(folder.string()), FolderLock::Result::Unguarded) << "a pipe";
}

}  // namespace
}  // namespace q7
