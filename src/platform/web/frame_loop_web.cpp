// The browser drives the frames: one engine frame per animation frame, with the previous
// frame's real duration. The page's own loop cannot block, so RunWindowLoop hands the loop to
// the browser and never returns; what it drives must outlive the call (the web entry keeps it).
#include <emscripten.h>

#include "platform/engine.h"
#include "platform/window/frame_loop.h"
#include "platform/window/sdl_input.h"
#include "platform/window/window.h"

namespace ps {
namespace {

struct WebLoop {
  Engine& engine;
  Window& window;
  WindowLoopOptions options;
  SdlInputSource input;
  double previousStart = 0;
  float previousDuration = 1.0f / 60.0f;
  int frames = 0;
};

void Stop(WebLoop* loop) {
  emscripten_cancel_main_loop();
  delete loop;
}

void Step(void* arg) {
  auto* loop = static_cast<WebLoop*>(arg);
  double start = emscripten_get_now();
  if (loop->previousStart > 0)
    loop->previousDuration = static_cast<float>((start - loop->previousStart) / 1000.0);
  loop->previousStart = start;
  if (loop->window.CloseRequested()) return Stop(loop);
  InputFrame frame = loop->input.Poll();
  if (loop->input.QuitRequested()) return Stop(loop);
  loop->engine.input().SetFrame(frame);
  Vec2 size = loop->window.DrawableSize();
  if (size.x > 0 && size.y > 0) loop->engine.SetScreenSize(size);
  loop->engine.Frame(loop->previousDuration);
  SdlRenderer& renderer = loop->window.renderer();
  renderer.Clear({0, 0, 0, 255});
  loop->engine.RenderFrame(renderer);
  if (loop->options.gui) loop->options.gui(renderer);
  renderer.Present();
  if (++loop->frames == 1) {
    // The page hides its loading line, and tools read when the first picture was shown.
    // clang-format off
    EM_ASM({
      Module.psFirstFrameMs = performance.now();
      if (Module.psOnFirstFrame) Module.psOnFirstFrame();
    });
    // clang-format on
  }
  if ((loop->options.maxFrames >= 0 && loop->frames >= loop->options.maxFrames) ||
      (loop->options.shouldQuit && loop->options.shouldQuit()))
    Stop(loop);
}

}  // namespace

int RunWindowLoop(Engine& engine, Window& window, const WindowLoopOptions& options) {
  auto* loop = new WebLoop{engine, window, options, SdlInputSource(window)};
  loop->input.onEvent = options.onEvent;
  // Frame rate 0: the browser's animation frames. Simulating an infinite loop leaves this call
  // for good, so nothing after it in the caller ever runs.
  emscripten_set_main_loop_arg(Step, loop, 0, 1);
  return 0;
}

}  // namespace ps
