// The download program against a file:// list and a loopback HTTP server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Two CRLF-ended rows with non-ASCII text; the tests compare the written list byte for byte, so
// line ends and UTF-8 must pass through unchanged.
const std::string kList = "人工衛星の軌道(q7-sat),4.9\r\n他の製品,1.0\r\n";

/// Serves one HTTP response to each connection on 127.0.0.1, on a port of
/// its own, until stopped.
class LoopbackServer {
 public:
  /// Writes the reply to one connection.
  using Reply = std::function<void(int)>;
  // Delegates to the Reply constructor, capturing the response by value, so every connection gets
  // the same bytes.
  explicit LoopbackServer(std::string response)
      : LoopbackServer([response](int c) { sendAll(c, response); }) {}
  explicit LoopbackServer(Reply reply) : reply_(std::move(reply)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back the one it chose.
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // The thread starts only after fd_ and port_ are set, because serve() uses fd_ at once.
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    // stop_ is set before the socket is shut down so that serve() ends its loop, even if accept
    // had just returned a connection; shutting down and closing the socket makes a blocked accept
    // fail, so join can return.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int port() const { return port_; }
  std::string url(const std::string& path = "/dim.csv") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  /// False once the peer has gone.
  static bool sendAll(int c, const std::string& data) {
    // MSG_NOSIGNAL keeps a peer that hung up early (over the cap, timed out) from raising SIGPIPE
    // in the test; a short send also counts as failure, letting reply lambdas stop.
    return ::send(c, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
  }

 private:
  void serve() {
    while (!stop_) {
      // Connections are served one at a time on this single thread.
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[4096];
      (void)::recv(c, buf, sizeof buf, 0);
      reply_(c);
      ::close(c);
    }
  }
  Reply reply_;
  int fd_ = -1;
  int port_ = 0;
  // Atomic because the test thread writes it while the server thread reads it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class Fetch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder, named from the process id and the test name; TearDown removes
    // it.
    dir = fs::temp_directory_path() / ("q7_fetch_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  /// Runs the download program in the folder with the given address.
  int fetch(const std::string& url) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // In the child: chdir makes dim.csv land in the test folder; exit codes 99 and 98 mark a
      // failed chdir or exec.
      if (::chdir(dir.c_str()) != 0) ::_exit(99);
      // An empty address unsets the variable, which NoAddressWritesNothing expects to end with
      // status 0 and no file.
      if (url.empty()) {
        ::unsetenv("Q7SAT_VERSION_LIST_URL");
      } else {
        ::setenv("Q7SAT_VERSION_LIST_URL", url.c_str(), 1);
      }
      ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);  // no settings file of the user
      ::execl(Q7_FETCH_PATH, Q7_FETCH_PATH, "dim.csv", static_cast<char*>(nullptr));
      ::_exit(98);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Returns -1 when the child did not exit normally, such as when it was killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  /// Whether a temporary of the list was left in the folder.
  bool temporaryLeft() const {
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      // rfind(prefix, 0) == 0 is a starts-with test; dim.csv itself does not match, since both
      // prefixes need a dot after it.
      if (name.rfind(".dim.csv.", 0) == 0 || name.rfind("dim.csv.", 0) == 0) return true;
    }
    return false;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    // Reads the whole file as raw bytes; a missing file yields an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
};

TEST_F(Fetch, CopiesAFileList) {
  const fs::path list = dir / "source.csv";
  std::ofstream(list, std::ios::binary) << kList;
  EXPECT_EQ(fetch("file://" + list.string()), 0);
  EXPECT_EQ(read("dim.csv"), kList);
  EXPECT_FALSE(temporaryLeft());
}

TEST_F(Fetch, DownloadsOverHttp) {
  LoopbackServer server("HTTP/1.0 200 OK\r\nContent-Type: text/csv\r\nContent-Length: " +
                        std::to_string(kList.size()) + "\r\n\r\n" + kList);
  EXPECT_EQ(fetch("http://127.0.0.1:" + std::to_string(server.port()) + "/dim.csv"), 0);
  EXPECT_EQ(read("dim.csv"), kList);
}

TEST_F(Fetch, HttpErrorWritesNothing) {
  LoopbackServer server("HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
  EXPECT_NE(fetch("http://127.0.0.1:" + std::to_string(server.port()) + "/dim.csv"), 0);
  EXPECT_FALSE(fs::exists(dir / "dim.csv"));
  EXPECT_FALSE(temporaryLeft());
}

TEST_F(Fetch, NoAddressWritesNothing) {
  EXPECT_EQ(fetch(""), 0);
  EXPECT_FALSE(fs::exists(dir / "dim.csv"));
}

TEST_F(Fetch, AChunkedReplyOverTheCapWritesNothing) {
  // No length announced: the cap must hold while the reply streams in.
  LoopbackServer server([](int c) {
    if (!LoopbackServer::sendAll(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"))
      return;
    const std::string chunk = "4000\r\n" + std::string(0x4000, 'x') + "\r\n";
    // 64 chunks of 0x4000 = 16384 bytes each is 1048576 bytes; the chunk header "4000" is that
    // length in hex.
    for (int i = 0; i < 64; ++i) {  // 1 MiB, far over the cap
      if (!LoopbackServer::sendAll(c, chunk)) return;
    }
    LoopbackServer::sendAll(c, "0\r\n\r\n");
  });
  EXPECT_NE(fetch(server.url()), 0);
  EXPECT_FALSE(fs::exists(dir / "dim.csv"));
  EXPECT_FALSE(temporaryLeft());
}

TEST_F(Fetch, AFileOverTheCapWritesNothing) {
  const fs::path big = dir / "big.csv";
  // 200 × 1024 = 204800 bytes.
  std::ofstream(big, std::ios::binary) << std::string(200 * 1024, 'x');
  EXPECT_NE(fetch("file://" + big.string()), 0);
  EXPECT_FALSE(fs::exists(dir / "dim.csv"));
  EXPECT_FALSE(temporaryLeft());
}

TEST_F(Fetch, AListJustUnderTheCapIsKept) {
  const fs::path list = dir / "source.csv";
  // Padded with newlines to exactly 64 × 1024 = 65536 bytes, which must be copied whole.
  const std::string text = kList + std::string(64 * 1024 - kList.size(), '\n');
  std::ofstream(list, std::ios::binary) << text;
  EXPECT_EQ(fetch("file://" + list.string()), 0);
  EXPECT_EQ(read("dim.csv").size(), text.size());
}

TEST_F(Fetch, ASlowServerTripsTheTimeLimit) {
  // Declared before the server so it outlives the server thread; setting it stops the one-byte
  // dribble, so the destructor's join need not wait out all 30 rounds.
  std::atomic<bool> done{false};
  LoopbackServer server([&done](int c) {
    LoopbackServer::sendAll(c, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
    // One byte a second: the download program gives up after its limit.
    for (int i = 0; i < 30 && !done; ++i) {
      if (!LoopbackServer::sendAll(c, "x")) return;
      // At one byte a second, the 1000 promised bytes would take about 1000 s; the test wants a
      // failure within 15 s.
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(fetch(server.url()), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  done = true;
  EXPECT_LT(seconds, 15.0);
  EXPECT_FALSE(fs::exists(dir / "dim.csv"));
  EXPECT_FALSE(temporaryLeft());
}

TEST_F(Fetch, ARedirectToAFileIsRefused) {
  const fs::path secret = dir / "secret.txt";
  std::ofstream(secret, std::ios::binary) << "人工衛星の軌道(q7-sat),6.0\r\n";
  // The redirect points at a file in the test folder; the program must not follow it, so no
  // dim.csv appears.
  LoopbackServer server("HTTP/1.0 302 Found\r\nLocation: file://" + secret.string() +
                        "\r\nContent-Length: 0\r\n\r\n");
  EXPECT_NE(fetch(server.url()), 0);
  EXPECT_FALSE(fs::exists(dir / "dim.csv"));
}

TEST_F(Fetch, OtherProtocolsAreRefused) {
  // Nothing listens for ftp here; the test checks only a non-zero status and no file.
  EXPECT_NE(fetch("ftp://127.0.0.1/dim.csv"), 0);
  EXPECT_FALSE(fs::exists(dir / "dim.csv"));
}

}  // namespace
