// Building blocks of level scenes: shaped objects with a body and a look, the stroke and ghost
// templates, and the game's prop templates (truck, space car, box, goal, spikes, elevator,
// water, wood, pendulum, see-saw).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics/rigidbody.h"

namespace ps {

// Layers of the play field.
inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerGhost = 2;  // strokes in progress and ghosts: never obstacles
inline constexpr int kLayerUi = 5;
inline constexpr int kLayerLine = 8;  // finished strokes
inline constexpr int kLayerWall = 9;
inline constexpr int kLayerGoal = 10;  // goal and load areas: drawn over freely
inline constexpr int kLayerWater = 11;
inline constexpr uint32_t kDefaultBlockLayers =
    (1u << kLayerDefault) | (1u << kLayerLine) | (1u << kLayerWall);

struct ShapeSpec {
  enum class Kind { kNone, kBox, kCircle, kPolygon, kPolyline };
  Kind kind = Kind::kNone;
  Vec2 size{1, 1};
  float radius = 0.5f;
  std::vector<Vec2> points;
  float edgeRadius = 0.0f;
  Vec2 offset;
};

struct BodySpec {
  BodyType type = BodyType::kStatic;
  float gravityScale = 1.0f;
  float mass = 0.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  bool fixedRotation = false;
  bool bullet = false;
};

struct SurfaceSpec {
  bool trigger = false;
  float friction = 0.5f;
  float bounciness = 0.0f;
  float density = 1.0f;
};

struct LookSpec {
  // kShape draws the object's shape; the others are pictures with no collider: a line of
  // text, the tutorial's pointing hand (fingertip on the object's origin), an arrow along
  // `points` (local units, head at the last point).
  enum class Kind { kShape, kText, kHand, kArrow };
  Kind kind = Kind::kShape;
  bool visible = true;
  std::optional<Color> fill;  // none: the tag's colour (text and arrows: ink)
  std::optional<Color> outline;
  bool dashed = false;
  int sortingOrder = 0;
  std::string text;
  float height = 0.6f;  // text height, hand size
  float width = 0.12f;  // arrow line width
  bool bold = true;
  std::vector<Vec2> points;
};

// Default colours of the art direction, by tag.
Color FillForTag(const std::string& tag, bool movable);

// A collider (and its look) for `shape` on `object`; the body, if any, is added separately.
void AddShape(Object& object, const ShapeSpec& shape, const SurfaceSpec& surface, const LookSpec& look);
Rigidbody2D* AddBody(Object& object, const BodySpec& body);
// The picture of a text, hand or arrow look on `object`.
void AddPicture(Object& object, const LookSpec& look);

// Registers the "Stroke", "WaterStroke" and "Ghost" templates.
void RegisterLineTemplates(Engine& engine);

// Prop templates. `params` values were checked by the level loader.
struct PropParams {
  std::string name;
  Vec2 position;
  float rotation = 0.0f;
  Vec2 size{1, 1};
  float radius = 0.5f;
  float speed = 0.0f;
  bool flag = true;
  Vec2 a, b;  // elevator stops, pendulum pivot
  std::optional<Color> color;
};

Object* BuildTruck(Engine& e, const PropParams& p);        // "CarLeft" or "CarRight"
Object* BuildSpaceCar(Engine& e, const PropParams& p);     // "CarLeft" or "CarRight", joystick in the HUD
Object* BuildDeliveryBox(Engine& e, const PropParams& p);  // "Box" with its "BoxCheck"
Object* BuildGoal(Engine& e, const PropParams& p);         // "Target"
Object* BuildSpikes(Engine& e, const PropParams& p);       // tagged "GaiXoay"
Object* BuildElevator(Engine& e, const PropParams& p);     // platform with stops
Object* BuildWater(Engine& e, const PropParams& p);
Object* BuildWood(Engine& e, const PropParams& p);      // tagged "Wood"
Object* BuildPendulum(Engine& e, const PropParams& p);  // tagged "ConLac"
Object* BuildSeesaw(Engine& e, const PropParams& p);    // tagged "BapBenh"

}  // namespace ps
