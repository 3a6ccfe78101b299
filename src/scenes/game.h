// Everything the binary needs from the game: its templates and scenes, and level files.
#pragma once

#include <stdexcept>
#include <string>

namespace ps {

class Engine;

// A fault in a level file, as "file: place: fault".
class LevelFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Registers every template and every scene of the game (title, levels, menus, sandboxes).
void InstallGame(Engine& engine);

// Builds the level file at `path` as the scene with `sceneIndex`, replacing the current scene.
// Throws LevelFileError (and changes nothing) for a bad file.
void OpenLevelFile(Engine& engine, const std::string& path, int sceneIndex);

}  // namespace ps
