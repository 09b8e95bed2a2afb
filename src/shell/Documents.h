#pragma once
#include <string>
#include <vector>

namespace q7 {

/// Paths of the documents, below the documentation site.
inline const std::vector<std::string> kHelpDocuments = {"/manual/q7sat.pdf"};
inline const std::vector<std::string> kExplanDocuments = {"/R_range.pdf", "/BS.pdf", "/orbit2.pdf", "/orbit.pdf"};

/// The address of a document: the site with any trailing "/" dropped, then the path.
std::string documentUrl(std::string site, const std::string& path);

}  // namespace q7
