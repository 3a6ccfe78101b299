// Progress in the browser's local storage: one entry per key, its value the integer as text,
// read once when the store opens and written through on every change (local storage writes are
// synchronous, so a set has landed when it returns). An entry whose text is not an integer
// (edited by hand, written by something else) is named in the log and reads as never written
// until the game sets that key again.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/prefs.h"

namespace ps {
namespace {

// Every entry whose name starts with `prefix`, as a JSON object of name suffix -> text; null
// when the page has no usable storage. The caller frees the text.
// clang-format off
EM_JS(char*, PsStorageReadAll, (const char* prefixText), {
  var prefix = UTF8ToString(prefixText);
  var found = {};
  try {
    if (typeof localStorage === "undefined") return 0;
    for (var i = 0; i < localStorage.length; ++i) {
      var name = localStorage.key(i);
      if (name !== null && name.indexOf(prefix) === 0) found[name.substring(prefix.length)] = localStorage.getItem(name);
    }
  } catch (e) {
    return 0;
  }
  var json = JSON.stringify(found);
  var size = lengthBytesUTF8(json) + 1;
  var p = _malloc(size);
  stringToUTF8(json, p, size);
  return p;
});
// clang-format on

// clang-format off
EM_JS(int, PsStorageWrite, (const char* name, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;  // full, or refused
  }
});
// clang-format on

bool ParseStoredInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || parsed < INT32_MIN || parsed > INT32_MAX)
    return false;
  value = static_cast<int>(parsed);
  return true;
}

class LocalStorageStore : public MemoryStore {
 public:
  LocalStorageStore(std::string prefix, std::map<std::string, int> values)
      : MemoryStore(std::move(values)), prefix_(std::move(prefix)) {}

 protected:
  void Persist(const std::string& key, int value) override {
    if (!PsStorageWrite((prefix_ + key).c_str(), std::to_string(value).c_str()))
      std::fprintf(stderr, "penstroke: could not store '%s': the browser refused the write\n", key.c_str());
  }

 private:
  std::string prefix_;
};

}  // namespace

std::unique_ptr<PreferenceStore> OpenProgressStore(const std::string& dataDir, Log& log) {
  std::string prefix = dataDir + "/progress/";
  char* text = PsStorageReadAll(prefix.c_str());
  if (!text) {
    log.Error("This browser keeps no local storage for the page; progress is kept in memory only");
    return std::make_unique<MemoryStore>();
  }
  auto doc = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  std::map<std::string, int> values;
  if (doc.is_object()) {
    for (const auto& [key, entry] : doc.items()) {
      int value = 0;
      if (entry.is_string() && ParseStoredInt(entry.get<std::string>(), value))
        values[key] = value;
      else
        log.Error("Stored progress entry " + prefix + key + " is not a number; it is ignored");
    }
  }
  return std::make_unique<LocalStorageStore>(std::move(prefix), std::move(values));
}

}  // namespace ps
