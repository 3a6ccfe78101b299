// Drawing for UI widgets, in the layout's space (screen pixels, origin bottom-left, at the
// engine's screen size), through the draw helpers of render/painter.h (anti-aliased edges).
// It maps to the renderer's output pixels itself, so an output larger than the layout's screen
// (high-DPI) gets a sharp, correctly placed UI. A stack of transforms (animator effects) and
// colour tints (a held button) applies to everything drawn while pushed. Widths and radii are
// layout pixels. Lives for one Render call and observes the renderer.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/painter.h"
#include "platform/render/renderer.h"
#include "platform/ui/layout.h"

namespace ps {

enum class HAlign { kLeft, kCenter, kRight };
enum class VAlign { kTop, kMiddle, kBottom };

class UiPainter {
 public:
  UiPainter(Renderer& renderer, Vec2 layoutScreen);

  // Scales by `scale` and turns counter-clockwise by `degrees` about `centre`, then moves by
  // `offset` (layout px), everything drawn until the matching pop.
  void PushTransform(Vec2 centre, Vec2 scale, float degrees, Vec2 offset);
  void PopTransform();
  void PushTint(Color multiply);
  void PopTint();

  void FillRect(const UiRect& r, Color c);
  void FillRoundedRect(const UiRect& r, float radius, Color c);
  // Outlines lie inside the shape's edge: a band of `width` pixels.
  void StrokeRoundedRect(const UiRect& r, float radius, float width, Color c);
  void FillCircle(Vec2 centre, float radius, Color c);
  void StrokeCircle(Vec2 centre, float radius, float width, Color c);
  // Any simple polygon, concave allowed (stars, locks).
  void FillPolygon(std::span<const Vec2> points, Color c);
  // A closed outline centred on the points.
  void StrokePolygon(std::span<const Vec2> points, float width, Color c);
  void Line(Vec2 a, Vec2 b, float width, Color c);
  // A textured quad over `r`, upright.
  void Texture(TextureId texture, const UiRect& r, Color tint = kWhite);

  // One or more lines of text ('\n' separates them) placed in `r`. `pixelHeight` is the font
  // size on screen; glyphs are rasterised at `rasterHeight` output pixels and scaled, so
  // animated scales reuse the backend's cached text images. Shrinks to fit the width if asked.
  void Text(const std::string& utf8, const UiRect& r, float pixelHeight, int rasterHeight, bool bold, Color c,
            HAlign h, VAlign v, bool shrinkToFit);

  Renderer& renderer() const { return painter_.back().renderer(); }
  // The current painter (layout px, y up) for drawing straight through render/painter.h.
  const Painter& painter() const { return painter_.back(); }
  // Output pixels per layout pixel (above 1 on high-DPI outputs), for choosing raster sizes.
  float OutputScale() const { return outputScale_; }

 private:
  Color Tinted(Color c) const;

  std::vector<Painter> painter_;  // the stack of transforms; back() draws
  std::vector<Color> tints_;
  float outputScale_ = 1.0f;
};

}  // namespace ps
