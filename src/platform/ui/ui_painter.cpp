#include "platform/ui/ui_painter.h"

#include <algorithm>
#include <cmath>

namespace ps {
namespace {

// Points of a rounded rectangle, counter-clockwise from the bottom-right corner's arc.
std::vector<Vec2> RoundedRing(const UiRect& r, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(r.size.x, r.size.y) * 0.5f);
  std::vector<Vec2> ring;
  if (radius <= 0.5f) {
    ring = {r.min, {r.Max().x, r.min.y}, r.Max(), {r.min.x, r.Max().y}};
    return ring;
  }
  // Enough segments that the arc looks round at this size, few enough to stay cheap.
  int segments = std::clamp(static_cast<int>(radius / 3.0f), 3, 12);
  const Vec2 centres[4] = {{r.Max().x - radius, r.min.y + radius},
                           {r.Max().x - radius, r.Max().y - radius},
                           {r.min.x + radius, r.Max().y - radius},
                           {r.min.x + radius, r.min.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    float start = -90.0f + 90.0f * static_cast<float>(corner);
    for (int i = 0; i <= segments; ++i) {
      float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * kDegToRad;
      ring.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
    }
  }
  return ring;
}

std::vector<Vec2> CircleRing(Vec2 c, float radius) {
  int segments = std::clamp(static_cast<int>(radius * 0.6f), 12, 64);
  std::vector<Vec2> ring;
  ring.reserve(segments);
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    ring.push_back(c + Vec2{std::cos(a), std::sin(a)} * radius);
  }
  return ring;
}

UiRect Inset(const UiRect& r, float by) {
  Vec2 s{std::max(0.0f, r.size.x - 2 * by), std::max(0.0f, r.size.y - 2 * by)};
  return {r.Centre() - s * 0.5f, s};
}

}  // namespace

UiPainter::UiPainter(Renderer& renderer, Vec2 layoutScreen) : renderer_(renderer) {
  Vec2 out = renderer.OutputSize();
  toOutput_ = {layoutScreen.x > 0 ? out.x / layoutScreen.x : 1.0f, layoutScreen.y > 0 ? out.y / layoutScreen.y : 1.0f};
  outputHeight_ = out.y;
  transforms_.push_back(Affine{});
  tints_.push_back(Color{});
}

void UiPainter::PushTransform(Vec2 centre, Vec2 scale, float degrees, Vec2 offset) {
  float r = degrees * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  // M = T(centre + offset) * R * S * T(-centre), then composed under the current transform.
  Affine m{cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, 0, 0};
  Vec2 moved = Vec2{m.a * centre.x + m.b * centre.y, m.c * centre.x + m.d * centre.y};
  m.tx = centre.x + offset.x - moved.x;
  m.ty = centre.y + offset.y - moved.y;
  const Affine& p = transforms_.back();
  transforms_.push_back({p.a * m.a + p.b * m.c, p.a * m.b + p.b * m.d, p.c * m.a + p.d * m.c, p.c * m.b + p.d * m.d,
                         p.a * m.tx + p.b * m.ty + p.tx, p.c * m.tx + p.d * m.ty + p.ty});
}

void UiPainter::PopTransform() {
  if (transforms_.size() > 1) transforms_.pop_back();
}

void UiPainter::PushTint(Color t) {
  Color p = tints_.back();
  auto mul = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
  tints_.push_back({mul(p.r, t.r), mul(p.g, t.g), mul(p.b, t.b), mul(p.a, t.a)});
}

void UiPainter::PopTint() {
  if (tints_.size() > 1) tints_.pop_back();
}

Vec2 UiPainter::ToOutput(Vec2 p) const {
  Vec2 q = transforms_.back().Apply(p);
  return {q.x * toOutput_.x, outputHeight_ - q.y * toOutput_.y};
}

Color UiPainter::Tinted(Color c) const {
  Color t = tints_.back();
  auto mul = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
  return {mul(c.r, t.r), mul(c.g, t.g), mul(c.b, t.b), mul(c.a, t.a)};
}

void UiPainter::Submit(TextureId texture) {
  if (!indices_.empty()) renderer_.DrawTriangles(vertices_, indices_, texture);
  vertices_.clear();
  indices_.clear();
}

void UiPainter::FillRect(const UiRect& r, Color c) {
  const Vec2 ring[4] = {r.min, {r.Max().x, r.min.y}, r.Max(), {r.min.x, r.Max().y}};
  FillFan(r.Centre(), ring, c);
}

void UiPainter::FillRoundedRect(const UiRect& r, float radius, Color c) {
  std::vector<Vec2> ring = RoundedRing(r, radius);
  FillFan(r.Centre(), ring, c);
}

void UiPainter::OutlineRoundedRect(const UiRect& r, float radius, float width, Color c) {
  if (width <= 0) return;
  UiRect inner = Inset(r, width);
  radius = std::clamp(radius, 0.0f, std::min(r.size.x, r.size.y) * 0.5f);
  // Same segment count on both rings: the inner radius keeps the outer arc's point count.
  std::vector<Vec2> outerRing = RoundedRing(r, radius);
  std::vector<Vec2> innerRing;
  if (outerRing.size() == 4) {
    innerRing = RoundedRing(inner, 0);
  } else {
    float ir = std::max(0.0f, radius - width);
    int segments = static_cast<int>(outerRing.size() / 4) - 1;
    const Vec2 centres[4] = {{inner.Max().x - ir, inner.min.y + ir},
                             {inner.Max().x - ir, inner.Max().y - ir},
                             {inner.min.x + ir, inner.Max().y - ir},
                             {inner.min.x + ir, inner.min.y + ir}};
    for (int corner = 0; corner < 4; ++corner)
      for (int i = 0; i <= segments; ++i) {
        float a = (-90.0f + 90.0f * static_cast<float>(corner) + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) *
                  kDegToRad;
        innerRing.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * ir);
      }
  }
  FillBand(outerRing, innerRing, c);
}

void UiPainter::FillCircle(Vec2 centre, float radius, Color c) {
  std::vector<Vec2> ring = CircleRing(centre, radius);
  FillFan(centre, ring, c);
}

void UiPainter::OutlineCircle(Vec2 centre, float radius, float width, Color c) {
  if (width <= 0) return;
  std::vector<Vec2> outer = CircleRing(centre, radius);
  std::vector<Vec2> inner(outer.size());
  float k = radius > 0 ? std::max(0.0f, radius - width) / radius : 0.0f;
  for (size_t i = 0; i < outer.size(); ++i) inner[i] = centre + (outer[i] - centre) * k;
  FillBand(outer, inner, c);
}

void UiPainter::FillFan(Vec2 centre, std::span<const Vec2> ring, Color c) {
  if (ring.size() < 3) return;
  Color t = Tinted(c);
  vertices_.push_back({ToOutput(centre), t, {}});
  for (Vec2 p : ring) vertices_.push_back({ToOutput(p), t, {}});
  int n = static_cast<int>(ring.size());
  for (int i = 0; i < n; ++i) {
    indices_.push_back(0);
    indices_.push_back(1 + i);
    indices_.push_back(1 + (i + 1) % n);
  }
  Submit(0);
}

void UiPainter::FillBand(std::span<const Vec2> outer, std::span<const Vec2> inner, Color c) {
  if (outer.size() < 3 || inner.size() != outer.size()) return;
  Color t = Tinted(c);
  int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    vertices_.push_back({ToOutput(outer[i]), t, {}});
    vertices_.push_back({ToOutput(inner[i]), t, {}});
  }
  for (int i = 0; i < n; ++i) {
    int a = 2 * i, b = 2 * ((i + 1) % n);
    indices_.insert(indices_.end(), {a, b, a + 1, a + 1, b, b + 1});
  }
  Submit(0);
}

void UiPainter::Line(Vec2 a, Vec2 b, float width, Color c) {
  Vec2 d = b - a;
  float len = d.Length();
  if (len <= 0 || width <= 0) return;
  Vec2 n = Vec2{-d.y, d.x} / len * (width * 0.5f);
  const Vec2 ring[4] = {a - n, b - n, b + n, a + n};
  FillFan((a + b) * 0.5f, ring, c);
}

void UiPainter::Texture(TextureId texture, const UiRect& r, Color tint) {
  if (!texture) return;
  Color t = Tinted(tint);
  // Layout y runs up, texture rows run down: the top edge takes v = 0.
  vertices_.push_back({ToOutput({r.min.x, r.Max().y}), t, {0, 0}});
  vertices_.push_back({ToOutput(r.Max()), t, {1, 0}});
  vertices_.push_back({ToOutput({r.Max().x, r.min.y}), t, {1, 1}});
  vertices_.push_back({ToOutput(r.min), t, {0, 1}});
  indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  Submit(texture);
}

void UiPainter::Text(const std::string& utf8, const UiRect& r, float pixelHeight, int rasterHeight, bool bold, Color c,
                     HAlign h, VAlign v, bool shrinkToFit) {
  if (utf8.empty() || pixelHeight <= 0 || rasterHeight <= 0) return;
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = utf8.find('\n', start);
    lines.push_back(utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  std::vector<TextImage> images;
  images.reserve(lines.size());
  float widest = 0, lineHeight = 0;
  for (const std::string& line : lines) {
    TextImage img = line.empty() ? TextImage{} : renderer_.Text(line, rasterHeight, bold);
    images.push_back(img);
    widest = std::max(widest, static_cast<float>(img.width));
    lineHeight = std::max(lineHeight, static_cast<float>(img.height));
  }
  if (lineHeight <= 0) lineHeight = static_cast<float>(rasterHeight);
  // Raster pixels to layout pixels: the backend's output is finer than layout pixels on high-DPI.
  float k = pixelHeight / static_cast<float>(rasterHeight);
  if (shrinkToFit && widest * k > r.size.x && widest > 0) k = r.size.x / widest;
  float blockHeight = lineHeight * k * static_cast<float>(lines.size());
  float top = v == VAlign::kTop ? r.Max().y : v == VAlign::kBottom ? r.min.y + blockHeight
                                                                  : r.Centre().y + blockHeight * 0.5f;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextImage& img = images[i];
    float lineTop = top - lineHeight * k * static_cast<float>(i);
    if (!img.texture) continue;
    Vec2 size{img.width * k, img.height * k};
    float x = h == HAlign::kLeft ? r.min.x : h == HAlign::kRight ? r.Max().x - size.x : r.Centre().x - size.x * 0.5f;
    Texture(img.texture, {{x, lineTop - size.y}, size}, c);
  }
}

}  // namespace ps
