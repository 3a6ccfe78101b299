/*
 * Translates between scene indexes and mode and level pairs by searching the mode table, and
 * builds stored keys from a prefix and a number. Unknown modes and scenes give null, -1 or zeros
 * instead of an error.
 */
#include "level/catalog.h"

#include <cctype>

namespace ps::catalog {

const Mode* ModeByNumber(int mode) {
  for (const Mode& m : kModes)
    if (m.number == mode) return &m;
  return nullptr;
}

const Mode* ModeOfScene(int sceneIndex) {
  // The base itself is excluded and the last level included: scene 90 is level 90 of mode 1, and
  // scene 91 is level 1 of mode 2.
  for (const Mode& m : kModes)
    if (sceneIndex > m.base && sceneIndex <= m.base + m.levels) return &m;
  return nullptr;
}

LevelId LevelOfScene(int sceneIndex) {
  const Mode* m = ModeOfScene(sceneIndex);
  if (!m) return {};
  return {m->number, sceneIndex - m->base};
}

int SceneOfLevel(int mode, int level) {
  const Mode* m = ModeByNumber(mode);
  return m ? m->base + level : -1;
}

int PageOfLevel(int level) {
  // Pages count from 0: level 15 is on page 0 and level 16 on page 1.
  return (level - 1) / kLevelsPerPage;
}

std::string StarKey(int mode, int level) {
  const Mode* m = ModeByNumber(mode);
  return std::string(m ? m->starPrefix : "M0StarLevel") + std::to_string(level);
}

std::string PenKey(int pen) {
  return "Pen" + std::to_string(pen);
}
std::string TutorialKey(int sceneIndex) {
  return "Tutorial" + std::to_string(sceneIndex);
}
std::string UnlockModeKey(int mode) {
  return "UnlockMode" + std::to_string(mode);
}

std::optional<int> NumberAt(const std::string& name, size_t first) {
  if (name.size() <= first) return std::nullopt;
  std::string digits = name.substr(first, 2);
  size_t b = digits.find_first_not_of(' ');
  size_t e = digits.find_last_not_of(' ');
  if (b == std::string::npos) return std::nullopt;
  digits = digits.substr(b, e - b + 1);
  // Signs and letters are refused here, and at most two digits remain, so the conversion below can
  // neither fail nor overflow.
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::stoi(digits);
}

}  // namespace ps::catalog
