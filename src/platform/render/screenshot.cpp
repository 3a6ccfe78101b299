/*
 * Renders the engine's frame offscreen and saves it as a PNG.
 */
#include "platform/render/screenshot.h"

#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/render/sdl_renderer.h"

namespace ps {

bool SaveScreenshot(Engine& engine, const std::string& pngPath,
                    const std::function<void(Renderer&)>& overlay) {
  Vec2 size = engine.ScreenSize();
  // Rounds to the nearest pixel, so 1279.6 becomes 1280. A size the software renderer refuses ends
  // in the failure below.
  int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
  auto renderer = CreateSoftwareRenderer(w, h);
  if (!renderer) {
    std::fprintf(stderr, "penstroke: cannot render a %dx%d screenshot\n", w, h);
    return false;
  }
  engine.RenderFrame(*renderer);
  if (overlay) overlay(*renderer);
  // Flushes queued drawing into the surface, so it must follow the overlay and come before saving.
  renderer->Present();
  if (!renderer->SavePng(pngPath)) {
    std::fprintf(stderr, "penstroke: cannot write screenshot %s: %s\n", pngPath.c_str(), SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace ps
