/*
 * Turns drawing calls in layout pixels into calls on the renderer's painter. The constructor seeds
 * two stacks, one with the map from layout to output pixels and one with a white tint; pushes add
 * to them and pops take the newest entry off. Shapes draw through the top painter with their
 * colour multiplied by the top tint. Text gets an image for each non-empty line and places it
 * through Texture, so transforms and tints reach text too.
 */
#include "platform/ui/ui_painter.h"

#include <algorithm>
#include <cmath>

namespace ps {
namespace {

// Multiplies two channels as fractions of 255: 255 leaves the other value unchanged, and 128 by
// 128 gives (16384 + 127) / 255 = 64.
uint8_t Mul(uint8_t x, uint8_t y) {
  return static_cast<uint8_t>((x * y + 127) / 255);
}

}  // namespace

UiPainter::UiPainter(Renderer& renderer, Vec2 layoutScreen) {
  Vec2 out = renderer.OutputSize();
  float sx = layoutScreen.x > 0 ? out.x / layoutScreen.x : 1.0f;
  float sy = layoutScreen.y > 0 ? out.y / layoutScreen.y : 1.0f;
  // The larger axis scale wins: 1600 x 900 output over an 800 x 600 layout gives 2 and 1.5, so 2.
  outputScale_ = std::max(sx, sy);
  // Layout y runs up from the bottom; output y runs down from the top.
  painter_.emplace_back(renderer, Affine{sx, 0, 0, -sy, 0, out.y});
  tints_.push_back(kWhite);
}

void UiPainter::PushTransform(Vec2 centre, Vec2 scale, float degrees, Vec2 offset) {
  // The centre moves to the origin first, so that scaling and rotation happen about it, and then
  // goes back with the offset added.
  Affine local = Affine::Translate(Vec2{} - centre)
                     .Then(Affine::ScaleBy(scale))
                     .Then(Affine::Rotate(degrees))
                     .Then(Affine::Translate(centre + offset));
  painter_.push_back(painter_.back().Local(local));
}

void UiPainter::PopTransform() {
  // The base entry stays put, because drawing reads back() and needs a painter there.
  if (painter_.size() > 1) painter_.pop_back();
}

void UiPainter::PushTint(Color t) {
  // Each entry holds the product of all tints below it, so Tinted needs only the top one.
  tints_.push_back({Mul(tints_.back().r, t.r), Mul(tints_.back().g, t.g), Mul(tints_.back().b, t.b),
                    Mul(tints_.back().a, t.a)});
}

void UiPainter::PopTint() {
  if (tints_.size() > 1) tints_.pop_back();
}

Color UiPainter::Tinted(Color c) const {
  Color t = tints_.back();
  return {Mul(c.r, t.r), Mul(c.g, t.g), Mul(c.b, t.b), Mul(c.a, t.a)};
}

void UiPainter::FillRect(const UiRect& r, Color c) {
  painter().FillBox(r.Centre(), r.size, Tinted(c));
}

void UiPainter::FillRoundedRect(const UiRect& r, float radius, Color c) {
  radius = std::clamp(radius, 0.0f, std::min(r.size.x, r.size.y) * 0.5f);
  painter().FillRoundedBox(r.Centre(), r.size, radius, Tinted(c));
}

void UiPainter::StrokeRoundedRect(const UiRect& r, float radius, float width, Color c) {
  width = std::min(width, std::min(r.size.x, r.size.y) * 0.5f);
  if (width <= 0) return;
  // The helper centres its band on the edge: draw it half a width inside.
  Vec2 size = r.size - Vec2{width, width};
  // A 100 x 40 rect with radius 10 and width 4 strokes a 96 x 36 box with radius 8; the band's
  // outer edge is then back at radius 10.
  float inner = std::clamp(radius - width * 0.5f, 0.0f, std::min(size.x, size.y) * 0.5f);
  painter().StrokeRoundedBox(r.Centre(), size, inner, width, Tinted(c));
}

void UiPainter::FillCircle(Vec2 centre, float radius, Color c) {
  if (radius > 0) painter().FillCircle(centre, radius, Tinted(c));
}

void UiPainter::StrokeCircle(Vec2 centre, float radius, float width, Color c) {
  width = std::min(width, radius);
  if (width > 0) painter().StrokeCircle(centre, radius - width * 0.5f, width, Tinted(c));
}

void UiPainter::FillPolygon(std::span<const Vec2> points, Color c) {
  painter().FillPolygon(points, Tinted(c));
}

void UiPainter::StrokePolygon(std::span<const Vec2> points, float width, Color c) {
  if (width > 0) painter().StrokePolygon(points, width, Tinted(c));
}

void UiPainter::Line(Vec2 a, Vec2 b, float width, Color c) {
  painter().DrawLine(a, b, width, Tinted(c));
}

void UiPainter::Texture(TextureId texture, const UiRect& r, Color tint) {
  painter().DrawTexture(texture, r.Centre(), r.size, Tinted(tint));
}

void UiPainter::Text(const std::string& utf8, const UiRect& r, float pixelHeight, int rasterHeight, bool bold,
                     Color c, HAlign h, VAlign v, bool shrinkToFit) {
  if (utf8.empty() || pixelHeight <= 0 || rasterHeight <= 0) return;
  std::vector<std::string> lines;
  // The loop ends only when no newline is left, so text ending in one gets a last empty line,
  // which still counts towards the block's height.
  for (size_t start = 0;;) {
    size_t nl = utf8.find('\n', start);
    lines.push_back(utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  std::vector<TextImage> images;
  float widest = 0, lineHeight = 0;
  for (const std::string& line : lines) {
    images.push_back(line.empty() ? TextImage{} : renderer().Text(line, rasterHeight, bold));
    widest = std::max(widest, static_cast<float>(images.back().width));
    lineHeight = std::max(lineHeight, static_cast<float>(images.back().height));
  }
  if (lineHeight <= 0) return;                               // no font: nothing to draw
  float k = pixelHeight / static_cast<float>(rasterHeight);  // layout px per raster px
  // With pixelHeight 20 and rasterHeight 40, k is 0.5 and a 600 px image is 300 wide; a 150 px
  // rect brings k down to 0.25 for all lines.
  if (shrinkToFit && widest * k > r.size.x && widest > 0) k = r.size.x / widest;
  float block = lineHeight * k * static_cast<float>(lines.size());
  float top = v == VAlign::kTop      ? r.Max().y
              : v == VAlign::kBottom ? r.min.y + block
                                     : r.Centre().y + block * 0.5f;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextImage& img = images[i];
    if (!img.texture) continue;
    Vec2 size{img.width * k, img.height * k};
    // Y runs up, so later lines subtract from the top: at 20 px a line, the third starts 40 lower.
    float lineTop = top - lineHeight * k * static_cast<float>(i);
    float x = h == HAlign::kLeft    ? r.min.x
              : h == HAlign::kRight ? r.Max().x - size.x
                                    : r.Centre().x - size.x * 0.5f;
    Texture(img.texture, {{x, lineTop - size.y}, size}, c);
  }
}

}  // namespace ps
