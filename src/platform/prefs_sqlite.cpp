/*
 * Keeps preferences in a one-table SQLite database behind an in-memory map. Opening reads every
 * row into that map, which then answers all reads, so afterwards the database is used only when
 * SetInt meets a changed value and calls Persist. The connection passes from TryOpen to the store,
 * whose destructor closes it. If the first open fails, the file is renamed aside and the same path
 * is tried once more, with a memory-only store as the last resort.
 */
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/log.h"
#include "platform/prefs.h"

namespace ps {
namespace {

// Each set is its own transaction in a WAL-journalled database with full sync: once SetInt
// returns the value survives a killed process.
class SqliteStore : public MemoryStore {
 public:
  // Takes ownership of `db`. The loaded rows go straight to the base class, since passing them
  // through SetInt would write each one back.
  SqliteStore(sqlite3* db, std::map<std::string, int> values) : MemoryStore(std::move(values)), db_(db) {
    // Compiled once and reused for each write; ?2 feeds both the insert and the update, so two
    // binds cover both cases.
    sqlite3_prepare_v2(
        db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2", -1,
        &upsert_, nullptr);
  }
  ~SqliteStore() override {
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }

 protected:
  void Persist(const std::string& key, int value) override {
    // A statement that has been stepped must be reset before it accepts new bindings; on the first
    // call this does nothing.
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE)
      std::fprintf(stderr, "penstroke: could not store '%s': %s\n", key.c_str(), sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* upsert_ = nullptr;
};

// Opens the database and reads every row; on any fault returns null with the reason.
sqlite3* TryOpen(const std::string& path, std::map<std::string, int>& values, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "cannot open";
    // SQLite usually hands back a connection even when opening fails, so it must be closed, and
    // only after its error text has been copied.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  const char* setup =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
  char* msg = nullptr;
  if (sqlite3_exec(db, setup, nullptr, nullptr, &msg) != SQLITE_OK) {
    error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_stmt* read = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &read, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  int rc;
  while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(read, 0);
    if (key) values[reinterpret_cast<const char*>(key)] = sqlite3_column_int(read, 1);
  }
  sqlite3_finalize(read);
  // The loop stops on any code but SQLITE_ROW, and only SQLITE_DONE means the whole table was
  // read.
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

std::string AsideName(const std::string& path) {
  auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::string base = path + ".damaged-" + std::to_string(stamp);
  std::string candidate = base;
  // A second file set aside within the same second gets "-1" after the stamp, a third "-2", so no
  // earlier copy is overwritten.
  for (int n = 1; std::filesystem::exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

}  // namespace

std::unique_ptr<PreferenceStore> OpenSqliteStore(const std::string& path, Log& log) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);

  std::map<std::string, int> values;
  std::string error;
  if (sqlite3* db = TryOpen(path, values, error)) return std::make_unique<SqliteStore>(db, std::move(values));

  // Move the damaged file (and its journal files) aside; never delete progress.
  std::string aside = AsideName(path);
  std::filesystem::rename(path, aside, ec);
  // SQLite finds these files by the database's name, so they take the new name too and cannot be
  // paired with the fresh database.
  for (const char* suffix : {"-wal", "-shm"})
    if (std::filesystem::exists(path + suffix)) std::filesystem::rename(path + suffix, aside + suffix, ec);
  std::string message = "Stored progress in " + path + " could not be read (" + error +
                        "); it was moved to " + aside + " and a fresh store was started";
  log.Error(message);
  std::fprintf(stderr, "penstroke: %s\n", message.c_str());

  // The failed attempt may have read some rows before its fault; they must not appear in the fresh
  // store.
  values.clear();
  if (sqlite3* db = TryOpen(path, values, error)) return std::make_unique<SqliteStore>(db, std::move(values));
  log.Error("Could not create a store at " + path + " (" + error + "); progress is kept in memory only");
  return std::make_unique<MemoryStore>();
}

std::unique_ptr<PreferenceStore> OpenProgressStore(const std::string& dataDir, Log& log) {
  return OpenSqliteStore((std::filesystem::path(dataDir) / "progress.db").string(), log);
}

}  // namespace ps
