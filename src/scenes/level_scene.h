// Assembles a level scene: the camera, the drawing controller on "Draw Line", the HUD on
// "MainUI" with the mode's game controller, the win panel with its pen-claim panels, the
// rating prompt, the sounds, the fireworks, the pen cursor and the level's own objects.
#pragma once

#include <string>

#include "scenes/level_file.h"

namespace ps {

class Engine;

void BuildLevelScene(Engine& engine, const LevelDescription& level);
// Paths of the shared level objects that level files may reference ("MainUI/Win Panel", ...).
bool IsLevelSceneObjectPath(const std::string& path);
// Builds the services object on the first scene the game opens (kept for the whole run).
void EnsureServices(Engine& engine);

}  // namespace ps
