// Where a remote-configuration source named by a plain path (no scheme) is read from: on the
// desktop, a file in the data folder unless the path is absolute; in the browser, a link beside
// the page, on the page's own origin. A source with a scheme is returned as it is.
#pragma once

#include <string>

namespace ps {

std::string ResolveConfigSource(const std::string& dataDir, const std::string& source);

}  // namespace ps
