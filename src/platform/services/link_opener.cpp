/*
 * Checks a link, records it on the engine, then passes it to the opener if one is installed.
 */
#include "platform/services/link_opener.h"

#include "platform/engine.h"
#include "platform/services/url.h"

namespace ps {

bool OpenLink(Engine& engine, const std::string& url) {
  if (!IsHttpUrl(url)) {
    engine.log().Error("Refused to open a link that is not http(s): " + url);
    return false;
  }
  engine.openedLinks().push_back(url);
  if (engine.linkOpener) engine.linkOpener(url);
  return true;
}

}  // namespace ps
