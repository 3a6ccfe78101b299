/*
 * Turns script text into a Script, checking it strictly on the way. LoadScriptFile reads a file
 * and passes its text to ParseScript, which parses the JSON, checks the top-level fields and sends
 * each entry of the events array through ParseEvent. A Reader carries the file name through these
 * steps and supplies typed getters, so a value of the wrong type ends the load with a ScriptError
 * naming the file and the place. The events come out sorted by frame, which ScriptPlayer relies
 * on.
 */
#include "platform/automation/script.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ps {
namespace {

using nlohmann::json;

// Each getter is told the place of its value as text and throws through Fail on a wrong type, so
// callers can use the result without a check. Text in the third event's frame gives "run.json:
// events[2].frame: expected an integer".
struct Reader {
  std::string file;
  [[noreturn]] void Fail(const std::string& place, const std::string& problem) const {
    throw ScriptError(file + ": " + place + ": " + problem);
  }
  // The returned reference points into `obj`, so it must not be kept beyond the life of that
  // document.
  const json& Need(const json& obj, const char* key, const std::string& place) const {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(place, std::string("missing field '") + key + "'");
    return *it;
  }
  int Int(const json& v, const std::string& place) const {
    // A number written as 3.0 counts as floating point in the parsed document and is refused here.
    if (!v.is_number_integer()) Fail(place, "expected an integer");
    return v.get<int>();
  }
  float Number(const json& v, const std::string& place) const {
    if (!v.is_number()) Fail(place, "expected a number");
    return v.get<float>();
  }
  std::string String(const json& v, const std::string& place) const {
    if (!v.is_string()) Fail(place, "expected a string");
    return v.get<std::string>();
  }
  bool Bool(const json& v, const std::string& place) const {
    if (!v.is_boolean()) Fail(place, "expected true or false");
    return v.get<bool>();
  }
  Vec2 Pair(const json& v, const std::string& place) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      Fail(place, "expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
  }
};

Key ParseKey(const Reader& r, const std::string& name, const std::string& place) {
  static const std::pair<const char*, Key> kKeys[] = {{"Left", Key::kLeft}, {"Right", Key::kRight},
                                                      {"Up", Key::kUp},     {"Down", Key::kDown},
                                                      {"S", Key::kS},       {"R", Key::kR}};
  // The match is exact, including case: "Left" is a key and "left" is an error.
  for (auto [n, k] : kKeys)
    if (name == n) return k;
  r.Fail(place, "unknown key '" + name + "' (Left, Right, Up, Down, S, R)");
}

// Refuses a field outside the list, so a misspelt optional field such as "tuoch" stops the load
// instead of being silently ignored.
void CheckKeys(const Reader& r, const json& obj, std::initializer_list<const char*> allowed,
               const std::string& place) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
    if (!ok) r.Fail(place, "unknown field '" + it.key() + "'");
  }
}

// The first field found in the order of this chain picks the kind, and CheckKeys then refuses
// whatever does not belong to that kind. An entry with both "key" and "click" is taken as a key
// event and fails on "click", so one entry holds one action.
ScriptEvent ParseEvent(const Reader& r, const json& e, const std::string& place) {
  if (!e.is_object()) r.Fail(place, "expected an object");
  ScriptEvent ev;
  ev.frame = r.Int(r.Need(e, "frame", place), place + ".frame");
  if (ev.frame < 0) r.Fail(place + ".frame", "must not be negative");
  if (e.contains("pointer")) {
    CheckKeys(r, e, {"frame", "pointer", "world", "screen", "touch"}, place);
    ev.kind = ScriptEvent::Kind::kPointer;
    ev.pointer = r.String(e["pointer"], place + ".pointer");
    if (ev.pointer != "down" && ev.pointer != "move" && ev.pointer != "up")
      r.Fail(place + ".pointer", "expected \"down\", \"move\" or \"up\"");
    if (e.contains("world")) ev.world = r.Pair(e["world"], place + ".world");
    if (e.contains("screen")) ev.screen = r.Pair(e["screen"], place + ".screen");
    if (ev.world && ev.screen) r.Fail(place, "give either 'world' or 'screen', not both");
    // Only "up" may leave out the position; the player then releases the finger where it last was.
    if (ev.pointer != "up" && !ev.world && !ev.screen) r.Fail(place, "missing field 'world' or 'screen'");
    if (e.contains("touch")) ev.touch = r.Bool(e["touch"], place + ".touch");
  } else if (e.contains("touches")) {
    CheckKeys(r, e, {"frame", "touches"}, place);
    ev.kind = ScriptEvent::Kind::kTouches;
    // A null leaves the count unset, which is how a script ends an earlier touch override. Zero is
    // different: it forces no touches.
    if (!e["touches"].is_null()) {
      ev.touches = r.Int(e["touches"], place + ".touches");
      if (*ev.touches < 0) r.Fail(place + ".touches", "must not be negative");
    }
  } else if (e.contains("key")) {
    CheckKeys(r, e, {"frame", "key", "state"}, place);
    ev.kind = ScriptEvent::Kind::kKey;
    ev.key = ParseKey(r, r.String(e["key"], place + ".key"), place + ".key");
    std::string state = r.String(r.Need(e, "state", place), place + ".state");
    if (state != "down" && state != "up") r.Fail(place + ".state", "expected \"down\" or \"up\"");
    ev.keyDown = state == "down";
  } else if (e.contains("click") || e.contains("press") || e.contains("release")) {
    // With several of the three present, the first in this order is chosen and CheckKeys rejects
    // the others.
    const char* which = e.contains("click") ? "click" : e.contains("press") ? "press" : "release";
    CheckKeys(r, e, {"frame", which}, place);
    ev.kind = e.contains("click")   ? ScriptEvent::Kind::kClick
              : e.contains("press") ? ScriptEvent::Kind::kPress
                                    : ScriptEvent::Kind::kRelease;
    ev.target = r.String(e[which], place + "." + which);
  } else if (e.contains("joystick")) {
    CheckKeys(r, e, {"frame", "joystick"}, place);
    ev.kind = ScriptEvent::Kind::kJoystick;
    ev.joystick = r.Pair(e["joystick"], place + ".joystick");
    // Each axis is checked by itself, so [1, 1] passes although its length is about 1.41.
    if (std::abs(ev.joystick.x) > 1.0f || std::abs(ev.joystick.y) > 1.0f)
      r.Fail(place + ".joystick", "components must lie in [-1, 1]");
  } else if (e.contains("call")) {
    CheckKeys(r, e, {"frame", "call"}, place);
    ev.kind = ScriptEvent::Kind::kCall;
    ev.target = r.String(e["call"], place + ".call");
    size_t slash = ev.target.rfind('/');
    size_t dot = ev.target.rfind('.');
    // CallOperation cuts the target at these separators without checking for them, so a bad target
    // has to be stopped here. "Menu/Panel.Open" passes; "Panel.Open" has no slash, and in "A.B/C"
    // the last dot comes before the slash.
    if (slash == std::string::npos || dot == std::string::npos || dot < slash)
      r.Fail(place + ".call", "expected \"object/Component.Operation\"");
  } else if (e.contains("ads")) {
    CheckKeys(r, e, {"frame", "ads"}, place);
    ev.kind = ScriptEvent::Kind::kAds;
    const json& a = e["ads"];
    if (!a.is_object()) r.Fail(place + ".ads", "expected an object");
    CheckKeys(r, a, {"ready", "outcome"}, place + ".ads");
    if (a.contains("ready")) ev.ads.ready = r.Bool(a["ready"], place + ".ads.ready");
    if (a.contains("outcome")) ev.ads.outcome = r.String(a["outcome"], place + ".ads.outcome");
    // This also runs when "outcome" is absent, so the default held by a new ScriptEvent must be
    // one of these three words, or an entry giving only "ready" would be refused.
    if (ev.ads.outcome != "earned" && ev.ads.outcome != "closed" && ev.ads.outcome != "late")
      r.Fail(place + ".ads.outcome", "expected \"earned\", \"closed\" or \"late\"");
  } else if (e.contains("frameDuration")) {
    CheckKeys(r, e, {"frame", "frameDuration"}, place);
    ev.kind = ScriptEvent::Kind::kFrameDuration;
    ev.frameDuration = r.Number(e["frameDuration"], place + ".frameDuration");
    // Zero is allowed for a single frame, unlike the script-wide "dt", which must be above zero.
    if (!(ev.frameDuration >= 0.0f)) r.Fail(place + ".frameDuration", "must not be negative");
  } else {
    r.Fail(place,
           "unknown event (expected pointer, touches, key, click, press, release, joystick, call, ads or "
           "frameDuration)");
  }
  return ev;
}

}  // namespace

Script ParseScript(const std::string& text, const std::string& file) {
  Reader r{file};
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    throw ScriptError(file + ": byte " + std::to_string(e.byte) + ": not valid JSON");
  }
  if (!doc.is_object()) r.Fail("top level", "expected an object");
  // "name" and "comment" are accepted here but not read, so they can hold notes. Inside an event
  // they are refused as unknown fields.
  CheckKeys(r, doc, {"scene", "frames", "dt", "prefs", "events", "name", "comment"}, "top level");
  Script s;
  if (doc.contains("scene")) {
    const json& sc = doc["scene"];
    // The JSON type chooses between index and name: 2 is an index, while "2" in quotes is a scene
    // name.
    if (sc.is_number_integer())
      s.scene = sc.get<int>();
    else if (sc.is_string())
      s.scene = sc.get<std::string>();
    else
      r.Fail("scene", "expected a scene index or a scene name");
  }
  if (doc.contains("frames")) {
    s.frames = r.Int(doc["frames"], "frames");
    if (*s.frames < 0) r.Fail("frames", "must not be negative");
  }
  if (doc.contains("dt")) {
    s.dt = r.Number(doc["dt"], "dt");
    if (!(*s.dt > 0.0f)) r.Fail("dt", "must be positive");
  }
  if (doc.contains("prefs")) {
    const json& p = doc["prefs"];
    if (!p.is_object()) r.Fail("prefs", "expected an object of key: integer");
    // Keys are free, but each value must be an integer; a bad one is reported by its key, as in
    // "prefs.level".
    for (auto it = p.begin(); it != p.end(); ++it) s.prefs[it.key()] = r.Int(it.value(), "prefs." + it.key());
  }
  if (doc.contains("events")) {
    const json& ev = doc["events"];
    if (!ev.is_array()) r.Fail("events", "expected an array");
    for (size_t i = 0; i < ev.size(); ++i)
      s.events.push_back(ParseEvent(r, ev[i], "events[" + std::to_string(i) + "]"));
  }
  // ScriptPlayer stops at the first event beyond the current frame, so an unsorted list would make
  // it miss events. The sort is stable to keep file order within a frame: entries for frames 5, 2,
  // 5 play as the second, the first, then the third, and a "down" written before an "up" stays
  // before it.
  std::stable_sort(s.events.begin(), s.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return s;
}

Script LoadScriptFile(const std::string& path) {
  // Binary mode keeps line ends as stored, so the byte number in a JSON error matches the file on
  // disk.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError(path + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  // The path doubles as the file name that starts the error messages.
  return ParseScript(ss.str(), path);
}

}  // namespace ps
