// Typed reading of scene JSON with faults reported as "file: place: problem".
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math.h"
#include "scenes/game.h"

namespace ps {

// Holds nothing but the file name for its messages; values and places come in with each call, so
// one reader serves a whole file. A reading method returns a converted value or throws
// LevelFileError.
class JsonReader {
 public:
  explicit JsonReader(std::string file) : file_(std::move(file)) {}
  const std::string& File() const { return file_; }

  // Being noreturn lets a check end in Fail without a dummy return value.
  [[noreturn]] void Fail(const std::string& place, const std::string& problem) const;
  // Every key of `obj` must be one of `allowed`.
  void Only(const nlohmann::json& obj, std::initializer_list<const char*> allowed,
            const std::string& place) const;
  // The result refers into `obj`, which must outlive its use.
  const nlohmann::json& Need(const nlohmann::json& obj, const char* key, const std::string& place) const;
  void RequireObject(const nlohmann::json& v, const std::string& place) const;

  // In the readers of a single value `place` is that of the value itself and goes into the message
  // unchanged.
  int Int(const nlohmann::json& v, const std::string& place) const;
  float Number(const nlohmann::json& v, const std::string& place) const;
  bool Bool(const nlohmann::json& v, const std::string& place) const;
  std::string String(const nlohmann::json& v, const std::string& place) const;
  Vec2 Pair(const nlohmann::json& v, const std::string& place) const;
  std::vector<Vec2> Points(const nlohmann::json& v, const std::string& place) const;
  std::vector<int> Ints(const nlohmann::json& v, const std::string& place) const;
  Color ColorValue(const nlohmann::json& v, const std::string& place) const;  // "#rrggbb" or "#rrggbbaa"
  ColorGradient Gradient(const nlohmann::json& v, const std::string& place) const;  // colour or [from, to]

  // Optional members: the fallback when absent.
  float NumberOr(const nlohmann::json& obj, const char* key, float fallback, const std::string& place) const;
  // Here, as in its neighbours, `place` is that of `obj` and the key is appended: "line" with key
  // "width" is reported as "line.width".
  int IntOr(const nlohmann::json& obj, const char* key, int fallback, const std::string& place) const;
  bool BoolOr(const nlohmann::json& obj, const char* key, bool fallback, const std::string& place) const;
  std::string StringOr(const nlohmann::json& obj, const char* key, const std::string& fallback,
                       const std::string& place) const;
  Vec2 PairOr(const nlohmann::json& obj, const char* key, Vec2 fallback, const std::string& place) const;

 private:
  // Starts the text of each fault.
  std::string file_;
};

}  // namespace ps
