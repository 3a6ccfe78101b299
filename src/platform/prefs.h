// The key -> integer preference store that holds all progress. Get reads 0 for a key never
// written; a set is durable when it returns; an unchanged value is not rewritten.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace ps {

class Log;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual std::map<std::string, int> All() const = 0;
};

// The values in memory: the store of tests, and the cache every durable store reads through.
// A durable store derives and writes each changed value in Persist; unchanged values are not
// rewritten.
class MemoryStore : public PreferenceStore {
 public:
  MemoryStore() = default;
  explicit MemoryStore(std::map<std::string, int> values) : values_(std::move(values)) {}
  int GetInt(const std::string& key, int fallback = 0) const final {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void SetInt(const std::string& key, int value) final {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    Persist(key, value);
  }
  bool HasKey(const std::string& key) const final { return values_.count(key) > 0; }
  std::map<std::string, int> All() const final { return values_; }

 protected:
  // Makes one changed value durable before SetInt returns.
  virtual void Persist(const std::string&, int) {}

 private:
  std::map<std::string, int> values_;
};

// Opens (or creates) the SQLite store at `path`. A file that cannot be opened or read is moved
// aside to a name beside it, never deleted; `log` gets a line naming both files, and a fresh
// store is started. Returns an in-memory store only if even a fresh file cannot be made.
std::unique_ptr<PreferenceStore> OpenSqliteStore(const std::string& path, Log& log);

// The platform's own durable store of progress for the data folder `dataDir`: on the desktop
// the SQLite file `dataDir`/progress.db (OpenSqliteStore); in the browser the page's local
// storage, one entry per key under the name `dataDir`/progress/KEY, so it survives a reload.
std::unique_ptr<PreferenceStore> OpenProgressStore(const std::string& dataDir, Log& log);

}  // namespace ps
