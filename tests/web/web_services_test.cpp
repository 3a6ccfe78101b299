// The browser's service back ends: analytics lines in local storage, jobs without threads,
// remote settings beside the page, links in a new tab.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/config_source.h"
#include "platform/services/event_log.h"
#include "platform/services/link_opener.h"
#include "platform/services/local_analytics.h"
#include "platform/services/worker.h"
#include "web_storage.h"

namespace {

int LinesWith(const ps::Log& log, const std::string& part) {
  int n = 0;
  for (const auto& line : log.Lines()) n += line.text.find(part) != std::string::npos;
  return n;
}

TEST(WebEventLog, LinesBuildUpUnderTheFileNameAndAnalyticsUsesThem) {
  webtest::StorageClear();
  const std::string file = "/data/penstroke/analytics.jsonl";
  EXPECT_TRUE(ps::AppendEventLine(file, "{\"name\":\"a\"}\n"));
  EXPECT_TRUE(ps::AppendEventLine(file, "{\"name\":\"b\"}\n"));
  EXPECT_EQ(webtest::StorageGet(file), "{\"name\":\"a\"}\n{\"name\":\"b\"}\n");

  ps::Worker worker;
  ps::Log log;
  ps::LocalAnalytics analytics(worker, log, true, "/other/analytics.jsonl");
  analytics.LogEvent("app_open");
  std::string stored = webtest::StorageGet("/other/analytics.jsonl");
  EXPECT_EQ(stored.rfind("{\"name\":\"app_open\",\"time\":\"", 0), 0u) << stored;
  EXPECT_EQ(stored.back(), '\n');
  EXPECT_TRUE(log.Lines().empty());
}

// The stored log shares the page's quota with the progress: it keeps only its newest whole
// lines, and a refused write is reported, never fatal.
TEST(WebEventLog, TheStoredLogKeepsItsNewestWholeLinesAndSurvivesARefusal) {
  webtest::StorageClear();
  const std::string file = "events";
  const std::string line = std::string(99, 'x') + "\n";  // 100 characters
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(ps::AppendEventLine(file, std::to_string(i % 10) + line));
  std::string stored = webtest::StorageGet(file);
  EXPECT_LE(stored.size(), 64u * 1024u);
  EXPECT_GT(stored.size(), 60u * 1024u);
  EXPECT_EQ(stored.size() % 101, 0u) << "only whole lines are kept";
  EXPECT_EQ(stored.substr(stored.size() - 101), "9" + line) << "the newest line is last";

  webtest::StorageRefuse(1);
  EXPECT_FALSE(ps::AppendEventLine(file, "lost\n"));
  ps::Worker worker;
  ps::Log log;
  ps::LocalAnalytics analytics(worker, log, true, file);
  analytics.LogEvent("a");
  analytics.LogEvent("b");
  EXPECT_EQ(LinesWith(log, "could not append"), 1) << "one line, not one per event";
  EXPECT_EQ(analytics.SentEvents(), (std::vector<std::string>{"a", "b"}));
  webtest::StorageRefuse(0);
}

TEST(WebWorker, AJobRunsBeforeRunAndWaitReturnsAndTheWorkerStaysUsable) {
  ps::Worker worker;
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) {
    worker.RunAndWait([&order, i] { order.push_back(i); });
    order.push_back(10 + i);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 10, 1, 11, 2, 12}));
  EXPECT_THROW(worker.RunAndWait([] { throw std::runtime_error("job"); }), std::runtime_error);
  bool ran = false;
  worker.RunAndWait([&ran] { ran = true; });
  EXPECT_TRUE(ran) << "a job that threw does not leave the worker taken";
}

// Under node there is no page: a plain path stays a file in the data folder; links pass as
// they are. (In the browser the same path is resolved against the page's address.)
TEST(WebConfigSource, WithoutAPageAPlainPathIsAFileInTheDataFolder) {
  struct Case {
    const char* source;
    const char* expected;
  };
  for (Case c : {Case{"remote_config.json", "/data/penstroke/remote_config.json"},
                 Case{"https://example.com/rc.json", "https://example.com/rc.json"},
                 Case{"ftp://example.com/rc.json", "ftp://example.com/rc.json"}, Case{"", ""}}) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(ps::ResolveConfigSource("/data/penstroke", c.source), c.expected);
  }
}

TEST(WebLinks, OnlyHttpLinksReachTheOpenerAndAMissingBrowserIsReported) {
  ps::Engine engine;
  engine.linkOpener = ps::SystemLinkOpener(engine.log());
  EXPECT_FALSE(ps::OpenLink(engine, "javascript:alert(1)"));
  EXPECT_FALSE(ps::OpenLink(engine, "file:///etc/passwd"));
  EXPECT_EQ(LinesWith(engine.log(), "Refused"), 2);
  EXPECT_TRUE(ps::OpenLink(engine, "https://example.com/store"));
  EXPECT_EQ(engine.openedLinks(), std::vector<std::string>{"https://example.com/store"});
  EXPECT_EQ(LinesWith(engine.log(), "Could not open a browser tab"), 1) << "node has no window to open";
}

}  // namespace
