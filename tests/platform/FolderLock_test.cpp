#include "platform/FolderLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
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

}  // namespace
}  // namespace q7
