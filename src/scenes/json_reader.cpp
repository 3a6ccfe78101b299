/*
 * Checks the JSON type of a value before converting it and reports a mismatch by throwing
 * LevelFileError with file and place. List readers call the single-value readers with an index
 * added to the place. The Or readers look up a key and either return the fallback or pass the
 * value on with the key added to the place. The first fault ends the reading.
 */
#include "scenes/json_reader.h"

#include <algorithm>

namespace ps {

using nlohmann::json;

void JsonReader::Fail(const std::string& place, const std::string& problem) const {
  // File "a.json", place "joints[0].type" and problem "expected a string" give "a.json:
  // joints[0].type: expected a string".
  throw LevelFileError(file_ + ": " + place + ": " + problem);
}

void JsonReader::Only(const json& obj, std::initializer_list<const char*> allowed,
                      const std::string& place) const {
  // The iterator has keys only when `obj` is an object, so callers run RequireObject first.
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
      Fail(place, "unknown field '" + it.key() + "'");
}

const json& JsonReader::Need(const json& obj, const char* key, const std::string& place) const {
  auto it = obj.find(key);
  if (it == obj.end()) Fail(place, std::string("missing field '") + key + "'");
  return *it;
}

void JsonReader::RequireObject(const json& v, const std::string& place) const {
  if (!v.is_object()) Fail(place, "expected an object");
}

int JsonReader::Int(const json& v, const std::string& place) const {
  // A value written as 2.0 is a float to the parser and is refused here, while Number takes both 2
  // and 2.0.
  if (!v.is_number_integer()) Fail(place, "expected an integer");
  return v.get<int>();
}

float JsonReader::Number(const json& v, const std::string& place) const {
  if (!v.is_number()) Fail(place, "expected a number");
  return v.get<float>();
}

bool JsonReader::Bool(const json& v, const std::string& place) const {
  if (!v.is_boolean()) Fail(place, "expected true or false");
  return v.get<bool>();
}

std::string JsonReader::String(const json& v, const std::string& place) const {
  if (!v.is_string()) Fail(place, "expected a string");
  return v.get<std::string>();
}

Vec2 JsonReader::Pair(const json& v, const std::string& place) const {
  // The array and size tests come first so that v[0] and v[1] are read only when they exist.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    Fail(place, "expected [x, y]");
  return {v[0].get<float>(), v[1].get<float>()};
}

std::vector<Vec2> JsonReader::Points(const json& v, const std::string& place) const {
  if (!v.is_array()) Fail(place, "expected a list of [x, y] points");
  std::vector<Vec2> out;
  // A bad second point of "hint" is reported at "hint[1]".
  for (size_t i = 0; i < v.size(); ++i) out.push_back(Pair(v[i], place + "[" + std::to_string(i) + "]"));
  return out;
}

std::vector<int> JsonReader::Ints(const json& v, const std::string& place) const {
  if (!v.is_array()) Fail(place, "expected a list of integers");
  std::vector<int> out;
  for (size_t i = 0; i < v.size(); ++i) out.push_back(Int(v[i], place + "[" + std::to_string(i) + "]"));
  return out;
}

Color JsonReader::ColorValue(const json& v, const std::string& place) const {
  std::string s = String(v, place);
  // Joins two hex digits into a byte: "80" gives 8 * 16 + 0 = 128. It indexes the string
  // unchecked, so the length test below must run before the first call.
  auto hex = [&](size_t at) -> uint8_t {
    auto digit = [&](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      // No return value is needed after this call because Fail does not come back.
      Fail(place, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    };
    return static_cast<uint8_t>(digit(s[at]) * 16 + digit(s[at + 1]));
  };
  if (s.size() != 7 && s.size() != 9) Fail(place, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
  if (s[0] != '#') Fail(place, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
  // "#ff8000" gives 255, 128, 0 with alpha 255; only the nine-character form has digits at 7 and 8
  // for alpha.
  return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : uint8_t{255}};
}

ColorGradient JsonReader::Gradient(const json& v, const std::string& place) const {
  if (v.is_array()) {
    if (v.size() != 2) Fail(place, "expected [from colour, to colour]");
    return {ColorValue(v[0], place + "[0]"), ColorValue(v[1], place + "[1]")};
  }
  // A single colour becomes both ends, which makes the gradient uniform.
  Color c = ColorValue(v, place);
  return {c, c};
}

float JsonReader::NumberOr(const json& obj, const char* key, float fallback, const std::string& place) const {
  auto it = obj.find(key);
  // Only an absent key gives the fallback. An explicit null counts as present, so Number refuses
  // it.
  return it == obj.end() ? fallback : Number(*it, place + "." + key);
}

int JsonReader::IntOr(const json& obj, const char* key, int fallback, const std::string& place) const {
  auto it = obj.find(key);
  return it == obj.end() ? fallback : Int(*it, place + "." + key);
}

bool JsonReader::BoolOr(const json& obj, const char* key, bool fallback, const std::string& place) const {
  auto it = obj.find(key);
  return it == obj.end() ? fallback : Bool(*it, place + "." + key);
}

std::string JsonReader::StringOr(const json& obj, const char* key, const std::string& fallback,
                                 const std::string& place) const {
  auto it = obj.find(key);
  return it == obj.end() ? fallback : String(*it, place + "." + key);
}

Vec2 JsonReader::PairOr(const json& obj, const char* key, Vec2 fallback, const std::string& place) const {
  auto it = obj.find(key);
  return it == obj.end() ? fallback : Pair(*it, place + "." + key);
}

}  // namespace ps
