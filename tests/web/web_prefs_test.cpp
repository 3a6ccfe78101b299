// The browser's progress store over local storage (a stand-in with the browser's interface).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log.h"
#include "platform/prefs.h"
#include "web_storage.h"

namespace {

const std::string kDir = "/data/penstroke";
const std::string kPrefix = kDir + "/progress/";

class WebPrefs : public ::testing::Test {
 protected:
  void SetUp() override { webtest::StorageClear(); }
  void TearDown() override { webtest::StorageHide(0); }
  ps::Log log;
};

TEST_F(WebPrefs, ValuesSurviveReopeningAndLandAsTextWhenSet) {
  {
    auto store = ps::OpenProgressStore(kDir, log);
    EXPECT_EQ(store->GetInt("M1StarLevel1"), 0);
    EXPECT_EQ(store->GetInt("Coin", 7), 7);
    store->SetInt("M1StarLevel1", 3);
    store->SetInt("Coin", -250);
    // Written through at once: another reader sees it before the store goes away.
    EXPECT_EQ(webtest::StorageGet(kPrefix + "M1StarLevel1"), "3");
    EXPECT_EQ(webtest::StorageGet(kPrefix + "Coin"), "-250");
  }
  auto reopened = ps::OpenProgressStore(kDir, log);
  EXPECT_EQ(reopened->GetInt("M1StarLevel1"), 3);
  EXPECT_EQ(reopened->GetInt("Coin"), -250);
  EXPECT_TRUE(reopened->HasKey("Coin"));
  EXPECT_FALSE(reopened->HasKey("Pen3"));
  EXPECT_EQ(reopened->All(), (std::map<std::string, int>{{"Coin", -250}, {"M1StarLevel1", 3}}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WebPrefs, AnUnchangedValueIsNotRewritten) {
  auto store = ps::OpenProgressStore(kDir, log);
  store->SetInt("SceneUnlockedBM", 4);
  int writes = webtest::StorageWrites();
  store->SetInt("SceneUnlockedBM", 4);
  EXPECT_EQ(webtest::StorageWrites(), writes);
  store->SetInt("SceneUnlockedBM", 5);
  EXPECT_EQ(webtest::StorageWrites(), writes + 1);
}

// Whatever the page's storage holds, the store opens: entries that are not integers read as
// never written and are named in the log; other pages' and folders' entries are not ours.
TEST_F(WebPrefs, ForeignAndDamagedEntriesNeverBreakOpening) {
  struct Entry {
    const char* key;
    const char* text;
    bool kept;
  };
  const Entry entries[] = {
      {"Fine", "12", true},           {"Negative", "-3", true}, {"Empty", "", false},
      {"Words", "three", false},      {"Float", "2.5", false},  {"Trailing", "4 ", false},
      {"Huge", "99999999999", false}, {"Hex", "0x10", false},
  };
  for (const Entry& e : entries) webtest::StorageSetRaw((kPrefix + e.key).c_str(), e.text);
  webtest::StorageSetRaw("/other/penstroke/progress/Coin", "5");
  webtest::StorageSetRaw("unrelated", "x");

  auto store = ps::OpenProgressStore(kDir, log);
  int damaged = 0;
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.key);
    EXPECT_EQ(store->HasKey(e.key), e.kept);
    if (!e.kept) ++damaged;
  }
  EXPECT_EQ(store->GetInt("Fine"), 12);
  EXPECT_EQ(store->GetInt("Negative"), -3);
  EXPECT_FALSE(store->HasKey("Coin"));
  EXPECT_EQ(static_cast<int>(log.Lines().size()), damaged);
  // A damaged entry is replaced by the next set.
  store->SetInt("Words", 2);
  EXPECT_EQ(webtest::StorageGet(kPrefix + "Words"), "2");
}

TEST_F(WebPrefs, WithoutStorageOrWithWritesRefusedTheGameKeepsPlaying) {
  webtest::StorageHide(1);
  auto memoryOnly = ps::OpenProgressStore(kDir, log);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("in memory only"), std::string::npos);
  memoryOnly->SetInt("Coin", 10);
  EXPECT_EQ(memoryOnly->GetInt("Coin"), 10);
  webtest::StorageHide(0);

  auto store = ps::OpenProgressStore(kDir, log);
  webtest::StorageRefuse(1);
  store->SetInt("Coin", 20);  // a full storage: reported on stderr, the run goes on
  EXPECT_EQ(store->GetInt("Coin"), 20);
  webtest::StorageRefuse(0);
  EXPECT_EQ(webtest::StorageGet(kPrefix + "Coin"), "<none>");
}

}  // namespace
