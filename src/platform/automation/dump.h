// The JSON dump of a run: scene, frame, time, stored keys, log, analytics, opened links and
// every object with its components' public scalar fields. The same run gives the same dump.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ps {

struct DumpHooks {
  // Adds "body"/"velocity" or "text" to an object's entry where the object has them.
  std::vector<std::function<void(const Object&, nlohmann::json&)>> objectExtras;
  std::function<std::vector<std::string>()> analyticsEvents;
};

nlohmann::json DumpComponentFields(Component& c);
nlohmann::json Dump(Engine& engine, const DumpHooks& hooks);
// Writes `doc` to `path`; false (with a message on stderr) when the file cannot be written.
bool WriteJsonFile(const std::string& path, const nlohmann::json& doc);

}  // namespace ps
