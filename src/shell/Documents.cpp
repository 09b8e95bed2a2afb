/*
 * Joins the documentation site and a document path into one address.
 */
#include "shell/Documents.h"

namespace q7 {

std::string documentUrl(std::string site, const std::string& path) {
  while (!site.empty() && site.back() == '/') site.pop_back();
  // Site "a//" with path "/BS.pdf" gives "a/BS.pdf".
  return site + path;
}

}  // namespace q7
