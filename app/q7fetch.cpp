// The download program: fetches the maker's version list into a file of the
// working directory.
//
//   q7fetch FILE
//
// The list's address is the setting version_list_url (environment variable
// Q7SAT_VERSION_LIST_URL or the settings file). With no address nothing is
// written. The list goes to a temporary file beside FILE and is renamed to
// FILE once complete, so a reader never sees half a list. A reply larger than the
// list can be is refused whole: nothing is written and the exit status is 1.
#include <curl/curl.h>

#include <cstdio>
#include <string>

#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "shell/verchk.h"

namespace {

constexpr long kConnectSeconds = 4;
constexpr long kTotalSeconds = 8;  // the splash lasts ten

/// Where the reply goes. libcurl's own size limit only applies when the
/// server announces a length (and never to file://), so the cap is kept here.
struct Sink {
  q7::FileWriter* file = nullptr;
  size_t written = 0;
  bool tooLarge = false;
};

size_t write(char* data, size_t size, size_t count, void* userdata) {
  auto* sink = static_cast<Sink*>(userdata);
  const size_t bytes = size * count;
  if (bytes > q7::kVersionListMaxBytes - sink->written) {
    sink->tooLarge = true;
    return 0;  // anything short of `bytes` makes libcurl stop with a write error
  }
  sink->file->write(std::string_view(data, bytes));
  if (sink->file->error() != q7::FileError::None) return 0;
  sink->written += bytes;
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || *argv[1] == '\0') {
    std::fprintf(stderr, "usage: q7fetch FILE\n");
    return 2;
  }
  const std::string target = argv[1];
  const std::string url = q7::setting("version_list_url");
  if (url.empty()) return 0;  // no site configured: nothing to fetch

  q7::FileWriter file(target);
  if (file.error() != q7::FileError::None) return 1;
  Sink sink;
  sink.file = &file;

  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* curl = curl_easy_init();
  CURLcode rc = CURLE_FAILED_INIT;
  if (curl != nullptr) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTotalSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(q7::kVersionListMaxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
  }
  curl_global_cleanup();
  // On failure the writer's temporary goes with it and FILE stays as it was.
  if (rc != CURLE_OK || file.commit() != q7::FileError::None) {
    if (sink.tooLarge) {
      std::fprintf(stderr, "q7fetch: the list is larger than %zu bytes\n", q7::kVersionListMaxBytes);
    } else if (rc != CURLE_OK) {
      std::fprintf(stderr, "q7fetch: %s\n", curl_easy_strerror(rc));
    }
    return 1;
  }
  return 0;
}
