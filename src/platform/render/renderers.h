// World renderers: components that draw their object in world units through the main camera.
// The RenderSystem draws every enabled one on an active object, ordered by sortingOrder, then
// depth (the object's z: larger is farther and drawn first), then creation order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/render/draw.h"
#include "platform/render/image.h"
#include "platform/render/painter.h"

namespace ps {

// An object's local space (position, rotation, scale through its parents) in world units.
Affine LocalToWorld(const Object& object);

class WorldRenderer : public Component {
 public:
  int sortingOrder = 0;
  // Draws the object; `world` paints in world units.
  virtual void Draw(const Painter& world) = 0;
  void DescribeFields(FieldVisitor& v) override;

 protected:
  // A painter in the object's local space (position, rotation, scale).
  Painter LocalPainter(const Painter& world) const;
};

// A line strip, used like a Unity LineRenderer: positions (with depth, ignored when drawing),
// start/end width and a colour gradient along the length, round joins and caps.
class LineRenderer : public WorldRenderer {
  PS_COMPONENT(LineRenderer)
 public:
  float startWidth = 0.1f;  // world units
  float endWidth = 0.1f;
  ColorGradient colorGradient{{0, 0, 0, 255}, {0, 0, 0, 255}};
  bool useWorldSpace = true;  // false: positions are in the object's local space

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with positions at the origin or shrinks keeping the first `count`.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (set) or read as the origin (get).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& positions) { positions_ = positions; }
  const std::vector<Vec3>& Positions() const { return positions_; }

  void Draw(const Painter& world) override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  std::vector<Vec3> positions_;
  std::vector<Vec2> scratch_;
};

// A flat shape in the object's local space: filled, outlined, optionally with a dashed outline.
class ShapeRenderer : public WorldRenderer {
  PS_COMPONENT(ShapeRenderer)
 public:
  enum class Kind { kBox, kCircle, kPolygon, kRoundedBox };
  Kind kind = Kind::kBox;
  Vec2 size{1, 1};           // box and rounded box, world units
  float radius = 0.5f;       // circle
  std::vector<Vec2> points;  // polygon, local space; concave allowed
  Vec2 offset;               // centre of box and circle in local space
  float cornerRadius = 0.1f;
  Color fillColor{120, 128, 140, 255};
  bool filled = true;
  Color outlineColor{40, 44, 52, 255};
  float outlineWidth = 0.06f;  // 0: no outline
  bool dashed = false;
  float dashLength = 0.3f;
  float gapLength = 0.2f;

  void Draw(const Painter& world) override;
  void DescribeFields(FieldVisitor& v) override;  // kind as "box", "circle", "polygon", "roundedBox"
};

// An image or a procedural drawing in the object's local space.
class SpriteRenderer : public WorldRenderer {
  PS_COMPONENT(SpriteRenderer)
 public:
  Image image;  // drawn centred on the object, `size` world units
  Vec2 size{1, 1};
  Color tint = kWhite;
  bool flipX = false;
  std::function<void(const Painter& local)> paint;  // drawn after the image, in local units

  // Call after changing `image` pixels.
  void ImageChanged() { texture_.Invalidate(); }
  void Draw(const Painter& world) override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  ImageTexture texture_;
};

// Bursts of coloured particles that fall with gravity and fade out (fireworks, exhaust).
// Particles live in world space once emitted; time is game time.
class ParticleSystem : public WorldRenderer {
  PS_COMPONENT(ParticleSystem)
 public:
  bool playOnAwake = true;
  bool loop = true;            // keeps emitting while playing
  float duration = 1.0f;       // seconds of emission per cycle
  float burstInterval = 0.6f;  // seconds between bursts while emitting; 0: continuous
  int burstCount = 40;         // particles per burst (continuous: per second)
  float lifetime = 1.2f;
  float speed = 4.0f;            // world units per second, random up to this
  float spreadDegrees = 360.0f;  // around `direction`
  Vec2 direction{0, 1};
  float gravity = -6.0f;  // world units per second squared along y
  float startSize = 0.18f;
  float endSize = 0.05f;
  Vec2 emitArea;  // bursts start anywhere in this box around the object
  std::vector<Color> colors{
      {255, 80, 80, 255}, {255, 210, 60, 255}, {80, 200, 255, 255}, {140, 255, 120, 255}};

  void Play();
  void Stop();  // stops emitting; live particles finish
  void Clear();
  bool IsPlaying() const { return playing_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  void Seed(uint64_t seed) { random_.Seed(seed); }

  void Awake() override;
  void Update() override;
  void Draw(const Painter& world) override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    Color color;
  };
  void Emit(int count);
  void Advance(float dt);

  std::vector<Particle> particles_;
  Random random_{0x5eed};
  bool playing_ = false;
  float playTime_ = 0;
  float sinceBurst_ = 0;
  float carry_ = 0;
};

// Named clips standing in for skeletal animation. Choosing the clip that is already running
// leaves it running; clip time advances with game time. Drawing is a painter callback in the
// object's local space, given the clip's name and time.
class SkeletonAnimation : public WorldRenderer {
  PS_COMPONENT(SkeletonAnimation)
 public:
  std::string animationName;  // the clip set at start-up (level files)
  bool loop = true;
  float timeScale = 1.0f;
  bool flipX = false;
  std::function<void(const Painter& local, const std::string& clip, float clipTime)> paint;

  void SetAnimation(const std::string& name, bool loop);
  const std::string& AnimationName() const { return animationName; }
  float ClipTime() const { return clipTime_; }
  // How many times SetAnimation started a clip, for tests and tools.
  int StartCount() const { return starts_; }

  void Update() override;
  void Draw(const Painter& world) override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  float clipTime_ = 0;
  int starts_ = 0;
};

}  // namespace ps
