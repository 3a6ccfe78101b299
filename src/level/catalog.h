// The level catalogue: how scenes are numbered, which mode and level a scene index is, and
// the name of every key kept in the preference store. Every screen asks here; no other code
// spells a scene name or a stored key.
#pragma once

#include <optional>
#include <string>

namespace ps::catalog {

inline constexpr int kTitleScene = 0;
inline constexpr int kLastLevelScene = 150;
inline constexpr int kLevelsPerPage = 15;
inline constexpr int kPenCount = 6;  // pens 0 to 5
inline constexpr int kPenPrice = 3000;

// Scene indexes of the named screens: none of 0 to 150, and the game opens them by name.
inline constexpr int kHomeScene = 151;
inline constexpr int kShopScene = 152;
inline constexpr int kFirstSelectScene = 153;  // 153 to 156, one per mode
inline constexpr int kExtraScenes[] = {157, 158, 159};

inline constexpr const char* kHome = "Home";
inline constexpr const char* kShop = "Shop";

struct Mode {
  int number;  // 1 basic, 2 collect wood, 3 water, 4 space
  int base;    // scene index of level n is base + n
  int levels;
  const char* selectScene;
  const char* unlockedKey;
  const char* starPrefix;
  int pages;
};

inline constexpr Mode kModes[] = {
    {1, 0, 90, "Basic Mode", "SceneUnlockedBM", "M1StarLevel", 6},
    {2, 90, 20, "Collect Wood", "SceneUnlockedCW", "M2StarLevel", 2},
    {3, 110, 20, "Water Mode", "SceneUnlockedWM", "M3StarLevel", 2},
    {4, 130, 20, "Space Mode", "SceneUnlockedSM", "M4StarLevel", 2},
};

// Mode 1 to 4; null outside.
const Mode* ModeByNumber(int mode);
// The mode whose level scenes hold `sceneIndex`; null for the title, menus and above 150.
const Mode* ModeOfScene(int sceneIndex);

struct LevelId {
  int mode = 0;   // 0 when the scene is not a level
  int level = 0;  // 1-based within the mode
};
LevelId LevelOfScene(int sceneIndex);
int SceneOfLevel(int mode, int level);  // -1 for an unknown mode
int PageOfLevel(int level);             // (level - 1) div 15

// Stored keys.
std::string StarKey(int mode, int level);  // "M1StarLevel7"
std::string PenKey(int pen);               // "Pen0"
std::string TutorialKey(int sceneIndex);   // "Tutorial122"
std::string UnlockModeKey(int mode);       // "UnlockMode2"
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kPen = "Pen";
inline constexpr const char* kClaimPen = "ClaimPen";
inline constexpr const char* kPenLoad = "PenLoad";
inline constexpr const char* kPageNumber = "PageNumber";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kAudioEffects = "AudioEffects";
inline constexpr const char* kShowRate = "ShowRate";
inline constexpr const char* kRate = "Rate";

// Reads the number at two fixed character positions of an object name ("Level 07", "ClaimPen01"):
// the characters at `first` and `first + 1`, blanks around the digits allowed. Empty when absent.
std::optional<int> NumberAt(const std::string& name, size_t first);

}  // namespace ps::catalog
