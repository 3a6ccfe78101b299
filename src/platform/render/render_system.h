// Draws the world: clears, paints the backdrop (notebook paper, or a starfield for space levels),
// then every enabled world renderer (renderers.h) on an active object through the main camera,
// ordered by sortingOrder, then depth (larger z farther, drawn first), then creation order.
//
// Add it with engine.AddSystem<RenderSystem>() before the UI system: systems render in the order
// they were added, so whatever is added later draws on top.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace ps {

class Camera;
class Painter;
class WorldRenderer;

enum class Backdrop { kPaper, kSpace, kPlain };

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine) : engine_(engine) {}

  void Render(Renderer& renderer) override;

  // Used when the scene has no camera or the camera does not choose one.
  Backdrop defaultBackdrop = Backdrop::kPaper;

  // Extra world-space drawing after the world renderers and before later systems (debug views).
  // Returns a handle for RemoveOverlay.
  int AddOverlay(std::function<void(const Painter&)> draw);
  void RemoveOverlay(int handle);

  // The world renderers that would be drawn now, in draw order (tests, tools).
  std::vector<WorldRenderer*> DrawOrder() const;

 private:
  void DrawBackdrop(Renderer& renderer, const Painter& world, const Camera& camera, Backdrop backdrop);

  Engine& engine_;
  std::vector<std::pair<int, std::function<void(const Painter&)>>> overlays_;
  int nextOverlay_ = 1;
};

}  // namespace ps
