// Immediate drawing helpers in output pixels (origin top-left, y down), raylib-style: each call
// tessellates its shape into triangles and hands them to the renderer at once. Edges get a
// 1-pixel feathered alpha fringe so shapes look anti-aliased on every backend.
//
// Widths and radii are in pixels. Calls are allowed whenever the renderer may draw (inside
// EngineSystem::Render or the GUI pass). For world units, use Painter (painter.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"

namespace ps {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size
  Vec2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kBlack{0, 0, 0, 255};

inline Color WithAlpha(Color c, float alpha01) {
  c.a = static_cast<uint8_t>(std::lround(c.a * Clamp01(alpha01)));
  return c;
}

enum class LineCap { kRound, kButt };

// --- fills ---
void FillRect(Renderer& r, const Rect& rect, Color color);
void FillRoundedRect(Renderer& r, const Rect& rect, float cornerRadius, Color color);
void FillCircle(Renderer& r, Vec2 centre, float radius, Color color);
void FillConvexPolygon(Renderer& r, std::span<const Vec2> points, Color color);
// Any simple polygon (concave allowed, either winding), triangulated by ear clipping.
void FillPolygon(Renderer& r, std::span<const Vec2> points, Color color);
// Top, bottom colours blended vertically (panels, sky).
void FillRectGradient(Renderer& r, const Rect& rect, Color top, Color bottom);

// --- outlines (the outline is centred on the shape's edge) ---
void StrokeRect(Renderer& r, const Rect& rect, float width, Color color);
void StrokeRoundedRect(Renderer& r, const Rect& rect, float cornerRadius, float width, Color color);
void StrokeCircle(Renderer& r, Vec2 centre, float radius, float width, Color color);
void StrokePolygon(Renderer& r, std::span<const Vec2> points, float width, Color color);  // closed
// A closed outline broken into dashes of `dash` pixels with `gap` pixels between.
void StrokeDashedPolygon(Renderer& r, std::span<const Vec2> points, float width, float dash, float gap,
                         Color color);
void StrokeDashedRoundedRect(Renderer& r, const Rect& rect, float cornerRadius, float width, float dash,
                             float gap, Color color);

// --- lines ---
void DrawLine(Renderer& r, Vec2 a, Vec2 b, float width, Color color, LineCap cap = LineCap::kRound);
// An open polyline whose width and colour run from start to end along its length, with round
// joins. Repeated points are fine; a polyline of zero length draws a dot.
void StrokePolyline(Renderer& r, std::span<const Vec2> points, float startWidth, float endWidth,
                    const ColorGradient& colors, LineCap cap = LineCap::kRound);

// --- images and text ---
// Draws a texture over `dest`, tinted; `source` is in texture coordinates 0..1.
void DrawTexture(Renderer& r, TextureId texture, const Rect& dest, Color tint = kWhite,
                 const Rect& source = {0, 0, 1, 1});
// Keeps one Image uploaded to whichever renderer draws it. Owned by whoever owns the Image;
// call Invalidate() after changing the pixels. Safe to destroy after the renderer is gone.
class ImageTexture {
 public:
  ImageTexture() = default;
  ~ImageTexture();
  ImageTexture(const ImageTexture&) = delete;
  ImageTexture& operator=(const ImageTexture&) = delete;
  TextureId Get(Renderer& r, const Image& image);  // 0 for an empty image
  void Invalidate();

 private:
  uint64_t rendererId_ = 0;
  TextureId texture_ = 0;
};
void DrawImage(Renderer& r, ImageTexture& texture, const Image& image, const Rect& dest, Color tint = kWhite);

enum class TextAlign { kLeft, kCentre, kRight };
// Size in pixels of one line of UTF-8 text at a font pixel height ({0,0} without a font).
Vec2 MeasureText(Renderer& r, std::string_view utf8, int pixelHeight, bool bold = false);
// One line of text. `anchor` is the top-left (kLeft), top-centre (kCentre) or top-right (kRight).
void DrawText(Renderer& r, std::string_view utf8, Vec2 anchor, int pixelHeight, Color color,
              bool bold = false, TextAlign align = TextAlign::kLeft);
// Text centred (both ways) in a box, shrunk to fit its width when too long.
void DrawTextInRect(Renderer& r, std::string_view utf8, const Rect& box, int pixelHeight, Color color,
                    bool bold = false);

}  // namespace ps
