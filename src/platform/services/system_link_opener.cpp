// The desktop's link opener: xdg-open, started without a shell.
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/log.h"
#include "platform/services/link_opener.h"
#include "platform/services/url.h"

extern char** environ;

namespace ps {

std::function<void(const std::string&)> SystemLinkOpener(Log& log) {
  return [&log](const std::string& url) {
    if (!IsHttpUrl(url)) {
      log.Error("Refused to open a link that is not http(s): " + url);
      return;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
      log.Error("Could not start xdg-open: " + std::string(std::strerror(err)));
      return;
    }
    // The opener hands the link to the desktop and exits; wait for it so it leaves no zombie.
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
  };
}

}  // namespace ps
