// A real window: opens, runs frames through the engine, draws, and closes on request. Needs a
// display; ctest also runs it under xvfb-run (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/window/frame_loop.h"
#include "platform/window/window.h"

namespace ps {
namespace {

TEST(RenderWindow, OpensDrawsAndClosesOnRequest) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display; the xvfb-run ctest entry runs this test";

  // Mesa's GL driver leaks a little when SDL closes the X display, and once the driver is
  // unloaded the leak checker cannot name it for the suppressions file. Holding video open
  // until exit keeps it mapped.
  static const bool keepVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  ASSERT_TRUE(keepVideo) << SDL_GetError();

  Engine engine;
  engine.AddSystem<RenderSystem>(engine);
  engine.CreateObject("Main Camera")->AddComponent<Camera>()->backdrop = "plain";
  auto* disc = engine.CreateObject("Disc")->AddComponent<ShapeRenderer>();
  disc->kind = ShapeRenderer::Kind::kCircle;
  disc->radius = 2;
  disc->fillColor = {200, 30, 30, 255};

  auto window = Window::Open({.title = "Penstroke test", .vsync = false});
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Vec2 drawable = window->DrawableSize();
  EXPECT_GT(drawable.x, 0);
  EXPECT_GT(drawable.y, drawable.x) << "portrait";

  int guiPasses = 0;
  Color centre{};
  float thirdFrame = 0;
  WindowLoopOptions options;
  options.gui = [&](Renderer&) {
    ++guiPasses;
    if (guiPasses == 3) thirdFrame = engine.UnscaledDeltaTime();
    if (guiPasses == 5) {
      Image pixels = window->renderer().ReadPixels();
      ASSERT_FALSE(pixels.Empty());
      size_t at = (static_cast<size_t>(pixels.height / 2) * pixels.width + pixels.width / 2) * 4;
      centre = {pixels.rgba[at], pixels.rgba[at + 1], pixels.rgba[at + 2], pixels.rgba[at + 3]};
      window->RequestClose();
    }
  };
  int frames = RunWindowLoop(engine, *window, options);
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(guiPasses, 5);
  EXPECT_EQ(engine.FrameCount(), 5);
  EXPECT_EQ(engine.ScreenSize(), window->DrawableSize());
  EXPECT_EQ(centre, (Color{200, 30, 30, 255})) << "the world was drawn into the window";
  // Without vsync the loop holds frames to the 60 fps target, and feeds their real length.
  EXPECT_GE(thirdFrame, 1.0f / 60 - 1e-4f);
  EXPECT_LT(thirdFrame, 1.0f);

  // A quit from the system (the window's close button) ends the loop before another frame.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Window& w = *window;
  EXPECT_EQ(RunWindowLoop(engine, w, {}), 0);
  // Closing leaves everything ready for another window.
  window.reset();
  auto again = Window::Open({.title = "Penstroke test", .width = 300, .height = 500, .vsync = false});
  ASSERT_NE(again, nullptr) << SDL_GetError();
  options.gui = [&](Renderer&) { again->RequestClose(); };
  EXPECT_EQ(RunWindowLoop(engine, *again, options), 1);
  EXPECT_EQ(engine.ScreenSize(), again->DrawableSize());
}

}  // namespace
}  // namespace ps
