/*
 * Draws one frame of the world. Render clears the output and wraps the main camera in a
 * world-space Painter, and the rest of the frame is drawn through it. The backdrop goes down
 * first, then the components that DrawOrder gathers and sorts, then the overlays in the order they
 * were added. The backdrop helpers work from the world rectangle the camera shows and batch their
 * shapes into a mesh in output pixels. With no main camera there is no Painter, so the frame ends
 * after the clear.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/object.h"
#include "platform/render/painter.h"
#include "platform/render/renderers.h"
#include "platform/render/tessellate.h"

namespace ps {
namespace {

constexpr Color kNavy{14, 20, 48, 255};
constexpr Color kNavyLow{28, 36, 80, 255};
constexpr Color kGridLine{150, 175, 205, 70};
constexpr Color kGridMajor{150, 175, 205, 110};
constexpr Color kMarginLine{225, 120, 120, 90};
constexpr float kGridStep = 0.5f;  // world units: a notebook square

// An unknown or empty name gives the fallback, so a camera can leave the choice to the system's
// default.
Backdrop ParseBackdrop(const std::string& name, Backdrop fallback) {
  if (name == "paper") return Backdrop::kPaper;
  if (name == "space") return Backdrop::kSpace;
  if (name == "plain") return Backdrop::kPlain;
  return fallback;
}

// A stable pseudo-random number per grid cell, so stars stay put from frame to frame.
uint32_t CellHash(int x, int y, uint32_t salt) {
  uint32_t h =
      static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ salt * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

struct WorldBounds {
  Vec2 min, max;
};

// Converts two opposite screen corners and sorts them per axis, because an axis may run the other
// way in the world than on the screen.
WorldBounds VisibleWorld(const Camera& camera, Vec2 size) {
  Vec2 a = camera.ScreenToWorld({0, 0}, size), b = camera.ScreenToWorld(size, size);
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

void DrawPaper(Renderer& renderer, const Painter& world, const WorldBounds& view) {
  static Mesh mesh;
  mesh.Clear();
  auto line = [&](Vec2 a, Vec2 b, Color c) {
    // Points are turned into pixels before stroking, so a grid line stays one pixel wide at any
    // zoom.
    const Vec2 pts[2] = {world.ToPixel(a), world.ToPixel(b)};
    AddPolyline(mesh, pts, 1.0f, 1.0f, {c, c}, LineCap::kButt);
  };
  // Rounding outwards covers squares cut by the view's edge: a left edge at -3.3 gives -6.6
  // squares, floored to -7, so the first line is at -3.5. Lines sit at multiples of the step, so
  // the grid stays fixed to the world as the camera moves. Every fourth index is a major line, two
  // world units apart, and this holds for negative indices too.
  int x0 = static_cast<int>(std::floor(view.min.x / kGridStep)),
      x1 = static_cast<int>(std::ceil(view.max.x / kGridStep));
  int y0 = static_cast<int>(std::floor(view.min.y / kGridStep)),
      y1 = static_cast<int>(std::ceil(view.max.y / kGridStep));
  if ((x1 - x0) + (y1 - y0) > 4000) return;  // a camera zoomed far out: no grid rather than a smear
  for (int i = x0; i <= x1; ++i)
    line({i * kGridStep, view.min.y}, {i * kGridStep, view.max.y}, i % 4 == 0 ? kGridMajor : kGridLine);
  for (int j = y0; j <= y1; ++j)
    line({view.min.x, j * kGridStep}, {view.max.x, j * kGridStep}, j % 4 == 0 ? kGridMajor : kGridLine);
  // The red margin rule of a notebook page, near the left edge of the play area.
  float margin = -Camera::kViewWidth * 0.5f + 0.9f;
  const Vec2 rule[2] = {world.ToPixel({margin, view.min.y}), world.ToPixel({margin, view.max.y})};
  AddPolyline(mesh, rule, 2.0f, 2.0f, {kMarginLine, kMarginLine}, LineCap::kButt);
  mesh.Draw(renderer);
}

void DrawSpace(Renderer& renderer, const Painter& world, const WorldBounds& view, float time) {
  Vec2 size = renderer.OutputSize();
  FillRectGradient(renderer, {0, 0, size.x, size.y}, kNavy, kNavyLow);
  static Mesh mesh;
  mesh.Clear();
  float ppu = world.PixelsPerUnit();
  for (int cx = static_cast<int>(std::floor(view.min.x)); cx <= static_cast<int>(std::ceil(view.max.x)); ++cx)
    for (int cy = static_cast<int>(std::floor(view.min.y)); cy <= static_cast<int>(std::ceil(view.max.y));
         ++cy) {
      // One hash supplies the star's whole look from separate bits: the low two bytes place it
      // inside its cell, bits 16 to 19 set its radius, bits 20 to 22 its twinkle rate and the top
      // byte its phase. Nothing is stored between frames.
      uint32_t h = CellHash(cx, cy, 1);
      if (h % 3 == 0) continue;
      Vec2 p{cx + (h & 0xff) / 255.0f, cy + ((h >> 8) & 0xff) / 255.0f};
      // The radius runs from 0.6 to 2 pixels at 48 pixels per unit and scales with zoom, but the
      // scale stops shrinking at 0.5 so that distant stars stay visible.
      float r = (0.6f + ((h >> 16) & 0xf) / 15.0f * 1.4f) * std::max(ppu / 48.0f, 0.5f);
      float twinkle = 0.65f + 0.35f * std::sin(time * (0.8f + (h >> 20 & 7) * 0.3f) + (h >> 24));
      AddConvexFill(mesh, CirclePoints(world.ToPixel(p), r, 8), WithAlpha({235, 240, 255, 255}, twinkle));
    }
  mesh.Draw(renderer);
}

}  // namespace

int RenderSystem::AddOverlay(std::function<void(const Painter&)> draw) {
  // Handles count up from 1 and are not reused after removal, so an old handle cannot remove a
  // newer overlay.
  overlays_.emplace_back(nextOverlay_, std::move(draw));
  return nextOverlay_++;
}

void RenderSystem::RemoveOverlay(int handle) {
  std::erase_if(overlays_, [handle](const auto& o) { return o.first == handle; });
}

// The list holds plain pointers to components their objects own, so use it at once and do not keep
// it across frames.
std::vector<WorldRenderer*> RenderSystem::DrawOrder() const {
  std::vector<WorldRenderer*> out;
  engine_.ForEachObject([&](Object& o) {
    if (o.DestroyPending() || !o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components())
      if (auto* r = dynamic_cast<WorldRenderer*>(c.get()); r && r->Enabled()) out.push_back(r);
  });
  std::stable_sort(out.begin(), out.end(), [](const WorldRenderer* a, const WorldRenderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    float za = a->object().Position().z, zb = b->object().Position().z;
    if (za != zb) return za > zb;  // farther first
    return a->CreationOrder() < b->CreationOrder();
  });
  return out;
}

void RenderSystem::DrawBackdrop(Renderer& renderer, const Painter& world, const Camera& camera,
                                Backdrop backdrop) {
  WorldBounds view = VisibleWorld(camera, renderer.OutputSize());
  if (backdrop == Backdrop::kPaper) DrawPaper(renderer, world, view);
  if (backdrop == Backdrop::kSpace) DrawSpace(renderer, world, view, engine_.Time());
}

void RenderSystem::Render(Renderer& renderer) {
  Camera* camera = engine_.MainCamera();
  Color paper{245, 242, 232, 255};
  if (!camera) {
    renderer.Clear(defaultBackdrop == Backdrop::kSpace ? kNavy : paper);
    return;
  }
  renderer.Clear(camera->background);
  Painter world = Painter::World(renderer, *camera);
  DrawBackdrop(renderer, world, *camera, ParseBackdrop(camera->backdrop, defaultBackdrop));
  for (WorldRenderer* r : DrawOrder()) r->Draw(world);
  // Overlays are called while this loop walks the vector, so a callback must not add or remove
  // overlays.
  for (auto& [handle, draw] : overlays_) draw(world);
}

}  // namespace ps
