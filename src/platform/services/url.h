// The one check every outside link passes before the game opens or fetches it.
#pragma once

#include <string_view>

namespace ps {

// True for an absolute http:// or https:// link (scheme in any case) with a host and no
// whitespace or control characters. Everything else — file:, javascript:, custom schemes,
// relative paths — is refused by the link opener and the downloads.
bool IsHttpUrl(std::string_view url);

}  // namespace ps
