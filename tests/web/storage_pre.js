// Node has no local storage: the web back ends' tests get a stand-in with the browser's
// interface (values kept as strings) that counts writes and can be told to refuse them.
if (typeof localStorage === "undefined") {
  var psStorage = {
    items: new Map(),
    writes: 0,
    refuse: false,
    get length() { return this.items.size; },
    key: function (i) { return i < this.items.size ? Array.from(this.items.keys())[i] : null; },
    getItem: function (k) { return this.items.has(String(k)) ? this.items.get(String(k)) : null; },
    setItem: function (k, v) {
      if (this.refuse) throw new Error("QuotaExceededError");
      this.writes++;
      this.items.set(String(k), String(v));
    },
    removeItem: function (k) { this.items.delete(String(k)); },
    clear: function () { this.items.clear(); },
  };
  globalThis.localStorage = psStorage;
}
