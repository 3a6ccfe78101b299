// Automation scripts: scripted input and stored values by frame, read from JSON. Every fault is
// reported as "file: place: problem" so a bad script is rejected with one clear line.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace ps {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AdsBehaviour {
  bool ready = true;
  std::string outcome = "earned";  // "earned", "closed" or "late"
};

struct ScriptEvent {
  enum class Kind {
    kPointer,
    kTouches,
    kKey,
    kClick,
    kPress,
    kRelease,
    kJoystick,
    kCall,
    kAds,
    kFrameDuration
  };
  int frame = 0;
  Kind kind = Kind::kPointer;
  // pointer
  std::string pointer;  // "down", "move", "up"
  std::optional<Vec2> world;
  std::optional<Vec2> screen;
  bool touch = true;
  // touches: a count, or none to return to the pointer's own count
  std::optional<int> touches;
  // key
  Key key = Key::kLeft;
  bool keyDown = true;
  // click / press / release: object name; call: "object/Component.Operation"
  std::string target;
  Vec2 joystick;
  AdsBehaviour ads;
  float frameDuration = 0.0f;
};

struct Script {
  std::optional<std::variant<int, std::string>> scene;
  std::optional<int> frames;
  std::optional<float> dt;
  std::map<std::string, int> prefs;
  std::vector<ScriptEvent> events;  // stable-sorted by frame
};

// Parses script text; `file` names the source in error messages. Throws ScriptError.
Script ParseScript(const std::string& text, const std::string& file);
Script LoadScriptFile(const std::string& path);

}  // namespace ps
