/*
 * Lets C++ tests steer and inspect the page's localStorage through small JavaScript bodies, with
 * strings crossing as UTF-8 pointers.
 */
#include "web_storage.h"

#include <emscripten.h>

namespace webtest {

extern "C" {

// clang-format off
EM_JS(void, StorageClear, (), {
  localStorage.clear();
  localStorage.writes = 0;
  localStorage.refuse = false;
});
EM_JS(void, StorageRefuse, (int refuse), { localStorage.refuse = !!refuse; });
EM_JS(int, StorageWrites, (), { return localStorage.writes; });
EM_JS(void, StorageSetRaw, (const char* key, const char* value),
      { localStorage.items.set(UTF8ToString(key), UTF8ToString(value)); });
// An empty entry still yields a one-byte buffer, so null means absent; "12" takes three bytes with
// its terminator.
EM_JS(char*, StorageGetRaw, (const char* key), {
  var v = localStorage.getItem(UTF8ToString(key));
  if (v === null) return 0;
  var size = lengthBytesUTF8(v) + 1;
  var p = _malloc(size);
  stringToUTF8(v, p, size);
  return p;
});
EM_JS(void, StorageHide, (int hide), {
  if (hide) {
    globalThis.psHiddenStorage = globalThis.localStorage;
    delete globalThis.localStorage;
  } else if (globalThis.psHiddenStorage) {
    // The same object returns with its entries; without an earlier hide this branch is skipped.
    globalThis.localStorage = globalThis.psHiddenStorage;
  }
});
// clang-format on
}

}  // namespace webtest
