/*
 * Turns the text of a level file into a LevelDescription, and that into live objects. ParseLevel
 * checks the head fields and runs a Walker without an engine over the object and joint lists;
 * BuildLevelObjects runs another, with an engine, over the same stored JSON. Both walk objects,
 * then joints, gathering names and references, and call Finish last, so a reference may point
 * forwards. FieldSetter fills a component's fields through DescribeFields and adds its references
 * to the walker's lists. Faults surface as LevelFileError.
 */
#include "scenes/level_file.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>

#include "level/catalog.h"
#include "platform/engine.h"
#include "platform/physics/joints.h"
#include "scenes/component_registry.h"
#include "scenes/json_reader.h"
#include "scenes/level_objects.h"
#include "scenes/level_scene.h"

namespace ps {
namespace {

using nlohmann::json;

// Sets a component's fields from JSON by name, checking types; references are resolved
// once every object exists. Unknown names are faults.
class FieldSetter : public FieldVisitor {
 public:
  using Deferred = std::vector<std::function<void(const std::function<Object*(const std::string&)>&)>>;
  // The reader, the JSON and both lists are held by reference and must outlive the setter. The
  // lists belong to the walker and collect from one component after another.
  FieldSetter(const JsonReader& r, const json& fields, std::string place, Deferred& deferred,
              std::vector<std::pair<std::string, std::string>>& refs)
      : r_(r), fields_(fields), place_(std::move(place)), deferred_(deferred), refs_(refs) {}

  void Field(const char* name, int& v) override {
    // An absent field leaves v as the component's own initialisation set it; the other overloads
    // behave the same.
    if (auto* j = Take(name)) v = r_.Int(*j, At(name));
  }
  void Field(const char* name, float& v) override {
    if (auto* j = Take(name)) v = r_.Number(*j, At(name));
  }
  void Field(const char* name, bool& v) override {
    if (auto* j = Take(name)) v = r_.Bool(*j, At(name));
  }
  void Field(const char* name, std::string& v) override {
    if (auto* j = Take(name)) v = r_.String(*j, At(name));
  }
  void Field(const char* name, Vec2& v) override {
    if (auto* j = Take(name)) v = r_.Pair(*j, At(name));
  }
  void Field(const char* name, ColorGradient& v) override {
    if (auto* j = Take(name)) v = r_.Gradient(*j, At(name));
  }
  void Field(const char* name, std::vector<int>& v) override {
    if (auto* j = Take(name)) v = r_.Ints(*j, At(name));
  }
  void Field(const char* name, ObjectRef& v) override {
    if (auto* j = Take(name)) {
      std::string path = Path(*j, At(name));
      // The target may not exist yet, so the path is copied and the write waits for Finish. v is
      // captured by reference, so the component must still be alive at the same address when the
      // task runs.
      deferred_.push_back([&v, path](const auto& find) { v = find(path); });
    }
  }
  void Field(const char* name, std::vector<ObjectRef>& v) override {
    if (auto* j = Take(name)) {
      if (!j->is_array()) r_.Fail(At(name), "expected a list of object paths");
      std::vector<std::string> paths;
      for (size_t i = 0; i < j->size(); ++i)
        paths.push_back(Path((*j)[i], At(name) + "[" + std::to_string(i) + "]"));
      // Clearing first makes the file's list replace what the component started with; the order of
      // the file is kept.
      deferred_.push_back([&v, paths](const auto& find) {
        v.clear();
        for (const auto& p : paths) v.push_back(find(p));
      });
    }
  }
  void Field(const char* name, RefBase& v, RefBinder bind) override {
    if (auto* j = Take(name)) {
      std::string path = Path(*j, At(name));
      // v is known only as a RefBase here, so the found object goes through the binder supplied
      // with the field instead of an assignment.
      deferred_.push_back([&v, bind, path](const auto& find) { bind(v, find(path)); });
    }
  }
  void Field(const char* name, TemplateRef& v) override {
    // Just the name is stored. It is not added to refs_, so Finish does not look for an object of
    // that name.
    if (auto* j = Take(name)) v.name = r_.String(*j, At(name));
  }

  // Call this after DescribeFields: used_ holds the keys the component has asked for, so a key
  // left over, such as a misspelt one, belongs to no field.
  void CheckAllUsed() const {
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
      if (!used_.count(it.key())) r_.Fail(place_, "unknown field '" + it.key() + "'");
  }

 private:
  // Returns a pointer into fields_, or null if the key is absent, and marks a found key as used
  // for CheckAllUsed.
  const json* Take(const char* name) {
    auto it = fields_.find(name);
    if (it == fields_.end()) return nullptr;
    used_.insert(name);
    return &*it;
  }
  std::string At(const char* name) const { return place_ + "." + name; }
  // Records the path together with the place where it was written, so that Finish can still name
  // that place once the setter is gone.
  std::string Path(const json& j, const std::string& place) {
    std::string p = r_.String(j, place);
    refs_.push_back({p, place});
    return p;
  }

  const JsonReader& r_;
  const json& fields_;
  std::string place_;
  std::set<std::string> used_;
  Deferred& deferred_;
  std::vector<std::pair<std::string, std::string>>& refs_;
};

// One walker for both passes: with no engine it only checks, with one it builds.
class Walker {
 public:
  // A null engine selects the check pass.
  Walker(const JsonReader& r, Engine* engine) : r_(r), engine_(engine) {}

  void Objects(const json& list, const std::string& place, Object* parent, const std::string& prefix) {
    if (!list.is_array()) r_.Fail(place, "expected a list of objects");
    for (size_t i = 0; i < list.size(); ++i)
      Object1(list[i], place + "[" + std::to_string(i) + "]", parent, prefix);
  }

  void Joints(const json& list) {
    // ParseLevel stores null when the file has no "joints" entry.
    if (list.is_null()) return;
    if (!list.is_array()) r_.Fail("joints", "expected a list of joints");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string place = "joints[" + std::to_string(i) + "]";
      const json& j = list[i];
      r_.RequireObject(j, place);
      r_.Only(j, {"type", "object", "connected", "anchor", "limits", "motorSpeed", "maxMotorTorque"}, place);
      std::string type = r_.String(r_.Need(j, "type", place), place + ".type");
      if (type != "hinge") r_.Fail(place + ".type", "unknown joint type '" + type + "' (hinge)");
      std::string object = r_.String(r_.Need(j, "object", place), place + ".object");
      refs_.push_back({object, place + ".object"});
      std::string connected = r_.StringOr(j, "connected", "", place);
      // An empty "connected" counts as absent and is not recorded as a reference.
      if (!connected.empty()) refs_.push_back({connected, place + ".connected"});
      Vec2 anchor = r_.PairOr(j, "anchor", {}, place);
      std::optional<Vec2> limits;
      // Indexing const JSON with an absent key is not allowed, hence the contains test here and in
      // similar places below.
      if (j.contains("limits")) limits = r_.Pair(j["limits"], place + ".limits");
      float motorSpeed = r_.NumberOr(j, "motorSpeed", 0.0f, place);
      float torque = r_.NumberOr(j, "maxMotorTorque", 0.0f, place);
      // By now the fields are checked and the references recorded, which is all the check pass
      // needs from a joint.
      if (!engine_) continue;
      // The joint is made in Finish, when both objects can be found. The values are captured as
      // copies because the locals end with this round of the loop.
      deferred_.push_back([=, this](const auto& find) {
        Object* o = find(object);
        if (!o) return;
        auto* hinge = o->AddComponent<HingeJoint2D>();
        hinge->anchor = anchor;
        // With no connected object, connectedBody stays as AddComponent left it.
        if (Object* c = connected.empty() ? nullptr : find(connected)) hinge->connectedBody.BindTo(c);
        if (limits) {
          hinge->useLimits = true;
          // The pair is [lower, upper]: [-30, 45] gives lowerAngle -30 and upperAngle 45.
          hinge->lowerAngle = limits->x;
          hinge->upperAngle = limits->y;
        }
        // The torque decides whether there is a motor: a "motorSpeed" of 90 without
        // "maxMotorTorque" leaves torque at 0 and the motor settings untouched.
        if (torque > 0) {
          hinge->useMotor = true;
          hinge->motor = {motorSpeed, torque};
        }
        (void)engine_;
      });
    }
  }

  // Resolves the references against what exists (check pass) or binds them (build pass).
  void Finish(const std::function<bool(const std::string&)>& knownOutside) {
    // A path is accepted if the walk recorded it or knownOutside vouches for it; the first one
    // that fails both is reported where it was written.
    for (const auto& [path, place] : refs_)
      if (!paths_.count(path) && !knownOutside(path)) r_.Fail(place, "no object '" + path + "'");
    if (!engine_) return;
    Engine& e = *engine_;
    // FindAnywhere is the fallback for a path that FindPath does not resolve. References may be
    // bare names as well as full paths, as paths_ holds both.
    auto find = [&e](const std::string& path) -> Object* {
      if (Object* o = e.FindPath(path)) return o;
      return e.FindAnywhere(path);
    };
    // Tasks run in the order they were queued. Objects is called before Joints, so component
    // references are bound before the hinges are made.
    for (auto& d : deferred_) d(find);
  }

  // Set by Template alone, so a plain object that merely bears the name of a car or of wood does
  // not count.
  bool hasCar = false, hasSpaceCar = false, hasElevator = false, hasWood = false;
  // Matches a bare name as well as a full path.
  bool Has(const std::string& path) const { return paths_.count(path) > 0; }

 private:
  void Object1(const json& o, const std::string& place, Object* parent, const std::string& prefix) {
    r_.RequireObject(o, place);
    if (o.contains("template")) {
      if (parent) r_.Fail(place, "templates are placed at the top level only");
      Template(o, place);
      return;
    }
    // "comment" is accepted but not read, which leaves room for notes in the file.
    r_.Only(o,
            {"name", "tag", "layer", "position", "rotation", "scale", "active", "shape", "body", "trigger",
             "friction", "bounciness", "density", "look", "components", "children", "comment"},
            place);
    std::string name = r_.String(r_.Need(o, "name", place), place + ".name");
    std::string path = prefix.empty() ? name : prefix + "/" + name;
    // Both forms are recorded so that a reference may use either: a child "Wheel" of "Cart" adds
    // "Cart/Wheel" and "Wheel".
    paths_.insert(path);
    paths_.insert(name);
    std::string tag = r_.StringOr(o, "tag", "Untagged", place);
    int layer = r_.IntOr(o, "layer", kLayerDefault, place);
    // Layers serve as bit numbers in a 32-bit mask, as in the blockLayers loop of ParseLevel, so
    // 31 is the highest.
    if (layer < 0 || layer > 31) r_.Fail(place + ".layer", "must lie in 0..31");
    Vec2 position = r_.PairOr(o, "position", {}, place);
    float rotation = r_.NumberOr(o, "rotation", 0.0f, place);
    Vec2 scale = r_.PairOr(o, "scale", {1, 1}, place);
    bool active = r_.BoolOr(o, "active", true, place);
    std::optional<BodySpec> body;
    if (o.contains("body")) body = Body(o["body"], place + ".body");
    ShapeSpec shape;
    if (o.contains("shape")) shape = Shape(o["shape"], place + ".shape");
    // Read whether or not the object has a shape, so a value of the wrong type is reported either
    // way.
    SurfaceSpec surface{r_.BoolOr(o, "trigger", false, place), r_.NumberOr(o, "friction", 0.5f, place),
                        r_.NumberOr(o, "bounciness", 0.0f, place), r_.NumberOr(o, "density", 1.0f, place)};
    LookSpec look;
    if (o.contains("look")) look = Look(o["look"], place + ".look");
    // A look without a "kind" counts as a shape look, so a lone "fill" on an object without a
    // shape ends here.
    if (o.contains("look") && look.kind == LookSpec::Kind::kShape && !o.contains("shape"))
      r_.Fail(place + ".look", "a shape look needs a shape (or give the look a kind: text, hand, arrow)");
    if (look.kind != LookSpec::Kind::kShape && o.contains("shape"))
      r_.Fail(place + ".look", "a picture look draws no shape; put the shape on an object of its own");

    Object* obj = nullptr;
    // The object's own settings have all been read at this point, so a fault in them throws before
    // the object is created.
    if (engine_) {
      obj = engine_->CreateObject(name, parent);
      obj->SetTag(tag);
      obj->SetLayer(layer);
      obj->SetLocalPosition(Vec3(position, 0.0f));
      obj->SetLocalRotation(rotation);
      obj->SetLocalScale({scale.x, scale.y, 1.0f});
      if (body) AddBody(*obj, *body);
      AddShape(*obj, shape, surface, look);
      AddPicture(*obj, look);
    }
    if (o.contains("components")) Components(o["components"], place + ".components", obj);
    // The object's path becomes the prefix for its children, which is how nested paths grow.
    if (o.contains("children")) Objects(o["children"], place + ".children", obj, path);
    // Switching off comes last, once components and children are in place.
    if (obj && !active) obj->SetActive(false);
  }

  void Components(const json& list, const std::string& place, Object* obj) {
    if (!list.is_array()) r_.Fail(place, "expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string at = place + "[" + std::to_string(i) + "]";
      const json& c = list[i];
      r_.RequireObject(c, at);
      r_.Only(c, {"type", "fields", "enabled"}, at);
      std::string type = r_.String(r_.Need(c, "type", at), at + ".type");
      const ComponentFactory* factory = FindComponentFactory(type);
      if (!factory) r_.Fail(at + ".type", "unknown component type '" + type + "'");
      // The static empty object gives the reference below something lasting to bind to, and lets a
      // component without "fields" take the same route as the others.
      static const json kNoFields = json::object();
      const json& fields = c.contains("fields") ? c["fields"] : kNoFields;
      r_.RequireObject(fields, at + ".fields");
      bool enabled = r_.BoolOr(c, "enabled", true, at);
      std::unique_ptr<Component> detached;
      Component* target;
      if (obj) {
        target = factory->add(*obj);
      } else {
        // The check pass makes the component without an object, just to ask it for its fields, so
        // names and types are tested against the real class.
        detached = factory->detached();
        target = detached.get();
      }
      FieldSetter setter(r_, fields, at + ".fields", deferred_, refs_);
      // The component drives this step: it names each field and the setter answers with the JSON
      // value. CheckAllUsed relies on that having happened.
      target->DescribeFields(setter);
      setter.CheckAllUsed();
      if (obj && !enabled) target->SetEnabled(false);
      // Queued tasks refer to fields of the detached component and must go before it does. refs_
      // is kept, since it holds plain strings that Finish still has to check.
      if (!obj) deferred_.clear();  // the detached component dies here; nothing to bind
    }
  }

  BodySpec Body(const json& b, const std::string& place) {
    BodySpec spec;
    // Short form: "body": "static" sets the type and leaves the rest at the defaults of BodySpec.
    if (b.is_string()) {
      if (!ParseBodyType(b.get<std::string>(), spec.type))
        r_.Fail(place, "expected \"dynamic\", \"static\" or \"kinematic\"");
      return spec;
    }
    r_.RequireObject(b, place);
    r_.Only(b, {"type", "gravityScale", "mass", "linearDrag", "angularDrag", "fixedRotation", "bullet"},
            place);
    std::string type = r_.String(r_.Need(b, "type", place), place + ".type");
    if (!ParseBodyType(type, spec.type))
      r_.Fail(place + ".type", "expected \"dynamic\", \"static\" or \"kinematic\"");
    spec.gravityScale = r_.NumberOr(b, "gravityScale", 1.0f, place);
    spec.mass = r_.NumberOr(b, "mass", 0.0f, place);
    spec.linearDrag = r_.NumberOr(b, "linearDrag", 0.0f, place);
    spec.angularDrag = r_.NumberOr(b, "angularDrag", 0.05f, place);
    spec.fixedRotation = r_.BoolOr(b, "fixedRotation", false, place);
    // The default depends on the type, which must therefore be parsed first: true for a dynamic
    // body, false for a static or kinematic one.
    spec.bullet = r_.BoolOr(b, "bullet", spec.type == BodyType::kDynamic, place);
    return spec;
  }

  ShapeSpec Shape(const json& s, const std::string& place) {
    r_.RequireObject(s, place);
    r_.Only(s, {"type", "size", "radius", "points", "edgeRadius", "offset"}, place);
    std::string type = r_.String(r_.Need(s, "type", place), place + ".type");
    ShapeSpec spec;
    spec.offset = r_.PairOr(s, "offset", {}, place);
    if (type == "box") {
      spec.kind = ShapeSpec::Kind::kBox;
      spec.size = r_.Pair(r_.Need(s, "size", place), place + ".size");
      if (spec.size.x <= 0 || spec.size.y <= 0) r_.Fail(place + ".size", "must be positive");
    } else if (type == "circle") {
      spec.kind = ShapeSpec::Kind::kCircle;
      spec.radius = r_.Number(r_.Need(s, "radius", place), place + ".radius");
      if (spec.radius <= 0) r_.Fail(place + ".radius", "must be positive");
    } else if (type == "polygon" || type == "polyline") {
      spec.kind = type == "polygon" ? ShapeSpec::Kind::kPolygon : ShapeSpec::Kind::kPolyline;
      spec.points = r_.Points(r_.Need(s, "points", place), place + ".points");
      // A polygon needs three corners to enclose an area, a polyline two points for one segment.
      size_t need = type == "polygon" ? 3 : 2;
      if (spec.points.size() < need)
        r_.Fail(place + ".points", "needs at least " + std::to_string(need) + " points");
      spec.edgeRadius = r_.NumberOr(s, "edgeRadius", 0.0f, place);
    } else {
      r_.Fail(place + ".type", "unknown shape '" + type + "' (box, circle, polygon, polyline)");
    }
    return spec;
  }

  LookSpec Look(const json& l, const std::string& place) {
    r_.RequireObject(l, place);
    r_.Only(l,
            {"kind", "fill", "outline", "dashed", "visible", "order", "text", "height", "width", "bold",
             "points"},
            place);
    LookSpec spec;
    std::string kind = r_.StringOr(l, "kind", "shape", place);
    if (kind == "shape") {
      spec.kind = LookSpec::Kind::kShape;
    } else if (kind == "text") {
      spec.kind = LookSpec::Kind::kText;
      spec.text = r_.String(r_.Need(l, "text", place), place + ".text");
    } else if (kind == "hand") {
      spec.kind = LookSpec::Kind::kHand;
    } else if (kind == "arrow") {
      spec.kind = LookSpec::Kind::kArrow;
      spec.points = r_.Points(r_.Need(l, "points", place), place + ".points");
      if (spec.points.size() < 2) r_.Fail(place + ".points", "needs at least 2 points");
    } else {
      r_.Fail(place + ".kind", "unknown look '" + kind + "' (shape, text, hand, arrow)");
    }
    // Each kind takes only the keys it uses, so a misplaced key is reported, not ignored.
    using K = LookSpec::Kind;
    // Compares with spec.kind, so the kind must be settled before the calls below. "bold" in an
    // "arrow" look, for instance, is reported at the look's place plus ".bold"; an absent key
    // passes at once.
    auto onlyFor = [&](const char* key, std::initializer_list<K> kinds) {
      if (!l.contains(key)) return;
      for (K k : kinds)
        if (k == spec.kind) return;
      r_.Fail(place + "." + key, "not used by a '" + kind + "' look");
    };
    onlyFor("text", {K::kText});
    onlyFor("bold", {K::kText});
    onlyFor("height", {K::kText, K::kHand});
    onlyFor("width", {K::kArrow});
    onlyFor("points", {K::kArrow});
    onlyFor("dashed", {K::kShape, K::kArrow});
    onlyFor("outline", {K::kShape, K::kHand});
    // Without the key, the colour stays at the default of LookSpec; the same goes for the outline.
    if (l.contains("fill")) spec.fill = r_.ColorValue(l["fill"], place + ".fill");
    if (l.contains("outline")) spec.outline = r_.ColorValue(l["outline"], place + ".outline");
    spec.dashed = r_.BoolOr(l, "dashed", false, place);
    spec.visible = r_.BoolOr(l, "visible", true, place);
    // Text, hand and arrow looks start at order 12 and shapes at 0; an "order" in the file
    // overrides both.
    spec.sortingOrder = r_.IntOr(l, "order", spec.kind == K::kShape ? 0 : 12, place);
    spec.height = r_.NumberOr(l, "height", spec.height, place);
    spec.width = r_.NumberOr(l, "width", spec.width, place);
    spec.bold = r_.BoolOr(l, "bold", spec.bold, place);
    // Tests the final value, whether it came from the file or from the default.
    if (!(spec.height > 0)) r_.Fail(place + ".height", "must be positive");
    if (!(spec.width > 0)) r_.Fail(place + ".width", "must be positive");
    return spec;
  }

  void Template(const json& o, const std::string& place) {
    r_.Only(o,
            {"template", "name", "position", "rotation", "size", "radius", "speed", "counterClockwise", "up",
             "down", "pivot", "color", "ball", "comment"},
            place);
    std::string kind = r_.String(o["template"], place + ".template");
    PropParams p;
    p.name = r_.StringOr(o, "name", "", place);
    p.position = r_.PairOr(o, "position", {}, place);
    p.rotation = r_.NumberOr(o, "rotation", 0.0f, place);
    p.size = r_.PairOr(o, "size", {1, 1}, place);
    p.radius = r_.NumberOr(o, "radius", 0.5f, place);
    p.speed = r_.NumberOr(o, "speed", 0.0f, place);
    p.flag = r_.BoolOr(o, "counterClockwise", true, place);
    // "up" and "pivot" share p.a, and "up" wins if both are given. "pivot" is read first as the
    // fallback, so its type is checked even when it is not used.
    p.a = r_.PairOr(o, "up", r_.PairOr(o, "pivot", {}, place), place);
    p.b = r_.PairOr(o, "down", {}, place);
    if (o.contains("color")) p.color = r_.ColorValue(o["color"], place + ".color");
    // The flag is shared as well: "ball": true forces it to false whatever "counterClockwise"
    // said, and otherwise the value read above stands.
    if (r_.BoolOr(o, "ball", false, place)) p.flag = false;
    using Builder = Object* (*)(Engine&, const PropParams&);
    struct Kind {
      const char* name;
      Builder build;
      const char* defaultName;
    };
    // Each defaultName has to agree with the name its builder gives when p.name is empty, because
    // references are checked against it.
    static const Kind kKinds[] = {
        {"truck", BuildTruck, "CarRight"},       {"spaceCar", BuildSpaceCar, "CarRight"},
        {"box", BuildDeliveryBox, "Box"},        {"target", BuildGoal, "Target"},
        {"spikes", BuildSpikes, "Spikes"},       {"elevator", BuildElevator, "Elevator"},
        {"water", BuildWater, "Water"},          {"wood", BuildWood, "Wood"},
        {"pendulum", BuildPendulum, "Pendulum"}, {"seesaw", BuildSeesaw, "Seesaw"},
    };
    const Kind* k = nullptr;
    for (const Kind& candidate : kKinds)
      if (kind == candidate.name) k = &candidate;
    if (!k) r_.Fail(place + ".template", "unknown template '" + kind + "'");
    // An empty name passes, since the default name is a permitted one.
    if ((kind == "truck" || kind == "spaceCar") && !p.name.empty() && p.name != "CarLeft" &&
        p.name != "CarRight")
      r_.Fail(place + ".name", "a car is named \"CarLeft\" or \"CarRight\"");
    if (kind == "truck") hasCar = true;
    // A space car counts as a car too, so both flags are set.
    if (kind == "spaceCar") hasCar = hasSpaceCar = true;
    if (kind == "elevator") hasElevator = true;
    if (kind == "wood") hasWood = true;
    std::string name = p.name.empty() ? k->defaultName : p.name;
    // Recorded in both passes; the builder still receives p with the name as the file gave it.
    paths_.insert(name);
    if (engine_) k->build(*engine_, p);
  }

  const JsonReader& r_;
  Engine* engine_;
  // Full paths and bare names of the objects walked so far.
  std::set<std::string> paths_;
  // Each entry is the path referred to, then the place that refers to it.
  std::vector<std::pair<std::string, std::string>> refs_;
  // Filled during the walk and run by Finish in the build pass.
  FieldSetter::Deferred deferred_;
};

}  // namespace

// The order of the checks matters: the mode is settled first because the level range, the default
// background, the stroke template and the closing checks depend on it.
LevelDescription ParseLevel(const std::string& text, const std::string& file) {
  JsonReader r(file);
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser's exception is turned into LevelFileError, so callers have one type to catch; the
    // place is the parser's byte position.
    r.Fail("byte " + std::to_string(e.byte), "not valid JSON");
  }
  r.RequireObject(doc, "top level");
  r.Only(doc,
         {"mode", "level", "scene", "title", "setupStar", "line", "background", "hint", "objects", "joints",
          "comment"},
         "top level");
  LevelDescription d;
  d.file = file;
  d.mode = r.Int(r.Need(doc, "mode", "top level"), "mode");
  if (!catalog::ModeByNumber(d.mode)) r.Fail("mode", "expected 1 (basic), 2 (wood), 3 (water) or 4 (space)");
  d.level = r.Int(r.Need(doc, "level", "top level"), "level");
  // The mode was accepted just above, so the lookup is not null here. Levels count from 1.
  if (d.level < 1 || d.level > catalog::ModeByNumber(d.mode)->levels)
    r.Fail("level", "no such level in this mode");
  if (doc.contains("scene")) {
    // A level with its own scene still has to give a valid mode and level.
    d.sceneIndex = r.Int(doc["scene"], "scene");
    const auto& extra = catalog::kExtraScenes;
    if (std::find(std::begin(extra), std::end(extra), d.sceneIndex) == std::end(extra))
      r.Fail("scene", "only the extra scenes 157, 158 and 159 take a level file of their own");
  }
  d.title = r.StringOr(doc, "title", "", "top level");
  d.setupStar = r.Ints(r.Need(doc, "setupStar", "top level"), "setupStar");
  if (d.setupStar.size() != 3) r.Fail("setupStar", "expected exactly three entries [c, b, a]");
  for (int v : d.setupStar)
    if (v < 0) r.Fail("setupStar", "entries must not be negative");
  // Stays in force unless the file has a "blockLayers" list.
  d.blockLayers = kDefaultBlockLayers;
  if (doc.contains("line")) {
    const json& l = doc["line"];
    r.RequireObject(l, "line");
    r.Only(l, {"width", "pointDistance", "color", "ghostColor", "blockLayers"}, "line");
    d.lineWidth = r.NumberOr(l, "width", d.lineWidth, "line");
    d.pointDistance = r.NumberOr(l, "pointDistance", d.pointDistance, "line");
    if (d.lineWidth <= 0) r.Fail("line.width", "must be positive");
    if (d.pointDistance < 0) r.Fail("line.pointDistance", "must not be negative");
    if (l.contains("color")) d.lineColor = r.Gradient(l["color"], "line.color");
    if (l.contains("ghostColor")) d.ghostColor = r.Gradient(l["ghostColor"], "line.ghostColor");
    if (l.contains("blockLayers")) {
      // The list replaces the default mask instead of adding to it: [0, 3] gives 1 | 8 = 9, and an
      // empty list gives 0.
      d.blockLayers = 0;
      for (int layer : r.Ints(l["blockLayers"], "line.blockLayers")) {
        if (layer < 0 || layer > 31) r.Fail("line.blockLayers", "layers lie in 0..31");
        d.blockLayers |= 1u << layer;
      }
    }
  }
  d.background = r.StringOr(doc, "background", d.mode == 4 ? "space" : "paper", "top level");
  if (d.background != "paper" && d.background != "space")
    r.Fail("background", "expected \"paper\" or \"space\"");
  if (d.mode == 3) d.strokeTemplate = "WaterStroke";
  if (doc.contains("hint")) {
    // One stroke as a list of points, or several as a list of such lists.
    const json& h = doc["hint"];
    // Looks one level deeper to tell the forms apart: [[0,1],[2,3]] has a number at h[0][0] and is
    // one stroke, while [[[0,1],[2,3]]] has an array there and is a list of strokes. The tests run
    // left to right, so no empty array is indexed.
    bool several = h.is_array() && !h.empty() && h[0].is_array() && !h[0].empty() && h[0][0].is_array();
    if (h.is_array() && h.empty()) {
      // no hint
    } else if (several) {
      for (size_t i = 0; i < h.size(); ++i) {
        std::string at = "hint[" + std::to_string(i) + "]";
        d.hint.push_back(r.Points(h[i], at));
        if (d.hint.back().size() < 2) r.Fail(at, "a hint stroke needs at least 2 points");
      }
    } else {
      d.hint.push_back(r.Points(h, "hint"));
      if (d.hint.back().size() < 2) r.Fail("hint", "a hint stroke needs at least 2 points");
    }
  }
  // Shared and const, so copies of the description in scene closures use the same JSON, and each
  // build starts from unchanged data.
  d.objects = std::make_shared<const json>(r.Need(doc, "objects", "top level"));
  // An absent list becomes null, which Walker::Joints skips.
  d.joints = std::make_shared<const json>(doc.contains("joints") ? doc["joints"] : json());

  Walker check(r, nullptr);
  check.Objects(*d.objects, "objects", nullptr, "");
  check.Joints(*d.joints);
  // Paths that the file does not declare still pass if IsLevelSceneObjectPath accepts them.
  check.Finish(IsLevelSceneObjectPath);
  // The flags are complete only after the walk over the objects.
  d.hasCar = check.hasCar;
  d.hasSpaceCar = check.hasSpaceCar;
  d.hasElevator = check.hasElevator;
  d.hasWood = check.hasWood;
  if (d.mode == 1 || d.mode == 3 || d.mode == 4) {
    // The goal controller finds the goal by its name.
    if (!check.Has("Target"))
      r.Fail("objects", "a level of this mode needs a goal named \"Target\" (template \"target\")");
  }
  // Mode 2 has no need of a "Target"; wood takes its place as the required object.
  if (d.mode == 2 && !d.hasWood) r.Fail("objects", "a wood level needs wood (template \"wood\")");
  if (d.mode == 4 && !d.hasSpaceCar)
    r.Fail("objects", "a space level needs a space car (template \"spaceCar\")");
  return d;
}

void BuildLevelObjects(Engine& engine, const LevelDescription& level) {
  // Given the same file name as in ParseLevel, so a fault raised while building reads alike.
  JsonReader r(level.file);
  Walker build(r, &engine);
  build.Objects(*level.objects, "objects", nullptr, "");
  build.Joints(*level.joints);
  // ParseLevel has already checked the references, so each path is accepted and Finish goes
  // straight on to binding.
  build.Finish([](const std::string&) { return true; });
}

}  // namespace ps
