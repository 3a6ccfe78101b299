/*
 * Turns each drawing call into triangles and submits them before returning. Shape functions build
 * a point list and end in a fill or stroke function, which clears the shared scratch mesh, adds
 * its geometry and draws it. Images and text instead obtain a texture id, from an ImageTexture or
 * from the renderer, and DrawTexture lays it over a quad. As all of them share one mesh, a
 * function must finish drawing before it calls another helper.
 */
#include "platform/render/draw.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "platform/render/tessellate.h"

namespace ps {
namespace {

// One scratch mesh reused by every call: drawing runs on the game thread only, and reuse keeps
// a frame of a few hundred shapes free of allocations.
Mesh& Scratch() {
  // The reference stays usable only until the next call, which empties the same mesh.
  static Mesh mesh;
  mesh.Clear();
  return mesh;
}

// Corners run around the edge from the top-left, so the list serves both as a convex fill and as a
// closed outline.
std::vector<Vec2> BoxPoints(const Rect& r) {
  return {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
}

int CornerSegments(float radius) {
  // Each corner spans a quarter turn, hence half of pi.
  return ArcSegments(radius, std::numbers::pi_v<float> * 0.5f);
}

}  // namespace

void FillRect(Renderer& r, const Rect& rect, Color color) {
  FillConvexPolygon(r, BoxPoints(rect), color);
}

void FillRectGradient(Renderer& r, const Rect& rect, Color top, Color bottom) {
  Mesh& m = Scratch();
  // Colour is set per vertex: the two upper corners carry `top`, the two lower ones `bottom`, and
  // the blend comes from interpolation across the quad.
  int a = m.AddVertex({rect.x, rect.y}, top), b = m.AddVertex({rect.x + rect.width, rect.y}, top);
  int c = m.AddVertex({rect.x + rect.width, rect.y + rect.height}, bottom);
  int d = m.AddVertex({rect.x, rect.y + rect.height}, bottom);
  m.AddQuad(a, b, c, d);
  m.Draw(r);
}

void FillRoundedRect(Renderer& r, const Rect& rect, float cornerRadius, Color color) {
  FillConvexPolygon(
      r,
      RoundedBoxPoints(rect.Centre(), {rect.width, rect.height}, cornerRadius, CornerSegments(cornerRadius)),
      color);
}

void FillCircle(Renderer& r, Vec2 centre, float radius, Color color) {
  FillConvexPolygon(r, CirclePoints(centre, radius, ArcSegments(radius, 2 * std::numbers::pi_v<float>)),
                    color);
}

void FillConvexPolygon(Renderer& r, std::span<const Vec2> points, Color color) {
  Mesh& m = Scratch();
  AddConvexFill(m, points, color);
  m.Draw(r);
}

void FillPolygon(Renderer& r, std::span<const Vec2> points, Color color) {
  Mesh& m = Scratch();
  AddPolygonFill(m, points, color);
  m.Draw(r);
}

void StrokeRect(Renderer& r, const Rect& rect, float width, Color color) {
  StrokePolygon(r, BoxPoints(rect), width, color);
}

void StrokeRoundedRect(Renderer& r, const Rect& rect, float cornerRadius, float width, Color color) {
  StrokePolygon(
      r,
      RoundedBoxPoints(rect.Centre(), {rect.width, rect.height}, cornerRadius, CornerSegments(cornerRadius)),
      width, color);
}

void StrokeCircle(Renderer& r, Vec2 centre, float radius, float width, Color color) {
  StrokePolygon(r, CirclePoints(centre, radius, ArcSegments(radius, 2 * std::numbers::pi_v<float>)), width,
                color);
}

void StrokePolygon(Renderer& r, std::span<const Vec2> points, float width, Color color) {
  Mesh& m = Scratch();
  AddClosedOutline(m, points, width, color);
  m.Draw(r);
}

void StrokeDashedPolygon(Renderer& r, std::span<const Vec2> points, float width, float dash, float gap,
                         Color color) {
  Mesh& m = Scratch();
  AddDashedOutline(m, points, width, dash, gap, color);
  m.Draw(r);
}

void StrokeDashedRoundedRect(Renderer& r, const Rect& rect, float cornerRadius, float width, float dash,
                             float gap, Color color) {
  StrokeDashedPolygon(
      r,
      RoundedBoxPoints(rect.Centre(), {rect.width, rect.height}, cornerRadius, CornerSegments(cornerRadius)),
      width, dash, gap, color);
}

void DrawLine(Renderer& r, Vec2 a, Vec2 b, float width, Color color, LineCap cap) {
  // Equal widths and equal colours at both ends turn the tapering polyline into a uniform line.
  const Vec2 pts[2] = {a, b};
  StrokePolyline(r, pts, width, width, {color, color}, cap);
}

void StrokePolyline(Renderer& r, std::span<const Vec2> points, float startWidth, float endWidth,
                    const ColorGradient& colors, LineCap cap) {
  Mesh& m = Scratch();
  AddPolyline(m, points, startWidth, endWidth, colors, cap);
  m.Draw(r);
}

void DrawTexture(Renderer& r, TextureId texture, const Rect& dest, Color tint, const Rect& source) {
  // Id 0 means no texture, so DrawImage with an unusable image ends here and draws nothing.
  if (texture == 0) return;
  Mesh& m = Scratch();
  // `source` selects part of the texture: {0.5, 0, 0.5, 1} gives u from 0.5 to 1, the right half
  // at full height.
  float u0 = source.x, v0 = source.y, u1 = source.x + source.width, v1 = source.y + source.height;
  int a = m.AddVertex({dest.x, dest.y}, tint, {u0, v0});
  int b = m.AddVertex({dest.x + dest.width, dest.y}, tint, {u1, v0});
  int c = m.AddVertex({dest.x + dest.width, dest.y + dest.height}, tint, {u1, v1});
  int d = m.AddVertex({dest.x, dest.y + dest.height}, tint, {u0, v1});
  m.AddQuad(a, b, c, d);
  m.Draw(r, texture);
}

ImageTexture::~ImageTexture() {
  Invalidate();
}

void ImageTexture::Invalidate() {
  // The renderer is looked up by id, not kept as a pointer, because it may be gone by now; then
  // there is nothing to destroy and only the stored ids are cleared.
  if (texture_ != 0)
    if (Renderer* owner = Renderer::FindById(rendererId_)) owner->DestroyTexture(texture_);
  texture_ = 0;
  rendererId_ = 0;
}

TextureId ImageTexture::Get(Renderer& r, const Image& image) {
  // A hit does not look at `image`, which is why changed pixels need Invalidate first. A texture
  // id has meaning only for the renderer that made it, so a different renderer leads to a new
  // upload.
  if (texture_ != 0 && rendererId_ == r.Id()) return texture_;
  Invalidate();
  // CreateTexture receives a bare pointer, so the buffer must hold four bytes per pixel: a 2 by 3
  // image needs 24. The cast comes first so that the product is computed in size_t, not int.
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return 0;
  texture_ = r.CreateTexture(image.width, image.height, image.rgba.data());
  // A failed upload leaves both fields at 0, so the next Get tries again.
  rendererId_ = texture_ ? r.Id() : 0;
  return texture_;
}

void DrawImage(Renderer& r, ImageTexture& texture, const Image& image, const Rect& dest, Color tint) {
  DrawTexture(r, texture.Get(r, image), dest, tint);
}

Vec2 MeasureText(Renderer& r, std::string_view utf8, int pixelHeight, bool bold) {
  if (utf8.empty() || pixelHeight <= 0) return {};
  TextImage t = r.Text(std::string(utf8), pixelHeight, bold);
  return {static_cast<float>(t.width), static_cast<float>(t.height)};
}

void DrawText(Renderer& r, std::string_view utf8, Vec2 anchor, int pixelHeight, Color color, bool bold,
              TextAlign align) {
  if (utf8.empty() || pixelHeight <= 0) return;
  TextImage t = r.Text(std::string(utf8), pixelHeight, bold);
  if (t.texture == 0) return;
  float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  // Only x depends on the alignment. With anchor.x = 100 and a text 40 wide, the left edge is 100
  // for left, 80 for centre and 60 for right.
  float x = align == TextAlign::kLeft ? anchor.x
                                      : (align == TextAlign::kCentre ? anchor.x - w * 0.5f : anchor.x - w);
  DrawTexture(r, t.texture, {x, anchor.y, w, h}, color);
}

void DrawTextInRect(Renderer& r, std::string_view utf8, const Rect& box, int pixelHeight, Color color,
                    bool bold) {
  if (utf8.empty() || pixelHeight <= 0) return;
  TextImage t = r.Text(std::string(utf8), pixelHeight, bold);
  // The width check also protects the division below.
  if (t.texture == 0 || t.width <= 0 || t.height <= 0) return;
  // Text is shrunk but never enlarged. A 125 by 20 text in a box 100 wide gets scale 0.8 and is
  // drawn 100 by 16; the box height does not limit it.
  float scale = std::min(1.0f, box.width / static_cast<float>(t.width));
  float w = t.width * scale, h = t.height * scale;
  Vec2 c = box.Centre();
  DrawTexture(r, t.texture, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, color);
}

}  // namespace ps
