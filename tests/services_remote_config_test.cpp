/*
 * Checks the local remote config, which reads a JSON object from a file or over HTTP and serves
 * its values as text. A fetch completes during a later pump and only stores what it read;
 * activation then makes those values visible. The tests also cover throttling, the cache lifetime
 * and failed fetches, which leave the active values alone. Those that depend on time pass in their
 * own clock and move it by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/services/local_remote_config.h"
#include "services_test_server.h"

namespace ps {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

void Write(const std::string& path, const std::string& text) {
  // Replaces the old content, and the temporary stream closes here, so a fetch that follows sees
  // the whole text.
  std::ofstream(path) << text;
}

// Pumps as the game does once a frame until the fetch completes, for at most a few seconds.
std::optional<FetchOutcome> FetchAndWait(LocalRemoteConfig& rc, std::chrono::seconds cacheLifetime = 0s) {
  std::optional<FetchOutcome> outcome;
  rc.FetchAsync(cacheLifetime, [&](FetchOutcome o) { outcome = o; });
  EXPECT_FALSE(outcome) << "completion must not run inside the call";
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!outcome && std::chrono::steady_clock::now() < deadline) {
    rc.Pump();
    if (!outcome) std::this_thread::sleep_for(1ms);
  }
  // Still empty if the time ran out, which compares unequal to every outcome and so fails the
  // caller's check.
  return outcome;
}

TEST(LocalRemoteConfig, FileValuesAppearOnlyAfterActivation) {
  test::TempDir dir;
  std::string file = dir.File("remote.json");
  Write(file, R"({"image_url_game": "https://example.com/a.png", "count": 3, "on": true})");
  LocalRemoteConfig rc({.source = file});
  std::optional<FetchOutcome> outcome;
  rc.FetchAsync(0s, [&](FetchOutcome o) { outcome = o; });
  EXPECT_EQ(rc.Info().status, LastFetchStatus::kPending);
  rc.Pump();
  ASSERT_EQ(outcome, FetchOutcome::kCompleted) << "a file is read at the next frame";
  EXPECT_EQ(rc.Info().status, LastFetchStatus::kSuccess);
  EXPECT_EQ(rc.GetString("image_url_game"), "") << "fetched values wait for activation";

  std::vector<bool> changes;
  // The values switch inside this call; only the report of whether anything changed waits for a
  // pump. The second activation has nothing new, hence true and then false.
  rc.ActivateAsync([&](bool changed) { changes.push_back(changed); });
  EXPECT_EQ(rc.GetString("image_url_game"), "https://example.com/a.png");
  EXPECT_EQ(rc.GetString("count"), "3");
  EXPECT_EQ(rc.GetString("on"), "true");
  EXPECT_EQ(rc.GetString("crosspromotion_url_game"), "");
  rc.ActivateAsync([&](bool changed) { changes.push_back(changed); });
  EXPECT_TRUE(changes.empty()) << "activation results arrive on the next pump";
  rc.Pump();
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  // A failed later fetch leaves the active values alone.
  Write(file, "{broken");
  // Activating after this failure must not bring in an empty or half-read set, so "count" stays
  // "3".
  EXPECT_EQ(FetchAndWait(rc), FetchOutcome::kFaulted);
  rc.ActivateAsync();
  EXPECT_EQ(rc.GetString("count"), "3");
}

TEST(LocalRemoteConfig, UnusableSourcesFailWithAnError) {
  test::TempDir dir;
  Write(dir.File("list.json"), "[1, 2]");
  Write(dir.File("bad.json"), "{\"a\": ");
  const std::string sources[] = {"",
                                 dir.File("missing.json"),
                                 dir.File("list.json"),
                                 dir.File("bad.json"),
                                 "ftp://127.0.0.1/remote.json",
                                 "file:///etc/hostname"};
  for (const std::string& source : sources) {
    LocalRemoteConfig rc({.source = source});
    EXPECT_EQ(FetchAndWait(rc), FetchOutcome::kFaulted) << source;
    EXPECT_EQ(rc.Info().status, LastFetchStatus::kFailure) << source;
    EXPECT_EQ(rc.Info().failureReason, FetchFailureReason::kError) << source;
  }
}

TEST(LocalRemoteConfig, FetchesTooCloseTogetherAreThrottledUntilTheIntervalEnds) {
  test::TempDir dir;
  Write(dir.File("r.json"), R"({"k": "v"})");
  // The service reads this variable through the lambda's reference, so time stands still unless
  // the test moves it.
  Clock::time_point now = Clock::time_point{} + 1000h;
  LocalRemoteConfig rc({.source = dir.File("r.json"), .minFetchInterval = 60s, .now = [&] { return now; }});
  EXPECT_EQ(FetchAndWait(rc), FetchOutcome::kCompleted);
  const Clock::time_point first = now;
  now += 10s;
  EXPECT_EQ(FetchAndWait(rc), FetchOutcome::kFaulted);
  FetchInfo info = rc.Info();
  EXPECT_EQ(info.status, LastFetchStatus::kFailure);
  EXPECT_EQ(info.failureReason, FetchFailureReason::kThrottled);
  // The wait counts from the last successful fetch, not from the refused one: with a first fetch
  // at T and a refusal at T + 10 s, it ends at T + 60 s. A fetch at exactly that moment is allowed
  // again.
  EXPECT_EQ(info.throttledEndTime, first + 60s);
  EXPECT_EQ(info.fetchTime, first);
  now = first + 60s;
  EXPECT_EQ(FetchAndWait(rc), FetchOutcome::kCompleted);
  EXPECT_EQ(rc.Info().status, LastFetchStatus::kSuccess);
}

TEST(LocalRemoteConfig, CacheLifetimeServesTheLastFetchWithoutReading) {
  test::TempDir dir;
  std::string file = dir.File("r.json");
  Write(file, R"({"k": "old"})");
  Clock::time_point now = Clock::time_point{} + 1000h;
  LocalRemoteConfig rc({.source = file, .now = [&] { return now; }});
  ASSERT_EQ(FetchAndWait(rc), FetchOutcome::kCompleted);
  Write(file, R"({"k": "new"})");
  now += 30s;
  // The last fetch is 30 s old and the caller accepts 60 s, so this completes without seeing the
  // new file. A lifetime of 0 s below forces a read.
  EXPECT_EQ(FetchAndWait(rc, 60s), FetchOutcome::kCompleted);
  rc.ActivateAsync();
  EXPECT_EQ(rc.GetString("k"), "old");
  EXPECT_EQ(FetchAndWait(rc, 0s), FetchOutcome::kCompleted);
  rc.ActivateAsync();
  EXPECT_EQ(rc.GetString("k"), "new");
}

TEST(LocalRemoteConfig, FetchesOverHttp) {
  test::TestHttpServer server;
  server.Route("/remote.json", {.body = R"({"crosspromotion_url_game": "https://example.com/game"})"});
  // Well-formed JSON with a value of 300 * 1024 = 307200 characters, so it is the size that makes
  // this fetch fail, not the content.
  server.Route("/huge.json", {.body = "{\"k\": \"" + std::string(300 * 1024, 'x') + "\"}"});
  {
    LocalRemoteConfig rc({.source = server.Url("/remote.json")});
    EXPECT_EQ(FetchAndWait(rc), FetchOutcome::kCompleted);
    rc.ActivateAsync();
    EXPECT_EQ(rc.GetString("crosspromotion_url_game"), "https://example.com/game");
  }
  for (const char* path : {"/missing.json", "/huge.json"}) {
    LocalRemoteConfig rc({.source = server.Url(path)});
    EXPECT_EQ(FetchAndWait(rc), FetchOutcome::kFaulted) << path;
    EXPECT_EQ(rc.Info().failureReason, FetchFailureReason::kError) << path;
  }
  // One request for each of the three sources: pumping repeatedly while waiting must not send
  // more, and a failure is not retried.
  EXPECT_EQ(server.Requests(), 3);
}

TEST(LocalRemoteConfig, DateTimeTextIsLocalTime) {
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  // Months count from 0, so 4 is May, just as years count from 1900.
  tm.tm_mon = 4;
  tm.tm_mday = 1;
  tm.tm_hour = 14;
  tm.tm_min = 3;
  tm.tm_sec = 7;
  // Lets mktime work out daylight saving itself. Since it reads the fields as local time, the
  // expected text holds in any time zone.
  tm.tm_isdst = -1;
  EXPECT_EQ(DateTimeText(Clock::from_time_t(std::mktime(&tm))), "2024-05-01 14:03:07");
}

}  // namespace
}  // namespace ps
