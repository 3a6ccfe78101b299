#include "scenes/game.h"

#include "platform/engine.h"

namespace ps {

void InstallGame(Engine&) {}

void OpenLevelFile(Engine&, const std::string& path, int) {
  throw LevelFileError(path + ": level files are not supported yet");
}

}  // namespace ps
