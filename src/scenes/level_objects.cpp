/*
 * Turns plain specs and PropParams into engine objects with bodies, colliders, pictures and
 * behaviour components. A prop builder creates and tags an object first, then adds what the prop
 * needs: body, shape, pictures, and a control component wired to its siblings. That order matters
 * because AddShape picks its default colour from the tag and from the body already present.
 * Pictures are closures stored on renderers and run later, so they capture copies of sizes and
 * colours instead of references to the parameters. Strokes and ghosts take another route: they are
 * registered as factories under a name.
 */
#include "scenes/level_objects.h"

#include <cmath>

#include "drawing/line.h"
#include "level/collect_wood_gc.h"
#include "level/props.h"
#include "level/target.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/render/renderers.h"
#include "scenes/prop_looks.h"
#include "vehicles/car_control.h"
#include "vehicles/gravity_car.h"

namespace ps {
namespace {

constexpr Color kOutline = kPropOutline;

// Starts a shape picture with the shared outline and hands the renderer back, since the caller
// still has to fill in the geometry for its kind (size, radius or points) and may override the
// outline.
ShapeRenderer* Look(Object& o, ShapeRenderer::Kind kind, Color fill, int order = 0) {
  auto* r = o.AddComponent<ShapeRenderer>();
  r->kind = kind;
  r->fillColor = fill;
  r->outlineColor = kOutline;
  r->outlineWidth = 0.06f;
  r->sortingOrder = order;
  return r;
}

// `local` is relative to the parent, so the child follows the parent when it moves or turns.
Object* Child(Engine& e, Object* parent, const std::string& name, Vec2 local,
              const std::string& tag = "Untagged", int layer = kLayerDefault) {
  Object* o = e.CreateObject(name, parent);
  o->SetLocalPosition(Vec3(local, 0.0f));
  o->SetTag(tag);
  o->SetLayer(layer);
  return o;
}

// The name is more than a label: the car builders read it back to decide which way the car faces,
// so an empty name means the fallback's facing too.
Object* Root(Engine& e, const PropParams& p, const std::string& fallbackName, const std::string& tag,
             int layer) {
  Object* o = e.CreateObject(p.name.empty() ? fallbackName : p.name);
  o->SetTag(tag);
  o->SetLayer(layer);
  o->SetLocalPosition(Vec3(p.position, 0.0f));
  o->SetLocalRotation(p.rotation);
  return o;
}

// Common base of strokes and ghosts. The strip draws in the object's own space, so the drawn line
// moves and turns with the body added to the same object.
Object* LineObject(Engine& e, Object* parent, const std::string& name, int layer) {
  Object* o = e.CreateObject(name, parent);
  o->SetLayer(layer);
  auto* strip = o->AddComponent<LineRenderer>();
  strip->useWorldSpace = false;
  strip->sortingOrder = 5;
  return o;
}

}  // namespace

// A known tag wins over `movable`: a static "Wood" object is still brown. For other tags the flag
// decides, and static objects share the grey of walls.
Color FillForTag(const std::string& tag, bool movable) {
  if (tag == "Wall" || tag == "Barrier") return {120, 130, 148, 255};
  if (tag == "Wood") return {176, 116, 62, 255};
  if (tag == "GaiXoay") return {222, 60, 60, 255};
  if (tag == "Box" || tag == "BoxCheck") return {246, 166, 35, 255};
  return movable ? Color{240, 120, 80, 255} : Color{120, 130, 148, 255};
}

// Tag the object and add its body before calling this; both are read here for the default colour.
// A shape without a kind adds neither collider nor picture.
void AddShape(Object& object, const ShapeSpec& shape, const SurfaceSpec& surface, const LookSpec& look) {
  Collider* collider = nullptr;
  ShapeRenderer* r = nullptr;
  // An object without a body counts as static, the same as one whose body is static.
  bool movable = object.GetComponent<Rigidbody2D>() &&
                 object.GetComponent<Rigidbody2D>()->BodyType() != BodyType::kStatic;
  Color fill = look.fill.value_or(FillForTag(object.Tag(), movable));
  switch (shape.kind) {
    case ShapeSpec::Kind::kNone:
      return;
    case ShapeSpec::Kind::kBox: {
      auto* c = object.AddComponent<BoxCollider>();
      c->SetSize(shape.size);
      c->SetOffset(shape.offset);
      collider = c;
      if (look.visible) {
        r = Look(object, ShapeRenderer::Kind::kRoundedBox, fill, look.sortingOrder);
        r->size = shape.size;
        r->offset = shape.offset;
        // Rounds by 30% of the shorter side, at most 0.08, so thin boxes keep straight edges: a
        // side of 0.2 gives 0.06, a side of 1 is capped at 0.08.
        r->cornerRadius = std::min(0.08f, std::min(shape.size.x, shape.size.y) * 0.3f);
      }
      break;
    }
    case ShapeSpec::Kind::kCircle: {
      auto* c = object.AddComponent<CircleCollider>();
      c->SetRadius(shape.radius);
      c->SetOffset(shape.offset);
      collider = c;
      if (look.visible) {
        r = Look(object, ShapeRenderer::Kind::kCircle, fill, look.sortingOrder);
        r->radius = shape.radius;
        r->offset = shape.offset;
      }
      break;
    }
    case ShapeSpec::Kind::kPolygon: {
      // Polygons and polylines carry their placement in the points themselves; `offset` is read
      // for boxes and circles.
      auto* c = object.AddComponent<PolygonCollider>();
      c->SetPoints(shape.points);
      collider = c;
      if (look.visible) {
        r = Look(object, ShapeRenderer::Kind::kPolygon, fill, look.sortingOrder);
        r->points = shape.points;
      }
      break;
    }
    case ShapeSpec::Kind::kPolyline: {
      auto* c = object.AddComponent<EdgeCollider>();
      c->SetEdgeRadius(shape.edgeRadius);
      c->SetPoints(shape.points);
      collider = c;
      if (look.visible) {
        auto* strip = object.AddComponent<LineRenderer>();
        strip->useWorldSpace = false;
        // The edge radius reaches out on both sides of the line, so the drawn width is twice the
        // radius: 0.1 draws 0.2 wide. The floor of 0.08 keeps a line with zero radius visible.
        float w = std::max(0.08f, shape.edgeRadius * 2.0f);
        strip->startWidth = strip->endWidth = w;
        strip->colorGradient = {fill, fill};
        strip->sortingOrder = look.sortingOrder;
        std::vector<Vec3> pos;
        for (Vec2 q : shape.points) pos.push_back(Vec3(q, 0.0f));
        strip->SetPositions(pos);
      }
      break;
    }
  }
  // The collider is set by now: kNone has returned and the other kinds each assigned one.
  collider->SetTrigger(surface.trigger);
  collider->SetFriction(surface.friction);
  collider->SetBounciness(surface.bounciness);
  collider->SetDensity(surface.density);
  // Still null for hidden shapes and for polylines, whose strip has no outline; `outline` and
  // `dashed` therefore act on boxes, circles and polygons.
  if (r) {
    if (look.outline) r->outlineColor = *look.outline;
    r->dashed = look.dashed;
  }
}

// Counterpart of AddShape for looks that are pictures. Shape looks and hidden ones return before a
// renderer is added, so the call has no effect on them.
void AddPicture(Object& object, const LookSpec& look) {
  if (!look.visible || look.kind == LookSpec::Kind::kShape) return;
  auto* sprite = object.AddComponent<SpriteRenderer>();
  sprite->sortingOrder = look.sortingOrder;
  Color ink = look.fill.value_or(kOutline);
  switch (look.kind) {
    case LookSpec::Kind::kText: {
      // Copied into locals so that the closure owns its values; `look` is a reference and may be
      // gone when the picture is painted.
      std::string text = look.text;
      float height = look.height;
      bool bold = look.bold;
      sprite->paint = [text, height, ink, bold](const Painter& l) {
        l.DrawText(text, {0, 0}, height, ink, bold);
      };
      break;
    }
    case LookSpec::Kind::kHand: {
      float s = look.height;
      Color skin = look.fill.value_or(Color{255, 226, 196, 255});
      Color line = look.outline.value_or(kOutline);
      // A pointing hand seen from the back, its index fingertip on the origin, the wrist down
      // and to the right so it never hides the line it traces.
      sprite->paint = [s, skin, line](const Painter& p) {
        // Scaling by `s` lets the parts below be laid out for a hand of height 1; the look's
        // height then sizes them all together.
        Painter l = p.Local(Vec2{0, 0}, 25.0f, {s, s});
        // Makes an outline by painting the part in the line colour and a smaller copy in skin
        // colour on top. Taking 0.1 off the size leaves a rim of 0.05 on each side. Parts painted
        // later cover earlier ones, so the order of the calls is the stacking order.
        auto blob = [&](Vec2 c, Vec2 size, float r) {
          l.FillRoundedBox(c, size, r, line);
          l.FillRoundedBox(c, size - Vec2{0.1f, 0.1f}, r * 0.8f, skin);
        };
        // The centre at -0.38 with a height of 0.8 puts the top edge at 0.02, which is what keeps
        // the fingertip on the origin.
        blob({0.0f, -0.38f}, {0.26f, 0.8f}, 0.13f);       // index finger
        blob({0.27f, -0.78f}, {0.24f, 0.5f}, 0.12f);      // middle finger, folded
        blob({0.1f, -1.05f}, {0.75f, 0.62f}, 0.22f);      // palm
        blob({-0.34f, -0.95f}, {0.22f, 0.46f}, 0.11f);    // thumb
        l.FillBox({0.1f, -1.45f}, {0.62f, 0.28f}, line);  // cuff
        l.FillBox({0.1f, -1.45f}, {0.52f, 0.18f}, Color{90, 150, 230, 255});
      };
      break;
    }
    case LookSpec::Kind::kArrow: {
      // An arrow needs at least two points, because the head takes its direction from the last
      // two.
      std::vector<Vec2> points = look.points;
      float width = look.width;
      bool dashed = look.dashed;
      sprite->paint = [points, width, ink, dashed](const Painter& l) {
        if (dashed) {
          // Dashes along the whole path, each a short round-capped piece.
          float dash = width * 2.5f, gap = width * 2.0f, carried = 0.0f;
          // `carried` is how much of the current dash or gap is already used up. It lives outside
          // the segment loop, so the pattern runs on around corners. With width 0.12 a dash is 0.3
          // and a gap 0.24: a first segment of 0.4 holds one dash and 0.1 of gap, and the next
          // segment starts with the remaining 0.14 of gap.
          bool on = true;
          for (size_t i = 0; i + 1 < points.size(); ++i) {
            Vec2 a = points[i], b = points[i + 1];
            float length = Distance(a, b), at = 0.0f;
            while (at < length) {
              // Stops at the end of the segment or of the current dash or gap, whichever comes
              // first.
              float piece = std::min(length - at, (on ? dash : gap) - carried);
              if (on)
                l.DrawLine(a + (b - a) * (at / length), a + (b - a) * ((at + piece) / length), width, ink);
              at += piece;
              carried += piece;
              // The small tolerance absorbs rounding in the running sum, so a dash that is
              // complete but for a rounding error ends here instead of leaving a sliver to draw.
              if (carried >= (on ? dash : gap) - 1e-4f) {
                carried = 0.0f;
                on = !on;
              }
            }
          }
        } else {
          l.StrokePolyline(points, width, width, {ink, ink});
        }
        Vec2 tip = points.back(), from = points[points.size() - 2];
        // The lower bound avoids a division by zero when the last two points coincide; the
        // direction is then zero and the head shrinks to a point.
        Vec2 dir = (tip - from) * (1.0f / std::max(1e-6f, Distance(tip, from)));
        Vec2 side{-dir.y, dir.x};
        float head = width * 3.2f;
        // The head reaches past the last point by 0.6 of its size and starts one size behind it.
        // With width 0.12 the size is 0.384: the tip lies about 0.23 beyond the last point and the
        // base is 0.768 wide.
        Vec2 headPoints[] = {tip + dir * (head * 0.6f), tip - dir * head + side * head,
                             tip - dir * head - side * head};
        l.FillConvexPolygon(headPoints, ink);
      };
      break;
    }
    // Already returned at the top; listed so that the switch names each kind.
    case LookSpec::Kind::kShape:
      break;
  }
}

// Callers fill BodySpec by position: type, gravity scale, mass, linear drag, angular drag, fixed
// rotation, bullet. Adding or moving a field in that struct changes the meaning of those lists.
Rigidbody2D* AddBody(Object& object, const BodySpec& body) {
  auto* rb = object.AddComponent<Rigidbody2D>();
  rb->SetBodyType(body.type);
  rb->SetGravityScale(body.gravityScale);
  // Zero, the default, means no explicit mass, and the body's own mass setting is left alone.
  if (body.mass > 0) rb->SetMass(body.mass);
  rb->SetLinearDrag(body.linearDrag);
  rb->SetAngularDrag(body.angularDrag);
  rb->SetFixedRotation(body.fixedRotation);
  rb->SetBullet(body.bullet);
  return rb;
}

// Strokes and ghosts are made from these names, and a level's `strokeTemplate` defaults to the
// first, so renaming one here means changing the level side too.
void RegisterLineTemplates(Engine& engine) {
  auto stroke = [](bool water) {
    // The outer call fixes `water` and returns the real factory. It is captured by value, since
    // the factory is used long after the outer call has ended.
    return [water](Engine& e, Object* parent) -> Object* {
      Object* o = LineObject(e, parent, "Stroke", kLayerGhost);
      auto* rb = o->AddComponent<Rigidbody2D>();
      rb->SetBodyType(BodyType::kDynamic);
      // Not a bullet: Box2D sweeps every dynamic body against static and kinematic walls anyway,
      // and the movable props are bullets, which sweeps them against strokes. Bullet strokes
      // made a resting pile of 60 strokes cost about 18 ms a frame in continuous collision.
      rb->SetBullet(false);
      auto* edge = o->AddComponent<EdgeCollider>();
      edge->SetFriction(0.6f);
      auto* line = o->AddComponent<Line>();
      // Line works on its sibling components through these pointers, so the renderer, body and
      // collider must exist before they are assigned.
      line->lineStrip = o->GetComponent<LineRenderer>();
      line->rb = rb;
      line->edgeCollider = edge;
      if (water) o->AddComponent<LineInsideWater>();
      return o;
    };
  };
  engine.RegisterTemplate("Stroke", stroke(false));
  engine.RegisterTemplate("WaterStroke", stroke(true));
  engine.RegisterTemplate("Ghost", [](Engine& e, Object* parent) -> Object* {
    Object* o = LineObject(e, parent, "Ghost", kLayerGhost);
    auto* rb = o->AddComponent<Rigidbody2D>();
    // A ghost must see static walls, so it is dynamic; it floats and never sleeps.
    rb->SetBodyType(BodyType::kDynamic);
    rb->SetGravityScale(0.0f);
    rb->SetSleepingAllowed(false);
    rb->SetFixedRotation(true);
    auto* edge = o->AddComponent<EdgeCollider>();
    // A trigger detects overlaps without pushing, so the ghost can meet things and not move them.
    edge->SetTrigger(true);
    auto* line = o->AddComponent<Line>();
    line->lineStrip = o->GetComponent<LineRenderer>();
    line->rb = rb;
    line->edgeCollider = edge;
    return o;
  });
}

// The truck is one body with two box colliders, plus two wheels that are bodies of their own, held
// by wheel joints. A name other than "CarLeft" gives a truck facing right.
Object* BuildTruck(Engine& e, const PropParams& p) {
  Object* car = Root(e, p, "CarRight", "Car", kLayerDefault);
  bool facesLeft = car->Name() == "CarLeft";
  auto* rb = AddBody(*car, {BodyType::kDynamic, 1.0f, 0.0f, 0.0f, 0.2f, false, true});
  auto* chassis = car->AddComponent<BoxCollider>();
  chassis->SetSize({1.5f, 0.42f});
  // Chassis to the rear, cab to the front, mirrored by facing. Facing right, the chassis spans x
  // -0.9 to 0.6 and the cab 0.13 to 0.63; the cab's bottom at 0.16 dips below the chassis top at
  // 0.21, leaving no slot between them.
  chassis->SetOffset({facesLeft ? 0.15f : -0.15f, 0.0f});
  chassis->SetFriction(0.5f);
  chassis->SetDensity(2.0f);
  auto* cab = car->AddComponent<BoxCollider>();
  cab->SetSize({0.5f, 0.4f});
  cab->SetOffset({facesLeft ? -0.38f : 0.38f, 0.36f});
  auto* anim = car->AddComponent<SkeletonAnimation>();
  anim->sortingOrder = 3;
  anim->paint = [facesLeft](const Painter& l, const std::string& clip, float t) {
    PaintTruck(l, clip, t, facesLeft);
  };
  anim->SetAnimation("Idle 1", true);
  // Added switched off, so it does not pull on the truck until something enables it.
  car->AddComponent<TargetJoint2D>()->SetEnabled(false);
  auto* control = car->AddComponent<CarControl>();
  control->rb2D = rb;
  // Zero or less, including the default of PropParams, selects the built-in speed.
  control->moveSpeed = p.speed > 0 ? p.speed : 120.0f;
  control->skeletonAnim = anim;
  // The load bed, where wood counts itself loaded.
  Object* bed = Child(e, car, "Load Area", {facesLeft ? 0.3f : -0.3f, 0.45f}, "Truck", kLayerGoal);
  auto* bedArea = bed->AddComponent<BoxCollider>();
  // The area spans heights 0.2 to 0.7, so it begins right at the chassis top (0.21) and covers
  // what rests on it.
  bedArea->SetSize({0.9f, 0.5f});
  bedArea->SetTrigger(true);
  for (int i = 0; i < 2; ++i) {
    float x = (i == 0 ? 0.55f : -0.55f);
    Object* w = e.CreateObject(i == 0 ? "Wheel Front" : "Wheel Back", car);
    w->SetTag("Wheel");
    w->SetLocalPosition({x, -0.32f, 0.0f});
    auto* wrb = AddBody(*w, {BodyType::kDynamic, 1.0f, 0.0f, 0.0f, 0.1f, false, true});
    (void)wrb;
    auto* circle = w->AddComponent<CircleCollider>();
    circle->SetRadius(0.24f);
    circle->SetFriction(1.2f);
    circle->SetDensity(1.0f);
    auto* look = Look(*w, ShapeRenderer::Kind::kCircle, Color{52, 56, 70, 255}, 4);
    look->radius = 0.24f;
    auto* hub = w->AddComponent<SpriteRenderer>();
    hub->sortingOrder = 4;
    // The crossed spokes make the roll visible; the plain disc looks the same at any angle.
    hub->paint = [](const Painter& l) {
      l.FillCircle({0, 0}, 0.1f, Color{200, 204, 214, 255});
      l.DrawLine({-0.17f, 0}, {0.17f, 0}, 0.035f, Color{200, 204, 214, 255});
      l.DrawLine({0, -0.17f}, {0, 0.17f}, 0.035f, Color{200, 204, 214, 255});
    };
    auto* joint = w->AddComponent<WheelJoint2D>();
    joint->connectedBody = rb;
    joint->useMotor = true;
    // Gentle torque: the body's velocity push does the driving; strong motors lift the nose and
    // throw the load out of the bed.
    joint->SetMotor({0.0f, 8.0f});
    auto* wheel = w->AddComponent<Wheel>();
    wheel->carControl = control;
    // Negative: moving left asks for a counter-clockwise roll. The size makes the tread match the
    // push at 60 frames a second: moveSpeed x 0.07 rad/s x 0.24 = moveSpeed / 60 units/s.
    wheel->speed = -0.07f;
  }
  return car;
}

// Unlike the truck, this car has a single body: no gravity, rotation locked, and linear drag to
// slow it down. Its wheels are pictures without bodies or joints, handed to GravityCar as
// references.
Object* BuildSpaceCar(Engine& e, const PropParams& p) {
  Object* car = Root(e, p, "CarRight", "Car", kLayerDefault);
  bool facesLeft = car->Name() == "CarLeft";
  auto* rb = AddBody(*car, {BodyType::kDynamic, 0.0f, 0.0f, 0.6f, 2.0f, true, true});
  auto* hull = car->AddComponent<BoxCollider>();
  hull->SetSize({1.3f, 0.45f});
  auto* anim = car->AddComponent<SkeletonAnimation>();
  anim->sortingOrder = 3;
  anim->paint = [facesLeft](const Painter& l, const std::string& clip, float t) {
    PaintSpaceCar(l, clip, t, facesLeft);
  };
  anim->SetAnimation("Idle 1", true);
  auto* control = car->AddComponent<GravityCar>();
  control->rb = rb;
  control->speed = p.speed > 0 ? p.speed : 180.0f;
  control->skeletonAnim = anim;
  Object* check = Child(e, car, "BoxCheck", {0, 0}, "BoxCheck", kLayerGoal);
  auto* checkArea = check->AddComponent<BoxCollider>();
  // Smaller than the 1.3 by 0.45 hull, so an area must reach well into the car before it overlaps
  // this check.
  checkArea->SetSize({0.8f, 0.3f});
  checkArea->SetTrigger(true);
  ObjectRef wheels[2];
  for (int i = 0; i < 2; ++i) {
    Object* w = Child(e, car, i == 0 ? "Wheel Front" : "Wheel Back", {i == 0 ? 0.45f : -0.45f, -0.3f});
    auto* look = w->AddComponent<SpriteRenderer>();
    look->sortingOrder = 4;
    look->paint = [](const Painter& l) {
      l.FillCircle({0, 0}, 0.16f, Color{52, 56, 70, 255});
      // The bar sits off centre towards +x, which shows how the wheel is turned.
      l.FillBox({0.08f, 0}, {0.14f, 0.05f}, Color{255, 210, 80, 255});
    };
    wheels[i] = w;
  }
  control->forwardWheel = wheels[0];
  control->backWheel = wheels[1];
  return car;
}

Object* BuildDeliveryBox(Engine& e, const PropParams& p) {
  Object* box = Root(e, p, "Box", "Box", kLayerDefault);
  AddBody(*box, {BodyType::kDynamic, 1.0f, 0.0f, 0.0f, 0.05f, false, true});
  ShapeSpec shape;
  // Round only if `flag` is false and the radius is positive. PropParams defaults to a true flag
  // and radius 0.5, so a prop with neither set is a square box.
  shape.kind = p.radius > 0 && p.flag == false ? ShapeSpec::Kind::kCircle : ShapeSpec::Kind::kBox;
  shape.size = p.size;
  shape.radius = p.radius;
  LookSpec look;
  look.fill = p.color.value_or(Color{246, 166, 35, 255});
  look.sortingOrder = 2;
  AddShape(*box, shape, {false, 0.5f, 0.0f, 1.0f}, look);
  box->AddComponent<Box>();
  Object* check = Child(e, box, "BoxCheck", {0, 0}, "BoxCheck", kLayerGoal);
  auto* area = check->AddComponent<CircleCollider>();
  // A quarter of the shorter side, so the box has to be well inside an area before this circle
  // touches it: a 1 by 1 box gives 0.25 around its centre. Tiny boxes keep at least 0.05. The size
  // is used for a round box too, as it is for the face.
  area->SetRadius(std::max(0.05f, std::min(p.size.x, p.size.y) * 0.25f));
  area->SetTrigger(true);
  auto* face = check->AddComponent<SpriteRenderer>();
  face->sortingOrder = 3;
  float s = std::min(p.size.x, p.size.y);
  face->paint = [s](const Painter& l) {  // a friendly face: the thing to deliver
    l.FillCircle({-s * 0.18f, s * 0.08f}, s * 0.07f, kOutline);
    l.FillCircle({s * 0.18f, s * 0.08f}, s * 0.07f, kOutline);
    Vec2 smile[] = {{-s * 0.16f, -s * 0.12f}, {0, -s * 0.2f}, {s * 0.16f, -s * 0.12f}};
    l.StrokePolyline(smile, s * 0.05f, s * 0.05f, {kOutline, kOutline});
  };
  return box;
}

// The goal is a trigger without a body of its own. Both pictures sort at -1, behind props with the
// default order 0 or higher.
Object* BuildGoal(Engine& e, const PropParams& p) {
  Object* goal = Root(e, p, "Target", "Target", kLayerGoal);
  auto* area = goal->AddComponent<BoxCollider>();
  area->SetSize(p.size);
  area->SetTrigger(true);
  auto* look = Look(*goal, ShapeRenderer::Kind::kRoundedBox, Color{80, 200, 120, 70}, -1);
  look->size = p.size;
  look->outlineColor = Color{40, 150, 80, 255};
  look->dashed = true;
  look->cornerRadius = 0.15f;
  goal->AddComponent<Target>();
  auto* flag = goal->AddComponent<SpriteRenderer>();
  flag->sortingOrder = -1;
  Vec2 half = p.size * 0.5f;
  flag->paint = [half](const Painter& l) {
    // The pole stands on the bottom edge, 0.15 in from the left, with a fixed height of 0.9
    // whatever the goal's size. A 2 by 1 goal has its foot at (-0.85, -0.5) and its top at y 0.4.
    Vec2 pole{-half.x + 0.15f, -half.y};
    l.DrawLine(pole, pole + Vec2{0, 0.9f}, 0.05f, Color{40, 150, 80, 255});
    Vec2 cloth[] = {pole + Vec2{0, 0.9f}, pole + Vec2{0, 0.6f}, pole + Vec2{0.4f, 0.75f}};
    l.FillConvexPolygon(cloth, Color{60, 190, 100, 255});
  };
  return goal;
}

Object* BuildSpikes(Engine& e, const PropParams& p) {
  Object* spikes = Root(e, p, "Spikes", "GaiXoay", kLayerDefault);
  AddBody(*spikes, {BodyType::kDynamic, 0.0f, 50.0f, 0.0f, 0.0f, false, false});
  auto* c = spikes->AddComponent<CircleCollider>();
  // The collider is a tenth smaller than the radius given to the picture: radius 0.5 collides at
  // 0.45.
  c->SetRadius(p.radius * 0.9f);
  auto* pin = spikes->AddComponent<HingeJoint2D>();  // holds it in place; the transform turns it
  (void)pin;
  auto* look = spikes->AddComponent<SpriteRenderer>();
  look->sortingOrder = 2;
  float r = p.radius;
  look->paint = [r](const Painter& l) { PaintSpikes(l, r); };
  spikes->AddComponent<GaiXoay>()->huongXoay = p.flag;
  return spikes;
}

// The root is given no position here, so `a`, `b` and `position` are all in the root's space. The
// stops are siblings of the platform, not children; otherwise they would travel along with it.
Object* BuildElevator(Engine& e, const PropParams& p) {
  Object* root = e.CreateObject(p.name.empty() ? "Elevator" : p.name);
  Object* top = Child(e, root, "Elevator Top", p.a);
  Object* bottom = Child(e, root, "Elevator Bottom", p.b);
  for (Object* marker : {top, bottom}) {
    auto* dot = marker->AddComponent<SpriteRenderer>();
    dot->sortingOrder = -2;
    dot->paint = [](const Painter& l) { l.StrokeCircle({0, 0}, 0.12f, 0.04f, Color{120, 130, 148, 160}); };
  }
  Object* platform = Child(e, root, "Platform", p.position, "Wall", kLayerWall);
  // Kinematic, so it carries loads without being pushed down by them.
  AddBody(*platform, {BodyType::kKinematic});
  ShapeSpec shape;
  shape.kind = ShapeSpec::Kind::kBox;
  shape.size = p.size;
  LookSpec look;
  look.fill = Color{90, 150, 210, 255};
  AddShape(*platform, shape, {false, 0.8f, 0.0f, 1.0f}, look);
  auto* control = platform->AddComponent<ElevateControl>();
  control->maxUp = top;
  control->maxDown = bottom;
  if (p.speed > 0) control->speed = p.speed;
  return root;
}

// Adds a picture only, with no collider or body; other code can recognise the water by its tag and
// layer.
Object* BuildWater(Engine& e, const PropParams& p) {
  Object* water = Root(e, p, "Water", "Water", kLayerWater);
  auto* look = water->AddComponent<SpriteRenderer>();
  look->sortingOrder = 8;  // over the strokes, as a translucent sheet
  Vec2 size = p.size;
  // The wave needs the current time at each paint, so the closure keeps a pointer to the engine,
  // which must outlive this object.
  Engine* engine = &e;
  look->paint = [size, engine](const Painter& l) {
    l.FillBox({0, 0}, size, Color{60, 140, 230, 70});
    std::vector<Vec2> surface;
    float t = engine->Time();
    // 41 points across the full width, both ends included: a width of 8 gives a step of 0.2. As
    // the time grows the wave travels to the left.
    for (int i = 0; i <= 40; ++i) {
      float x = -size.x / 2 + size.x * i / 40.0f;
      surface.push_back({x, size.y / 2 + 0.06f * std::sin(x * 3.0f + t * 2.0f)});
    }
    l.StrokePolyline(surface, 0.07f, 0.07f, {{60, 140, 230, 200}, {110, 190, 250, 200}});
  };
  return water;
}

Object* BuildWood(Engine& e, const PropParams& p) {
  Object* wood = Root(e, p, "Wood", "Wood", kLayerDefault);
  AddBody(*wood, {BodyType::kDynamic, 1.0f, 0.0f, 0.0f, 0.05f, false, true});
  ShapeSpec shape;
  shape.kind = ShapeSpec::Kind::kBox;
  shape.size = p.size;
  LookSpec look;
  look.fill = Color{176, 116, 62, 255};
  look.sortingOrder = 2;
  AddShape(*wood, shape, {false, 0.6f, 0.0f, 0.8f}, look);
  auto* grain = wood->AddComponent<SpriteRenderer>();
  grain->sortingOrder = 2;
  Vec2 s = p.size;
  grain->paint = [s](const Painter& l) {
    // Three lines, at -0.22, 0 and 0.22 of the height, each 70% of the block's length, so the
    // grain scales with the block.
    for (int i = -1; i <= 1; ++i)
      l.DrawLine({-s.x * 0.35f, i * s.y * 0.22f}, {s.x * 0.35f, i * s.y * 0.22f}, 0.025f,
                 Color{130, 80, 40, 200});
  };
  wood->AddComponent<WoodBlock>();
  return wood;
}

Object* BuildPendulum(Engine& e, const PropParams& p) {
  // Hangs from the pivot `a`; the bob starts at `position`.
  Object* pendulum = Root(e, p, "Pendulum", "ConLac", kLayerDefault);
  AddBody(*pendulum, {BodyType::kDynamic, 1.0f, 0.0f, 0.0f, 0.02f, false, true});
  auto* bob = pendulum->AddComponent<CircleCollider>();
  bob->SetRadius(p.radius);
  bob->SetDensity(3.0f);
  // The hinge anchor is relative to the bob. A pivot at (0, 3) and a bob at (1, 1) give (-1, 2),
  // so the starting position also sets the rod's length, here about 2.24. The rod is only drawn;
  // the bob alone collides.
  Vec2 pivotLocal = p.a - p.position;
  auto* hinge = pendulum->AddComponent<HingeJoint2D>();
  hinge->anchor = pivotLocal;
  auto* look = pendulum->AddComponent<SpriteRenderer>();
  look->sortingOrder = 2;
  float r = p.radius;
  Color fill = p.color.value_or(Color{150, 96, 220, 255});
  look->paint = [pivotLocal, r, fill](const Painter& l) {
    l.DrawLine(pivotLocal, {0, 0}, 0.06f, kOutline);
    l.FillCircle(pivotLocal, 0.08f, kOutline);
    l.FillCircle({0, 0}, r, fill);
    l.StrokeCircle({0, 0}, r, 0.06f, kOutline);
  };
  return pendulum;
}

// The plank tilts up to 30 degrees each way on its hinge. The fulcrum is a separate object outside
// the plank, so it stays still, and the caller gets only the plank back.
Object* BuildSeesaw(Engine& e, const PropParams& p) {
  Object* plank = Root(e, p, "Seesaw", "BapBenh", kLayerDefault);
  AddBody(*plank, {BodyType::kDynamic, 1.0f, 0.0f, 0.0f, 0.1f, false, true});
  ShapeSpec shape;
  shape.kind = ShapeSpec::Kind::kBox;
  shape.size = p.size;
  LookSpec look;
  look.fill = p.color.value_or(Color{80, 170, 200, 255});
  look.sortingOrder = 2;
  AddShape(*plank, shape, {false, 0.7f, 0.0f, 1.0f}, look);
  auto* hinge = plank->AddComponent<HingeJoint2D>();
  hinge->useLimits = true;
  hinge->lowerAngle = -30.0f;
  hinge->upperAngle = 30.0f;
  // The fulcrum under the middle, a static wedge.
  Object* fulcrum = e.CreateObject(plank->Name() + " Fulcrum");
  fulcrum->SetTag("Wall");
  fulcrum->SetLayer(kLayerWall);
  // The wedge's tip is 0.3 above its own origin, so 0.35 below the plank's underside leaves a gap
  // of 0.05. For a plank 0.2 thick the origin is 0.45 below the centre, the tip 0.15 and the
  // underside 0.1.
  fulcrum->SetLocalPosition(Vec3(p.position - Vec2{0, p.size.y * 0.5f + 0.35f}, 0.0f));
  ShapeSpec wedge;
  wedge.kind = ShapeSpec::Kind::kPolygon;
  wedge.points = {{-0.35f, -0.35f}, {0.35f, -0.35f}, {0.0f, 0.3f}};
  // Default specs are enough: the "Wall" tag set above supplies the grey, and without a body the
  // wedge counts as static.
  AddShape(*fulcrum, wedge, {}, {});
  return plank;
}

}  // namespace ps
