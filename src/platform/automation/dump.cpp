/*
 * Builds a JSON snapshot of an engine by walking its state once and asking each component to
 * describe itself. Dump fills the document section by section and, for each object's components,
 * calls DumpComponentFields, which hands a ScalarDumper to the component so that the fields it
 * visits land in a JSON object. WriteJsonFile stores such a document on disk.
 */
#include "platform/automation/dump.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace ps {
namespace {

using nlohmann::json;

// Floats are rounded to 6 significant decimals so dumps read cleanly and compare stably.
json Num(float v) {
  // JSON has no NaN or infinity, so those become null. As an example of the rounding, 0.1f widens
  // to about 0.1000000015, scales to 100000.0015, rounds to 100000 and comes out as 0.1.
  if (!std::isfinite(v)) return nullptr;
  return std::round(static_cast<double>(v) * 1e6) / 1e6;
}

// The visitor interface passes mutable references, but this one only reads them. Two fields of the
// same name share one key, and the later one wins.
class ScalarDumper : public FieldVisitor {
 public:
  explicit ScalarDumper(json& out) : out_(out) {}
  void Field(const char* name, int& v) override { out_[name] = v; }
  void Field(const char* name, float& v) override { out_[name] = Num(v); }
  void Field(const char* name, bool& v) override { out_[name] = v; }
  void Field(const char* name, std::string& v) override { out_[name] = v; }

 private:
  json& out_;
};

}  // namespace

json DumpComponentFields(Component& c) {
  json fields = json::object();
  ScalarDumper d(fields);
  c.DescribeFields(d);
  return fields;
}

json Dump(Engine& engine, const DumpHooks& hooks) {
  json doc;
  doc["scene"] = {{"index", engine.ActiveSceneIndex()}, {"name", engine.ActiveSceneName()}};
  doc["frame"] = engine.FrameCount();
  doc["time"] = Num(engine.Time());
  // Starts as an object so that a run without prefs gives {} rather than null.
  json prefs = json::object();
  for (const auto& [k, v] : engine.prefs().All()) prefs[k] = v;
  doc["prefs"] = prefs;
  json log = json::array();
  for (const auto& line : engine.log().Lines()) log.push_back(line.text);
  doc["log"] = log;
  doc["analytics"] = hooks.analyticsEvents ? json(hooks.analyticsEvents()) : json::array();
  doc["openedLinks"] = engine.openedLinks();
  json objects = json::array();
  engine.ForEachObject([&](Object& o) {
    json e;
    e["path"] = o.Path();
    e["name"] = o.Name();
    e["tag"] = o.Tag();
    e["layer"] = o.Layer();
    e["active"] = o.ActiveSelf();
    Vec3 p = o.Position();
    e["position"] = {Num(p.x), Num(p.y), Num(p.z)};
    e["rotation"] = Num(o.Rotation());
    Vec3 s = o.LocalScale();
    e["scale"] = {Num(s.x), Num(s.y), Num(s.z)};
    // Hooks run after the fields above and can replace them, but "components" is written later and
    // overrides theirs.
    for (const auto& extra : hooks.objectExtras) extra(o, e);
    json comps = json::array();
    for (const auto& c : o.Components())
      comps.push_back(
          {{"type", c->TypeName()}, {"enabled", c->Enabled()}, {"fields", DumpComponentFields(*c)}});
    e["components"] = comps;
    objects.push_back(std::move(e));
  });
  doc["objects"] = objects;
  return doc;
}

bool WriteJsonFile(const std::string& path, const json& doc) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "penstroke: %s: cannot be written\n", path.c_str());
    return false;
  }
  out << doc.dump(2) << "\n";
  return static_cast<bool>(out);
}

}  // namespace ps
