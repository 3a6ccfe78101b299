// Level files: one JSON file per level (documented in docs/level-format.md). Parsing checks
// the whole file first — a bad file is reported with the file, the place and the fault, and
// nothing is built; building then turns it into a level scene.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace ps {

class Engine;

struct LevelDescription {
  std::string file;
  int mode = 1;
  int level = 1;
  int sceneIndex = -1;  // -1: the level's own scene; else one of the extra scenes 157..159
  std::string title;
  std::vector<int> setupStar;  // c, b, a
  float lineWidth = 0.25f;
  float pointDistance = 0.1f;
  std::optional<ColorGradient> lineColor;  // none: the selected pen's ink
  ColorGradient ghostColor{{220, 60, 60, 200}, {220, 60, 60, 90}};
  uint32_t blockLayers = 0;
  std::string strokeTemplate = "Stroke";
  std::string background = "paper";     // or "space"
  std::vector<std::vector<Vec2>> hint;  // the hint strokes, shown after a rewarded video
  // The checked object and joint lists; shared, so a description copies cheaply into builders.
  std::shared_ptr<const nlohmann::json> objects;
  std::shared_ptr<const nlohmann::json> joints;
  bool hasCar = false;
  bool hasSpaceCar = false;
  bool hasElevator = false;
  bool hasWood = false;
};

// Throws LevelFileError. `text` is the file's content, `file` its name for messages.
LevelDescription ParseLevel(const std::string& text, const std::string& file);
// Builds the level's own objects into the current scene (the HUD is built separately).
void BuildLevelObjects(Engine& engine, const LevelDescription& level);

}  // namespace ps
