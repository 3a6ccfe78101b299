// Painter: the draw helpers of draw.h through a 2D transform, so callers draw in their own units
// (world units through the camera, an object's local space, or plain output pixels). Widths and
// radii are in the painter's units and scale with the transform. A Painter observes its renderer
// and lives for one draw call.
#pragma once

#include <span>
#include <string_view>

#include "platform/math.h"
#include "platform/render/draw.h"

namespace ps {

class Camera;

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine Then(const Affine& outer) const;  // this first, then outer
  // Mean scale factor (square root of the absolute determinant).
  float Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
  static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine Rotate(float degrees);  // counter-clockwise in a y-up frame
  static Affine ScaleBy(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Local space of an object placed at `position`, turned by `degrees`, scaled by `scale`.
  static Affine Pose(Vec2 position, float degrees, Vec2 scale);
};

// The one place that maps world units to renderer output pixels (origin top-left, y down) for
// the camera at that output size. The camera itself speaks screen pixels with the origin at the
// bottom-left; output pixels are the same pixels with y flipped.
Affine WorldToOutput(const Camera& camera, Vec2 outputSize);
inline Vec2 ScreenToOutput(Vec2 screenPx, Vec2 outputSize) {
  return {screenPx.x, outputSize.y - screenPx.y};
}
inline Vec2 OutputToScreen(Vec2 outputPx, Vec2 outputSize) {
  return {outputPx.x, outputSize.y - outputPx.y};
}

class Painter {
 public:
  // Draws in output pixels.
  explicit Painter(Renderer& renderer) : renderer_(&renderer) {}
  Painter(Renderer& renderer, const Affine& toPixels) : renderer_(&renderer), toPixels_(toPixels) {}
  // Draws in world units through the camera at the renderer's output size.
  static Painter World(Renderer& renderer, const Camera& camera);

  // A painter for a child frame, `local` given in this painter's units.
  Painter Local(const Affine& local) const { return Painter(*renderer_, local.Then(toPixels_)); }
  Painter Local(Vec2 position, float degrees = 0.0f, Vec2 scale = {1, 1}) const {
    return Local(Affine::Pose(position, degrees, scale));
  }

  Renderer& renderer() const { return *renderer_; }
  const Affine& ToPixels() const { return toPixels_; }
  float PixelsPerUnit() const { return toPixels_.Scale(); }
  Vec2 ToPixel(Vec2 p) const { return toPixels_.Apply(p); }

  void FillConvexPolygon(std::span<const Vec2> points, Color color) const;
  void FillPolygon(std::span<const Vec2> points, Color color) const;  // concave allowed
  void FillCircle(Vec2 centre, float radius, Color color) const;
  // Rectangles are given by centre and size (a y-up world box and a y-down pixel box alike).
  void FillBox(Vec2 centre, Vec2 size, Color color) const;
  void FillRoundedBox(Vec2 centre, Vec2 size, float cornerRadius, Color color) const;

  void StrokePolygon(std::span<const Vec2> points, float width, Color color) const;  // closed
  void StrokeDashedPolygon(std::span<const Vec2> points, float width, float dash, float gap,
                           Color color) const;
  void StrokeCircle(Vec2 centre, float radius, float width, Color color) const;
  void StrokeBox(Vec2 centre, Vec2 size, float width, Color color) const;
  void StrokeRoundedBox(Vec2 centre, Vec2 size, float cornerRadius, float width, Color color) const;
  void DrawLine(Vec2 a, Vec2 b, float width, Color color, LineCap cap = LineCap::kRound) const;
  void StrokePolyline(std::span<const Vec2> points, float startWidth, float endWidth,
                      const ColorGradient& colors, LineCap cap = LineCap::kRound) const;

  // A texture over the box with that centre and size; in a y-up frame the image stays upright.
  void DrawTexture(TextureId texture, Vec2 centre, Vec2 size, Color tint = kWhite) const;
  // One line of text centred on `centre`, `height` painter units tall.
  void DrawText(std::string_view utf8, Vec2 centre, float height, Color color, bool bold = false) const;

 private:
  Renderer* renderer_;
  Affine toPixels_;
};

}  // namespace ps
