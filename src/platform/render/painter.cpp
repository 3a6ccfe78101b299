/*
 * Draws shapes, textures and text given in a caller's own units by mapping them through an affine
 * transform to output pixels. Most calls map their points into a shared buffer, scale widths by
 * PixelsPerUnit, and tessellate into a shared scratch mesh that is drawn before returning. Circles
 * and boxes first become point lists in painter units and then follow the polygon path. The
 * transform comes from the caller, from the camera through WorldToOutput, or from nested frames
 * composed with Then.
 */
#include "platform/render/painter.h"

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/render/tessellate.h"

namespace ps {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

Mesh& Scratch() {
  static Mesh mesh;
  mesh.Clear();
  return mesh;
}

// Points in painter units to output pixels, reusing one buffer per call site.
std::vector<Vec2>& MapPoints(const Affine& t, std::span<const Vec2> points) {
  // All callers share this buffer, so the returned reference holds only until the next call; it
  // must be tessellated before anything else is mapped.
  static std::vector<Vec2> out;
  out.clear();
  for (Vec2 p : points) out.push_back(t.Apply(p));
  return out;
}

}  // namespace

Affine Affine::Then(const Affine& o) const {
  // The order matters: scaling by 2 and then moving by 3 takes x = 1 to 5, while moving first
  // would give 8.
  return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
          o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

Affine Affine::Rotate(float degrees) {
  float r = degrees * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

Affine Affine::Pose(Vec2 position, float degrees, Vec2 scale) {
  // Scale acts along the object's own axes, so it precedes the turn; the move comes last so that
  // `position` is neither scaled nor turned.
  return ScaleBy(scale).Then(Rotate(degrees)).Then(Translate(position));
}

Affine WorldToOutput(const Camera& camera, Vec2 outputSize) {
  // Built from the camera's own conversion so the two can never disagree.
  Vec2 o = camera.WorldToScreen({0, 0}, outputSize);
  // The images of the origin and the two unit points fix the whole transform; subtracting `o`
  // leaves pure directions. For an unturned camera at 50 pixels per unit with the origin at (400,
  // 300) on an output 700 high, the result is {50, 0, 0, -50, 400, 400}, so world (0, 1) lands on
  // pixel (400, 350).
  Vec2 ex = camera.WorldToScreen({1, 0}, outputSize) - o;
  Vec2 ey = camera.WorldToScreen({0, 1}, outputSize) - o;
  return {ex.x, -ex.y, ey.x, -ey.y, o.x, outputSize.y - o.y};
}

Painter Painter::World(Renderer& renderer, const Camera& camera) {
  return Painter(renderer, WorldToOutput(camera, renderer.OutputSize()));
}

void Painter::FillConvexPolygon(std::span<const Vec2> points, Color color) const {
  Mesh& m = Scratch();
  // Points are mapped before tessellation so that the feathered edge is measured in pixels and
  // does not grow with the transform.
  AddConvexFill(m, MapPoints(toPixels_, points), color);
  m.Draw(*renderer_);
}

void Painter::FillPolygon(std::span<const Vec2> points, Color color) const {
  Mesh& m = Scratch();
  AddPolygonFill(m, MapPoints(toPixels_, points), color);
  m.Draw(*renderer_);
}

void Painter::FillCircle(Vec2 centre, float radius, Color color) const {
  // The points are in painter units, but the segment count follows the size on screen: radius 0.5
  // at 80 pixels per unit is segmented as a 40-pixel circle.
  FillConvexPolygon(CirclePoints(centre, radius, ArcSegments(radius * PixelsPerUnit(), kTwoPi)), color);
}

void Painter::FillBox(Vec2 centre, Vec2 size, Color color) const {
  FillConvexPolygon(RoundedBoxPoints(centre, size, 0, 0), color);
}

void Painter::FillRoundedBox(Vec2 centre, Vec2 size, float cornerRadius, Color color) const {
  int seg = ArcSegments(cornerRadius * PixelsPerUnit(), kTwoPi / 4);
  FillConvexPolygon(RoundedBoxPoints(centre, size, cornerRadius, seg), color);
}

void Painter::StrokePolygon(std::span<const Vec2> points, float width, Color color) const {
  Mesh& m = Scratch();
  // One mean factor scales the width, so under a scale of {1, 4} the outline is twice as thick in
  // every direction, not stretched with the shape.
  AddClosedOutline(m, MapPoints(toPixels_, points), width * PixelsPerUnit(), color);
  m.Draw(*renderer_);
}

void Painter::StrokeDashedPolygon(std::span<const Vec2> points, float width, float dash, float gap,
                                  Color color) const {
  float s = PixelsPerUnit();
  Mesh& m = Scratch();
  AddDashedOutline(m, MapPoints(toPixels_, points), width * s, dash * s, gap * s, color);
  m.Draw(*renderer_);
}

void Painter::StrokeCircle(Vec2 centre, float radius, float width, Color color) const {
  StrokePolygon(CirclePoints(centre, radius, ArcSegments(radius * PixelsPerUnit(), kTwoPi)), width, color);
}

void Painter::StrokeBox(Vec2 centre, Vec2 size, float width, Color color) const {
  StrokePolygon(RoundedBoxPoints(centre, size, 0, 0), width, color);
}

void Painter::StrokeRoundedBox(Vec2 centre, Vec2 size, float cornerRadius, float width, Color color) const {
  int seg = ArcSegments(cornerRadius * PixelsPerUnit(), kTwoPi / 4);
  StrokePolygon(RoundedBoxPoints(centre, size, cornerRadius, seg), width, color);
}

void Painter::DrawLine(Vec2 a, Vec2 b, float width, Color color, LineCap cap) const {
  const Vec2 pts[2] = {a, b};
  StrokePolyline(pts, width, width, {color, color}, cap);
}

void Painter::StrokePolyline(std::span<const Vec2> points, float startWidth, float endWidth,
                             const ColorGradient& colors, LineCap cap) const {
  float s = PixelsPerUnit();
  Mesh& m = Scratch();
  AddPolyline(m, MapPoints(toPixels_, points), startWidth * s, endWidth * s, colors, cap);
  m.Draw(*renderer_);
}

void Painter::DrawTexture(TextureId texture, Vec2 centre, Vec2 size, Color tint) const {
  if (texture == 0) return;
  // The image's top row goes to the side that is up on screen: +y in a y-up frame (one whose
  // mapping to y-down pixels flips), -y in a y-down frame.
  bool yUp = toPixels_.a * toPixels_.d - toPixels_.b * toPixels_.c < 0;
  // The sign of the determinant tells the frames apart: a world transform with a = 50 and d = -50
  // gives -2500, hence y-up, while plain output pixels give 1.
  float up = yUp ? 1.0f : -1.0f;
  Vec2 h{size.x * 0.5f, size.y * 0.5f * up};
  Mesh& m = Scratch();
  int tl = m.AddVertex(toPixels_.Apply({centre.x - h.x, centre.y + h.y}), tint, {0, 0});
  int tr = m.AddVertex(toPixels_.Apply({centre.x + h.x, centre.y + h.y}), tint, {1, 0});
  int br = m.AddVertex(toPixels_.Apply({centre.x + h.x, centre.y - h.y}), tint, {1, 1});
  int bl = m.AddVertex(toPixels_.Apply({centre.x - h.x, centre.y - h.y}), tint, {0, 1});
  m.AddQuad(tl, tr, br, bl);
  m.Draw(*renderer_, texture);
}

void Painter::DrawText(std::string_view utf8, Vec2 centre, float height, Color color, bool bold) const {
  // Written as a negated comparison so that a NaN height is rejected as well.
  if (utf8.empty() || !(height > 0)) return;
  float ppu = PixelsPerUnit();
  // The font is rasterised at its on-screen size, held between 1 and 512 pixels; larger text is
  // stretched from the 512-pixel image.
  int px = std::clamp(static_cast<int>(std::lround(height * ppu)), 1, 512);
  TextImage t = renderer_->Text(std::string(utf8), px, bold);
  if (t.texture == 0 || t.height <= 0) return;
  // The font's line box is taller than the requested size; keep the glyph size true to `height`.
  float unitsPerTexel = height / static_cast<float>(px);
  // At height 0.5 and 100 pixels per unit, px is 50 and a texel is 0.01 units, so a 60-texel line
  // box is drawn 0.6 units tall. Dividing by the clamped px keeps the size right at the limits
  // too.
  DrawTexture(t.texture, centre, {t.width * unitsPerTexel, t.height * unitsPerTexel}, color);
}

}  // namespace ps
