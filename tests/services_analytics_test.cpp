/*
 * Checks the local analytics and social services. Both hold back their start-up callbacks until
 * the next pump, but analytics runs its continuation on the worker thread while the pump waits for
 * it. Events are kept in a per-instance list and appended to a file as one JSON object per line,
 * and the list keeps working when the file cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "platform/log.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_social.h"
#include "platform/services/worker.h"
#include "services_test_server.h"

namespace ps {
namespace {

TEST(LocalAnalytics, DependencyCheckAnswersTheSettingFromAWorkerThread) {
  for (bool available : {true, false}) {
    Worker worker;
    Log log;
    LocalAnalytics analytics(worker, log, available, "");
    std::optional<DependencyStatus> status;
    std::thread::id thread;
    analytics.CheckAndFixDependencies([&](DependencyStatus s) {
      status = s;
      thread = std::this_thread::get_id();
      // The game's continuation logs and sends the app-open event from here.
      log.Info(std::string("check: ") + DependencyStatusName(s));
      // Runs on the worker while the game thread is blocked in Pump, so LogEvent must not need
      // anything that Pump holds during the wait, or both would hang.
      analytics.LogEvent(AnalyticsSdk::kAppOpenEvent);
    });
    EXPECT_FALSE(status) << "the check must not finish inside the call";
    analytics.Pump();
    // Reading status without a lock relies on Pump returning only after the continuation has
    // finished.
    ASSERT_TRUE(status) << "the game thread waits for the continuation";
    EXPECT_EQ(*status, available ? DependencyStatus::kAvailable : DependencyStatus::kUnavailableMissing);
    EXPECT_EQ(thread, worker.ThreadId());
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains(available ? "check: Available" : "check: UnavailableMissing"));
    EXPECT_EQ(analytics.SentEvents(), std::vector<std::string>{"app_open"});
    analytics.Pump();
    EXPECT_EQ(analytics.SentEvents().size(), 1u) << "the continuation runs once";
  }
}

TEST(LocalAnalytics, EventsAreAppendedAsJsonLines) {
  test::TempDir dir;
  Worker worker;
  Log log;
  // The sub folder does not exist yet, so the service has to create it.
  std::string file = dir.File("sub/analytics.jsonl");
  {
    LocalAnalytics analytics(worker, log, true, file);
    analytics.LogEvent("app_open");
    analytics.LogEvent("Playing_mode_1_level_12");
  }
  // The first instance is destroyed before this one opens the same file. SentEvents covers only
  // this instance, so it lists one event while the file holds three.
  LocalAnalytics again(worker, log, true, file);  // a later run appends
  again.LogEvent("click_cross_promotion");
  EXPECT_EQ(again.SentEvents(), std::vector<std::string>{"click_cross_promotion"});

  std::ifstream in(file);
  std::vector<std::string> names;
  // UTC time with exactly three digits of milliseconds, such as 2024-05-01T14:03:07.250Z.
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    names.push_back(j.at("name").get<std::string>());
    EXPECT_TRUE(std::regex_match(j.at("time").get<std::string>(), iso)) << line;
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"app_open", "Playing_mode_1_level_12", "click_cross_promotion"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(LocalAnalytics, AnUnwritableFileIsReportedOnceAndEventsStillCount) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("taken"));  // a folder where the file should be
  Worker worker;
  Log log;
  LocalAnalytics analytics(worker, log, true, dir.File("taken"));
  analytics.LogEvent("a");
  analytics.LogEvent("b");
  EXPECT_EQ(analytics.SentEvents(), (std::vector<std::string>{"a", "b"}));
  // Two events failed to reach the file, but only the first failure is logged.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, Log::Level::kError);
}

TEST(LocalSocial, InitialisesAFrameLaterAndReportsVisibility) {
  for (bool succeeds : {true, false}) {
    Log log;
    LocalSocial social(log, succeeds);
    int initCalls = 0;
    std::vector<bool> shown;
    social.Init([&] { ++initCalls; }, [&](bool s) { shown.push_back(s); });
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(initCalls, 0);
    social.Pump();
    // The callback runs whether or not initialisation succeeded; IsInitialized tells the two
    // apart.
    EXPECT_EQ(initCalls, 1);
    EXPECT_EQ(social.IsInitialized(), succeeds);
    social.Pump();
    EXPECT_EQ(initCalls, 1);

    social.SimulateVisibility(false);
    social.SimulateVisibility(true);
    // No pump comes between, so visibility changes reach the handler inside the call.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    social.ActivateApp();
    EXPECT_EQ(log.Count(LocalSocial::kActivatedLine), 1);
  }
}

}  // namespace
}  // namespace ps
