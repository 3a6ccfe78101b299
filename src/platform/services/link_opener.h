// Opening outside links (the store page, the cross promotion). Only http(s) links are opened,
// with the system's opener started directly — no shell ever sees the link.
#pragma once

#include <functional>
#include <string>

namespace ps {

class Engine;
class Log;

// The game's way to open a link. An http(s) link is recorded in engine.openedLinks() and passed
// to engine.linkOpener when one is installed (window runs; headless runs install none). Any
// other link is refused with an error line in the log. Returns whether the link was accepted.
bool OpenLink(Engine& engine, const std::string& url);

// The platform's engine.linkOpener: on the desktop it starts `xdg-open URL` (posix_spawnp with
// an argument vector, no shell) and reaps it in the background; in the browser it opens the link
// in a new tab, cut off from the game's page. It checks the link again itself, and logs a
// failure to open it to `log`, which must outlive it. Game thread only.
std::function<void(const std::string&)> SystemLinkOpener(Log& log);

}  // namespace ps
