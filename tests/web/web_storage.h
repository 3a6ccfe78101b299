// Test access to the stand-in local storage of storage_pre.js.
#pragma once

#include <cstdlib>
#include <string>

namespace webtest {

extern "C" {

void StorageClear();                                     // empties it, counts from zero, accepts writes
void StorageRefuse(int refuse);                          // 1: every write throws, as a full storage does
int StorageWrites();                                     // writes since the last clear
void StorageSetRaw(const char* key, const char* value);  // bypasses the write count
char* StorageGetRaw(const char* key);                    // malloc'd, or null
void StorageHide(int hide);                              // 1: the page has no local storage at all
}

// The raw text of an entry; `missing` when there is none.
inline std::string StorageGet(const std::string& key, const std::string& missing = "<none>") {
  char* p = StorageGetRaw(key.c_str());
  if (!p) return missing;
  std::string s(p);
  free(p);
  return s;
}

}  // namespace webtest
