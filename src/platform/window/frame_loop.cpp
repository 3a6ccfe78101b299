/*
 * Runs the whole session on the calling thread: poll input, advance the engine, draw, present,
 * then pace when vsync is off. A frame's length is known only once it is over, so the engine gets
 * the length measured for the pass before. A close or quit request leaves before the engine runs;
 * `maxFrames` and `shouldQuit` are checked after the picture is shown.
 */
#include "platform/window/frame_loop.h"

#include "platform/engine.h"
#include "platform/window/sdl_input.h"
#include "platform/window/window.h"

namespace ps {

int RunWindowLoop(Engine& engine, Window& window, const WindowLoopOptions& options) {
  SdlInputSource input(window);
  input.onEvent = options.onEvent;
  SdlRenderer& renderer = window.renderer();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [] { return SDL_GetPerformanceCounter(); };
  auto targetFps = [&] { return engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60; };
  // The first frame has no predecessor, so it gets the nominal length, 1/60 s at 60 fps.
  float previousDuration = 1.0f / static_cast<float>(targetFps());
  int frames = 0;
  while (!window.CloseRequested()) {
    Uint64 start = now();
    InputFrame frame = input.Poll();
    if (input.QuitRequested()) break;
    engine.input().SetFrame(frame);
    Vec2 size = window.DrawableSize();
    if (size.x > 0 && size.y > 0) engine.SetScreenSize(size);
    engine.Frame(previousDuration);
    renderer.Clear({0, 0, 0, 255});
    engine.RenderFrame(renderer);
    if (options.gui) options.gui(renderer);
    renderer.Present();
    ++frames;
    if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
    if (options.shouldQuit && options.shouldQuit()) break;
    if (!window.Vsync()) {
      // Sleep most of what is left of the frame, then wait out the last sliver precisely.
      double budget = 1.0 / targetFps();
      double elapsed = static_cast<double>(now() - start) / frequency;
      // At 60 fps with 5 ms used, this sleeps 10 ms (10.67 cut to whole milliseconds) and the loop
      // below spins away the rest.
      if (budget - elapsed > 0.002) SDL_Delay(static_cast<Uint32>((budget - elapsed - 0.001) * 1000.0));
      while (static_cast<double>(now() - start) / frequency < budget) {
      }
    }
    previousDuration = static_cast<float>(static_cast<double>(now() - start) / frequency);
  }
  return frames;
}

}  // namespace ps
