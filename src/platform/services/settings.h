// The service settings: `settings.json` in the data folder, written with the defaults on the
// first run so a player (or a tester) can edit it. A file that cannot be read as settings is
// reported and left as it is; the defaults are used for that run.
#pragma once

#include <string>

namespace ps {

class Log;

struct ServiceSettings {
  // The app's page in the store, opened by the rating prompt. http(s) only.
  std::string storeUrl = "https://www.example.com/penstroke";
  // Ad-unit identifier of the rewarded video.
  std::string rewardedAdUnitId = "penstroke-rewarded-local";
  // Remote configuration: a JSON file (relative paths are in the data folder) or an http(s) URL.
  std::string remoteConfigSource = "remote_config.json";
  // Fetches closer together than this fail as throttled; 0 never throttles.
  double remoteConfigMinFetchIntervalSeconds = 0.0;
  // Whether the player agreed to personalised ads for the mediation partner. Never assumed:
  // false until the player (or whoever edits the file) says so.
  bool adsUserConsent = false;
  // Whether the analytics dependency check reports the service available.
  bool analyticsAvailable = true;
};

inline constexpr const char* kSettingsFileName = "settings.json";

// Reads `dataDir`/settings.json, creating the folder and the file with the defaults when the
// file is missing. Faults go to `log` as error lines naming the file and the fault: bad JSON
// keeps every default; a field of the wrong type or a store link that is not http(s) keeps that
// field's default. An existing file is never rewritten.
ServiceSettings LoadServiceSettings(const std::string& dataDir, Log& log);

}  // namespace ps
