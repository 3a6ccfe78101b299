// Drawing for UI widgets. Works in the layout's space (screen pixels, origin bottom-left, at the
// engine's screen size) and maps to the renderer's output pixels (origin top-left) itself, so a
// renderer whose output is larger (high-DPI) still gets a sharp, correctly placed UI.
// A stack of transforms (animator effects) and colour tints (a pressed button) applies to
// everything drawn while pushed. Valid for one Render call; it keeps a reference to the renderer.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/renderer.h"
#include "platform/ui/layout.h"

namespace ps {

enum class HAlign { kLeft, kCenter, kRight };
enum class VAlign { kTop, kMiddle, kBottom };

class UiPainter {
 public:
  UiPainter(Renderer& renderer, Vec2 layoutScreen);

  // Scales by `scale` and turns by `degrees` about `centre`, then moves by `offset` (screen px).
  void PushTransform(Vec2 centre, Vec2 scale, float degrees, Vec2 offset);
  void PopTransform();
  void PushTint(Color multiply);
  void PopTint();

  void FillRect(const UiRect& r, Color c);
  void FillRoundedRect(const UiRect& r, float radius, Color c);
  // A band of `width` pixels just inside the rect's edge.
  void OutlineRoundedRect(const UiRect& r, float radius, float width, Color c);
  void FillCircle(Vec2 centre, float radius, Color c);
  void OutlineCircle(Vec2 centre, float radius, float width, Color c);
  // A polygon that is star-shaped around `centre` (every edge visible from it), as a fan.
  void FillFan(Vec2 centre, std::span<const Vec2> ring, Color c);
  // The closed band between two rings of the same point count (point i to point i).
  void FillBand(std::span<const Vec2> outer, std::span<const Vec2> inner, Color c);
  // A line of `width` pixels with square ends.
  void Line(Vec2 a, Vec2 b, float width, Color c);
  // A textured quad over `r` (uv 0..1, top row of the texture at the rect's top).
  void Texture(TextureId texture, const UiRect& r, Color tint = {});

  // One or more lines of text ('\n' separates them) placed in `r`. `pixelHeight` is the height
  // of a line on screen; glyphs are rasterised at `rasterHeight` and scaled, so animated
  // scales reuse the backend's cached text images. Shrinks to fit the rect's width if asked.
  void Text(const std::string& utf8, const UiRect& r, float pixelHeight, int rasterHeight, bool bold, Color c,
            HAlign h, VAlign v, bool shrinkToFit);

  Renderer& renderer() { return renderer_; }
  // Output pixels per layout pixel (above 1 on high-DPI outputs), for choosing raster sizes.
  float OutputScale() const { return std::max(toOutput_.x, toOutput_.y); }

 private:
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx; y' = c x + d y + ty
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  };
  Vec2 ToOutput(Vec2 p) const;
  Color Tinted(Color c) const;
  void Submit(TextureId texture);

  Renderer& renderer_;
  Vec2 toOutput_;  // output pixels per layout pixel
  float outputHeight_;
  std::vector<Affine> transforms_;
  std::vector<Color> tints_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace ps
