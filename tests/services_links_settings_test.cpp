/*
 * Checks which links may be opened, how the service settings file is created and read, and where
 * the data folder lies. Links are tested at three levels: the URL check, the engine call that
 * records and hands on a link, and the system opener. Settings start from defaults that are
 * written out on a first run, and a faulty file is reported but never rewritten. The data folder
 * test changes process-wide state and puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine.h"
#include "platform/services/data_dir.h"
#include "platform/services/link_opener.h"
#include "platform/services/settings.h"
#include "platform/services/url.h"
#include "services_test_server.h"

namespace ps {
namespace {

TEST(Links, OnlyHttpLinksCount) {
  // The scheme is matched without regard to case, and user names and ports are allowed. The host
  // must not be empty, so a port alone, as in the :80 case, is refused, and so are spaces and line
  // breaks anywhere in the link.
  const std::pair<const char*, bool> cases[] = {
      {"https://www.example.com/penstroke", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/a?b=c#d", true},
      {"http://user@host:8080/x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"-http://x", false},
      {"https://", false},
      {"http:///path", false},
      {"http://:80/", false},
      {"https://exa mple.com", false},
      {"https://example.com/\nrm", false},
      {"example.com", false},
      {"", false},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(IsHttpUrl(url), ok) << url;
}

TEST(Links, OpenLinkRecordsHttpLinksAndRefusesTheRest) {
  Engine engine;
  std::vector<std::string> handed;
  engine.linkOpener = [&](const std::string& url) { handed.push_back(url); };
  EXPECT_TRUE(OpenLink(engine, "https://www.example.com/store"));
  EXPECT_FALSE(OpenLink(engine, "file:///etc/passwd"));
  EXPECT_FALSE(OpenLink(engine, "sms:123"));
  // A refused link reaches neither the record nor the opener, so both lists hold just the first
  // link.
  EXPECT_EQ(engine.openedLinks(), std::vector<std::string>{"https://www.example.com/store"});
  EXPECT_EQ(handed, engine.openedLinks());
  EXPECT_TRUE(engine.log().Contains("Refused to open a link that is not http(s): file:///etc/passwd"));

  engine.linkOpener = nullptr;  // headless: recorded, opened by nobody
  EXPECT_TRUE(OpenLink(engine, "http://example.com"));
  EXPECT_EQ(engine.openedLinks().size(), 2u);
}

TEST(Links, SystemOpenerChecksTheLinkItself) {
  Log log;
  auto opener = SystemLinkOpener(log);
  // Called directly, not through OpenLink, so the refusal has to come from the opener itself.
  opener("file:///etc/passwd");  // refused before anything is started
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, Log::Level::kError);
}

// Gives an empty string if the file cannot be opened. In the first-run test the JSON parser then
// throws, so a missing settings file fails the test.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Settings, FirstRunWritesTheDefaults) {
  test::TempDir dir;
  std::string folder = dir.File("new/penstroke");
  Log log;
  ServiceSettings s = LoadServiceSettings(folder, log);
  // A missing file is the normal first run, not a fault, so nothing is logged.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(s.adsUserConsent);
  EXPECT_TRUE(s.analyticsAvailable);
  auto written = nlohmann::json::parse(ReadFile(folder + "/settings.json"));
  EXPECT_EQ(written.at("adsUserConsent"), false);
  // Compared with a default-built ServiceSettings, so these defaults can change without touching
  // the test; the two flags are pinned to fixed values.
  EXPECT_EQ(written.at("storeUrl"), ServiceSettings{}.storeUrl);
  EXPECT_EQ(written.at("rewardedAdUnitId"), ServiceSettings{}.rewardedAdUnitId);
  EXPECT_EQ(written.at("remoteConfigSource"), ServiceSettings{}.remoteConfigSource);
  EXPECT_EQ(written.at("analyticsAvailable"), true);
}

TEST(Settings, EditedValuesAreRead) {
  test::TempDir dir;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // settings are loaded. The unknown field "future" must be ignored without a log line.
  std::ofstream(dir.File("settings.json"))
      << R"({"storeUrl": "https://shop.example.org/p", "adsUserConsent": true,
      "analyticsAvailable": false, "remoteConfigSource": "https://cfg.example.org/r.json",
      "remoteConfigMinFetchIntervalSeconds": 30, "rewardedAdUnitId": "unit-7", "future": 1})";
  Log log;
  ServiceSettings s = LoadServiceSettings(dir.path(), log);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(s.storeUrl, "https://shop.example.org/p");
  EXPECT_TRUE(s.adsUserConsent);
  EXPECT_FALSE(s.analyticsAvailable);
  EXPECT_EQ(s.remoteConfigSource, "https://cfg.example.org/r.json");
  EXPECT_EQ(s.remoteConfigMinFetchIntervalSeconds, 30.0);
  EXPECT_EQ(s.rewardedAdUnitId, "unit-7");
}

TEST(Settings, FaultsAreReportedAndTheFileIsLeftAlone) {
  struct Case {
    const char* text;
    const char* fault;  // a piece of the error line
  };
  // The first two texts are unusable as a whole and fall back to defaults throughout. The other
  // three have one bad field next to a good "analyticsAvailable": false, which must still be read.
  const Case cases[] = {
      {R"({"adsUserConsent": true,)", "not valid JSON"},
      {R"(["a"])", "must hold a JSON object"},
      {R"({"adsUserConsent": "yes", "analyticsAvailable": false})", "\"adsUserConsent\" has the wrong type"},
      {R"({"storeUrl": "file:///etc/passwd", "analyticsAvailable": false})",
       "\"storeUrl\" must be an http(s) link"},
      {R"({"remoteConfigMinFetchIntervalSeconds": -5, "analyticsAvailable": false})", "must not be negative"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    std::string file = dir.File("settings.json");
    std::ofstream(file) << c.text;
    Log log;
    ServiceSettings s = LoadServiceSettings(dir.path(), log);
    ASSERT_EQ(log.Lines().size(), 1u) << c.text;
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find(file), std::string::npos) << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    EXPECT_EQ(ReadFile(file), c.text);
    EXPECT_FALSE(s.adsUserConsent);
    EXPECT_EQ(s.storeUrl, ServiceSettings{}.storeUrl);
    EXPECT_EQ(s.remoteConfigMinFetchIntervalSeconds, 0.0);
    // A faulty field costs only itself; the rest of a readable file still counts.
    bool fieldFault = std::string(c.text).find("analyticsAvailable") != std::string::npos;
    // The default is true. For the negative interval the text names the field, so false is
    // expected; for the broken JSON it does not, so true is.
    EXPECT_EQ(s.analyticsAvailable, !fieldFault) << c.text;
  }
}

TEST(DataDir, FollowsTheBaseDirectoryRules) {
  // Copies the value, since the pointer from getenv may not survive a later setenv, and keeps an
  // unset variable distinct from an empty one.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v)
      setenv(name, v->c_str(), 1);
    else
      unsetenv(name);
  };
  auto xdg = keep("XDG_DATA_HOME"), home = keep("HOME");
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  // The checks up to the restores are EXPECT, because a failed ASSERT would return early and leave
  // the changed variables to later tests in this process.
  EXPECT_EQ(DataDir(), "/data/xdg/penstroke");
  setenv("XDG_DATA_HOME", "relative/xdg", 1);  // relative: ignored
  EXPECT_EQ(DataDir(), "/home/player/.local/share/penstroke");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataDir(), "/home/player/.local/share/penstroke");
  SetDataDirOverride("/chosen/dir");
  EXPECT_EQ(DataDir(), "/chosen/dir");
  SetDataDirOverride("");
  EXPECT_EQ(DataDir(), "/home/player/.local/share/penstroke");
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
}  // namespace ps
