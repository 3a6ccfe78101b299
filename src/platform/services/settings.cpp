/*
 * Loads the service settings, creating the file with defaults when it is absent.
 * LoadServiceSettings parses the document, then Read copies field by field over a default-filled
 * struct. A file that will not open or a document that is not an object yields the full default
 * set, while a bad field falls back alone. Range and link checks come last, on the values actually
 * chosen.
 */
#include "platform/services/settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <type_traits>

#include "platform/log.h"
#include "platform/services/url.h"

namespace ps {
namespace {

using nlohmann::json;

// The keys here must match those passed to Read in LoadServiceSettings, or a written default would
// be ignored when loaded again.
json ToJson(const ServiceSettings& s) {
  return json{{"storeUrl", s.storeUrl},
              {"rewardedAdUnitId", s.rewardedAdUnitId},
              {"remoteConfigSource", s.remoteConfigSource},
              {"remoteConfigMinFetchIntervalSeconds", s.remoteConfigMinFetchIntervalSeconds},
              {"adsUserConsent", s.adsUserConsent},
              {"analyticsAvailable", s.analyticsAvailable}};
}

void WriteDefaults(const std::filesystem::path& path, Log& log) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path);
  out << ToJson(ServiceSettings{}).dump(2) << '\n';
  // Closing flushes the buffer, so the test below also catches a write that fails only at that
  // point, such as on a full disk.
  out.close();
  if (!out) log.Error("Settings: could not write " + path.string() + "; using the defaults");
  // The default remote-settings source, with the game's keys and no values yet, so a fresh
  // install fetches cleanly instead of failing on a missing file.
  std::filesystem::path remote = path.parent_path() / ServiceSettings{}.remoteConfigSource;
  // A source file that already exists is kept, so deleting only the settings file does not wipe
  // the remote values.
  if (!std::filesystem::exists(remote, ec)) {
    std::ofstream config(remote);
    config << json{{"crosspromotion_url_game", ""}, {"image_url_game", ""}}.dump(2) << '\n';
  }
}

// Reads one field when present; a value of the wrong kind keeps the default and says so.
template <class T>
void Read(const json& doc, const char* key, T& field, const std::string& file, Log& log) {
  auto it = doc.find(key);
  // A missing key keeps the default silently; a null value is present, so it is reported as the
  // wrong type.
  if (it == doc.end()) return;
  bool ok = false;
  // The check follows the field's type at compile time. The last branch accepts whole and
  // fractional numbers, so 5 reads into a double as 5.0.
  if constexpr (std::is_same_v<T, bool>)
    ok = it->is_boolean();
  else if constexpr (std::is_same_v<T, std::string>)
    ok = it->is_string();
  else
    ok = it->is_number();
  if (!ok) {
    log.Error("Settings: " + file + ": \"" + key + "\" has the wrong type (" + it->type_name() +
              "); using the default");
    return;
  }
  field = it->template get<T>();
}

}  // namespace

ServiceSettings LoadServiceSettings(const std::string& dataDir, Log& log) {
  ServiceSettings defaults;
  std::filesystem::path path = std::filesystem::path(dataDir) / kSettingsFileName;
  const std::string file = path.string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    WriteDefaults(path, log);
    return defaults;
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    log.Error("Settings: could not read " + file + "; using the defaults");
    return defaults;
  }
  json doc;
  try {
    doc = json::parse(text.str());
  } catch (const json::parse_error& e) {
    log.Error("Settings: " + file + " is not valid JSON (" + e.what() + "); using the defaults");
    return defaults;
  }
  if (!doc.is_object()) {
    log.Error("Settings: " + file + " must hold a JSON object, not " + doc.type_name() +
              "; using the defaults");
    return defaults;
  }
  // Starts out holding the defaults, which is why Read can simply leave a field untouched.
  ServiceSettings s;
  Read(doc, "storeUrl", s.storeUrl, file, log);
  Read(doc, "rewardedAdUnitId", s.rewardedAdUnitId, file, log);
  Read(doc, "remoteConfigSource", s.remoteConfigSource, file, log);
  Read(doc, "remoteConfigMinFetchIntervalSeconds", s.remoteConfigMinFetchIntervalSeconds, file, log);
  Read(doc, "adsUserConsent", s.adsUserConsent, file, log);
  Read(doc, "analyticsAvailable", s.analyticsAvailable, file, log);
  if (!IsHttpUrl(s.storeUrl)) {
    log.Error("Settings: " + file + ": \"storeUrl\" must be an http(s) link; using the default");
    s.storeUrl = defaults.storeUrl;
  }
  // Written as a negated comparison so that NaN would be refused along with negatives; -1 goes
  // back to 0.0, and 0 passes.
  if (!(s.remoteConfigMinFetchIntervalSeconds >= 0.0)) {
    log.Error("Settings: " + file +
              ": \"remoteConfigMinFetchIntervalSeconds\" must not be negative; using the default");
    s.remoteConfigMinFetchIntervalSeconds = defaults.remoteConfigMinFetchIntervalSeconds;
  }
  return s;
}

}  // namespace ps
