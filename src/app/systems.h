// The engine's systems for a run, in the order the frame contract needs them: the services
// first (they hand over what the outside SDKs finished and can cover the input), physics,
// audio, world rendering, the UI on top, and the video overlay last.
#pragma once

#include <string>

namespace ps {

class Engine;

struct SystemsOptions {
  std::string dataDir;
  bool headless = true;
};

void InstallSystems(Engine& engine, const SystemsOptions& options);

}  // namespace ps
