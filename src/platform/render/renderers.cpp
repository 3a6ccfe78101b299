/*
 * Implements the components that draw objects in the world, and the field descriptions through
 * which their settings are read and written. Draw receives a world-space Painter. Shapes, sprites
 * and animations switch it to the object's local space, while lines and particles pass world
 * positions to it. Particles and animations also advance in Update by the engine's frame time, and
 * Draw shows the state that Update left. DescribeFields hands values to the visitor by reference,
 * so one routine serves both directions, and the base fields come first.
 */
#include "platform/render/renderers.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/color_text.h"
#include "platform/render/tessellate.h"

namespace ps {
namespace {

// Colours travel through level files and dumps as "#rrggbbaa" text.
void ColorField(FieldVisitor& v, const char* name, Color& c) {
  // The visitor may replace the text, so it is parsed back into the colour afterwards.
  std::string text = ColorToHex(c);
  v.Field(name, text);
  ParseColorHex(text, c);
}

}  // namespace

// ---------------------------------------------------------------- WorldRenderer

void WorldRenderer::DescribeFields(FieldVisitor& v) {
  v.Field("sortingOrder", sortingOrder);
}

Affine LocalToWorld(const Object& object) {
  // Read off the object's own point transform, so parents' non-uniform scales compose exactly.
  Vec2 o = object.TransformPoint({0, 0});
  // Subtracting the transformed origin leaves the axes without the translation. For an unrotated
  // object at (3, 4) with scale 2, the point (1, 0) lands on (5, 4), so ex is (2, 0).
  Vec2 ex = object.TransformPoint({1, 0}) - o, ey = object.TransformPoint({0, 1}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

Painter WorldRenderer::LocalPainter(const Painter& world) const {
  return world.Local(LocalToWorld(object()));
}

// ---------------------------------------------------------------- LineRenderer

void LineRenderer::SetPositionCount(int count) {
  // A negative count is treated as zero, since the cast to size_t would turn it into a huge size.
  positions_.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::Draw(const Painter& world) {
  if (positions_.empty()) return;
  scratch_.clear();
  // Local positions go to world space first so that the width stays in world units whatever the
  // object's scale, as a line strip's width does.
  for (const Vec3& p : positions_)
    scratch_.push_back(useWorldSpace ? p.xy() : object().TransformPoint(p.xy()));
  world.StrokePolyline(scratch_, startWidth, endWidth, colorGradient);
}

void LineRenderer::DescribeFields(FieldVisitor& v) {
  WorldRenderer::DescribeFields(v);
  int count = positionCount();
  v.Field("positionCount", count);
  // Resizes when the visitor has changed the count. The positions themselves are not among the
  // fields.
  if (count != positionCount()) SetPositionCount(count);
  v.Field("startWidth", startWidth);
  v.Field("endWidth", endWidth);
  v.Field("colorGradient", colorGradient);
  v.Field("useWorldSpace", useWorldSpace);
}

// ---------------------------------------------------------------- ShapeRenderer

void ShapeRenderer::Draw(const Painter& world) {
  Painter local = LocalPainter(world);
  std::vector<Vec2> outline;
  float ppu = local.PixelsPerUnit();
  // A quarter turn in radians: the angle of one rounded corner, and four of them make the full
  // circle. Segment counts use the radius in pixels, so curves get their detail from their size on
  // screen.
  constexpr float kQuarter = std::numbers::pi_v<float> * 0.5f;
  switch (kind) {
    case Kind::kBox:
      outline = RoundedBoxPoints(offset, size, 0, 0);
      break;
    case Kind::kRoundedBox:
      outline = RoundedBoxPoints(offset, size, cornerRadius, ArcSegments(cornerRadius * ppu, kQuarter));
      break;
    case Kind::kCircle:
      outline = CirclePoints(offset, radius, ArcSegments(radius * ppu, 4 * kQuarter));
      break;
    case Kind::kPolygon:
      outline = points;
      break;
  }
  // Fewer than three points enclose no area, so neither the fill nor the outline is drawn.
  if (outline.size() < 3) return;
  if (filled) {
    // Polygon points come from the user and may be concave, while the generated outlines are
    // convex and can take the convex fill.
    if (kind == Kind::kPolygon)
      local.FillPolygon(outline, fillColor);
    else
      local.FillConvexPolygon(outline, fillColor);
  }
  if (outlineWidth > 0) {
    if (dashed)
      local.StrokeDashedPolygon(outline, outlineWidth, dashLength, gapLength, outlineColor);
    else
      local.StrokePolygon(outline, outlineWidth, outlineColor);
  }
}

void ShapeRenderer::DescribeFields(FieldVisitor& v) {
  WorldRenderer::DescribeFields(v);
  // The order must match the Kind enum, because the value is used as an index here and the index
  // is cast back below. A name not in the table leaves kind unchanged.
  static constexpr const char* kKinds[] = {"box", "circle", "polygon", "roundedBox"};
  std::string k = kKinds[static_cast<int>(kind)];
  v.Field("kind", k);
  for (int i = 0; i < 4; ++i)
    if (k == kKinds[i]) kind = static_cast<Kind>(i);
  v.Field("size", size);
  v.Field("radius", radius);
  v.Field("offset", offset);
  v.Field("cornerRadius", cornerRadius);
  std::vector<float> flat;
  for (Vec2 p : points) flat.insert(flat.end(), {p.x, p.y});
  v.Field("points", flat);  // x0, y0, x1, y1, ...
  points.clear();
  // Rebuilds the points from pairs and drops an odd number at the end: five values give two
  // points.
  for (size_t i = 0; i + 1 < flat.size(); i += 2) points.push_back({flat[i], flat[i + 1]});
  v.Field("filled", filled);
  ColorField(v, "fillColor", fillColor);
  ColorField(v, "outlineColor", outlineColor);
  v.Field("outlineWidth", outlineWidth);
  v.Field("dashed", dashed);
  v.Field("dashLength", dashLength);
  v.Field("gapLength", gapLength);
}

// ---------------------------------------------------------------- SpriteRenderer

void SpriteRenderer::Draw(const Painter& world) {
  Painter local = LocalPainter(world);
  // Mirrors inside the object's own space, so the flip is about the object's vertical axis
  // whatever its rotation, and the paint callback below is mirrored as well.
  if (flipX) local = local.Local(Affine::ScaleBy({-1, 1}));
  if (!image.Empty()) local.DrawTexture(texture_.Get(local.renderer(), image), {0, 0}, size, tint);
  if (paint) paint(local);
}

void SpriteRenderer::DescribeFields(FieldVisitor& v) {
  WorldRenderer::DescribeFields(v);
  v.Field("size", size);
  ColorField(v, "tint", tint);
  v.Field("flipX", flipX);
}

// ---------------------------------------------------------------- ParticleSystem

void ParticleSystem::Awake() {
  // Each system its own stream: particles never disturb the game's random draws.
  random_.Seed(0x5eedULL ^ (CreationOrder() * 0x9E3779B97F4A7C15ULL));
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Playing again while running changes nothing. A fresh start resets the timers and, in burst
  // mode, emits the first burst at once instead of after one interval.
  if (playing_) return;
  playing_ = true;
  playTime_ = 0;
  sinceBurst_ = 0;
  carry_ = 0;
  if (burstInterval > 0) Emit(burstCount);
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Vec2 origin = object().Position().xy();
  float base = std::atan2(direction.y, direction.x);
  for (int i = 0; i < count; ++i) {
    // The number and order of random draws decide what a seed produces: x, y, angle, speed, then a
    // colour if the list is not empty. Adding or moving a draw changes the particles that follow.
    Particle p;
    p.position = origin + Vec2{(random_.Value() - 0.5f) * emitArea.x, (random_.Value() - 0.5f) * emitArea.y};
    // The spread is centred on the direction: 90 degrees gives up to 45 on either side.
    float angle = base + (random_.Value() - 0.5f) * spreadDegrees * kDegToRad;
    float s = speed * (0.3f + 0.7f * random_.Value());
    p.velocity = {std::cos(angle) * s, std::sin(angle) * s};
    p.color = colors.empty() ? kWhite
                             : colors[static_cast<size_t>(random_.Range(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
  }
}

void ParticleSystem::Advance(float dt) {
  for (Particle& p : particles_) {
    // Velocity changes before position, so a particle already moves with this frame's gravity.
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleSystem::Update() {
  float dt = engine().DeltaTime();
  if (!(dt > 0)) return;
  // Runs before the playing check so that live particles finish after Stop, and before emission so
  // that new ones are first drawn at age zero.
  Advance(dt);
  if (!playing_) return;
  playTime_ += dt;
  if (burstInterval > 0) {
    sinceBurst_ += dt;
    // A long frame does not dump seconds of bursts at once.
    for (int bursts = 0; sinceBurst_ >= burstInterval && bursts < 4; ++bursts) {
      sinceBurst_ -= burstInterval;
      Emit(burstCount);
    }
    // Drops the backlog beyond one interval. With an interval of 0.6 and a frame of 5 seconds,
    // four bursts leave 2.6, which is cut to 0.6, so the next frame emits one more burst.
    sinceBurst_ = std::min(sinceBurst_, burstInterval);
  } else {
    // The fraction of a particle is carried to the next frame, or short frames would emit nothing.
    // At 40 per second and 0.016 seconds the sum is 0.64, giving none, then 1.28, giving one and
    // keeping 0.28. The cap on dt limits a long frame to a quarter second of particles.
    carry_ += static_cast<float>(burstCount) * std::min(dt, 0.25f);
    int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    Emit(n);
  }
  if (!loop && playTime_ >= duration) playing_ = false;
}

void ParticleSystem::Draw(const Painter& world) {
  if (particles_.empty()) return;
  static Mesh mesh;
  mesh.Clear();
  float ppu = world.PixelsPerUnit();
  for (const Particle& p : particles_) {
    // A lifetime of zero or less counts as fully aged, which avoids the division and makes the
    // particle transparent.
    float t = lifetime > 0 ? Clamp01(p.age / lifetime) : 1.0f;
    float r = LerpF(startSize, endSize, t) * 0.5f * ppu;
    // Written as a negated comparison so that NaN is skipped along with radii too small to see.
    if (!(r > 0.05f)) continue;
    std::vector<Vec2> circle = CirclePoints(world.ToPixel(p.position), r, std::min(ArcSegments(r, 6.3f), 24));
    AddConvexFill(mesh, circle, WithAlpha(p.color, (1 - t) * (1 - t) * 1.3f));
  }
  mesh.Draw(world.renderer());
}

void ParticleSystem::DescribeFields(FieldVisitor& v) {
  WorldRenderer::DescribeFields(v);
  v.Field("playOnAwake", playOnAwake);
  v.Field("loop", loop);
  v.Field("duration", duration);
  v.Field("burstInterval", burstInterval);
  v.Field("burstCount", burstCount);
  v.Field("lifetime", lifetime);
  v.Field("speed", speed);
  v.Field("spreadDegrees", spreadDegrees);
  v.Field("direction", direction);
  v.Field("gravity", gravity);
  v.Field("startSize", startSize);
  v.Field("endSize", endSize);
  v.Field("emitArea", emitArea);
}

// ---------------------------------------------------------------- SkeletonAnimation

void SkeletonAnimation::SetAnimation(const std::string& name, bool loopClip) {
  // A repeated call returns before loopClip is stored, so loop keeps its value too. An empty name
  // restarts the time each call.
  if (name == animationName && !name.empty()) return;  // already running: keep its time
  animationName = name;
  loop = loopClip;
  clipTime_ = 0;
  ++starts_;
}

void SkeletonAnimation::Update() {
  float dt = engine().DeltaTime();
  // Clip time is not wrapped at a clip's end; the paint callback gets the running total.
  if (dt > 0) clipTime_ += dt * timeScale;
}

void SkeletonAnimation::Draw(const Painter& world) {
  if (!paint) return;
  Painter local = LocalPainter(world);
  if (flipX) local = local.Local(Affine::ScaleBy({-1, 1}));
  paint(local, animationName, clipTime_);
}

void SkeletonAnimation::DescribeFields(FieldVisitor& v) {
  WorldRenderer::DescribeFields(v);
  v.Field("animationName", animationName);
  v.Field("loop", loop);
  v.Field("timeScale", timeScale);
  v.Field("flipX", flipX);
}

}  // namespace ps
