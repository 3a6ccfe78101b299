// The SQLite preference store: defaults, durability across a killed process, damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/prefs.h"

namespace ps {
namespace {

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running in parallel out of each other's folders.
    dir = fs::temp_directory_path() / ("penstroke-store-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed earlier run may have left a folder under the same process id.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "progress.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string path;
  Log log;
};

TEST_F(StoreTest, UnsetKeysReadZeroAndValuesSurviveReopening) {
  {
    // The inner scope destroys this store before the second one opens, so the later reads come
    // from the file and not from memory.
    auto store = OpenSqliteStore(path, log);
    EXPECT_EQ(store->GetInt("Coin"), 0);
    EXPECT_FALSE(store->HasKey("Coin"));
    store->SetInt("Coin", 250);
    store->SetInt("M1StarLevel7", 3);
    store->SetInt("Coin", 300);
  }
  auto store = OpenSqliteStore(path, log);
  EXPECT_EQ(store->GetInt("Coin"), 300);
  EXPECT_EQ(store->GetInt("M1StarLevel7"), 3);
  // Three sets but two keys: the second write to "Coin" replaces the first.
  EXPECT_EQ(store->All().size(), 2u);
  EXPECT_TRUE(log.Lines().empty());
}

// The child reports through the pipe once SetInt has returned, then is killed with its store still
// open. No destructor runs, so the value survives only if SetInt itself had already handed it to
// the file.
TEST_F(StoreTest, ValueSetByKilledProcessIsThere) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log childLog;
    auto store = OpenSqliteStore(path, childLog);
    store->SetInt("SceneUnlockedBM", 13);
    char c = 1;
    (void)!write(ready[1], &c, 1);  // the set has returned
    // Keeps the store open until the signal comes; returning would let it close normally.
    pause();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Confirms that the child was killed and did not reach its own exit.
  ASSERT_TRUE(WIFSIGNALED(status));
  close(ready[0]);
  close(ready[1]);
  auto store = OpenSqliteStore(path, log);
  EXPECT_EQ(store->GetInt("SceneUnlockedBM"), 13);
}

TEST_F(StoreTest, GarbageFileIsMovedAsideAndFreshStoreWorks) {
  {
    std::ofstream out(path, std::ios::binary);
    // A fixed pattern, the same on every run: it begins 0, 239, 222, so it cannot match the text
    // header that opens an SQLite file.
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) & 0xff));
  }
  auto before = fs::file_size(path);
  auto store = OpenSqliteStore(path, log);
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string& msg = log.Lines()[0].text;
  EXPECT_NE(msg.find(path), std::string::npos);
  // The damaged file still exists, unchanged, under the name the message gives.
  std::string aside;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find("progress.db.damaged-") == 0 &&
        entry.path().extension() != ".db-wal")
      aside = entry.path().string();
  ASSERT_FALSE(aside.empty());
  EXPECT_NE(msg.find(aside), std::string::npos);
  EXPECT_EQ(fs::file_size(aside), before);
  store->SetInt("Coin", 5);
  // Closes the replacement store so that the last check reads the value back from disk.
  store.reset();
  EXPECT_EQ(OpenSqliteStore(path, log)->GetInt("Coin"), 5);
}

}  // namespace
}  // namespace ps
