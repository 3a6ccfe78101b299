// The desktop window: an SDL2 window (portrait 540x960 by default, resizable, high-DPI aware)
// with its renderer. One per process; it starts and stops SDL's video subsystem itself.
#pragma once

#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/sdl_renderer.h"

namespace ps {

struct WindowOptions {
  std::string title = "Penstroke";
  int width = 540;  // window coordinates; the drawable may have more pixels on high-DPI screens
  int height = 960;
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;  // tests
};

class Window {
 public:
  // Null, with the reason on stderr, when there is no display or no renderer.
  static std::unique_ptr<Window> Open(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Native() const { return window_; }
  SdlRenderer& renderer() const { return *renderer_; }
  Vec2 DrawableSize() const;  // renderer output pixels
  Vec2 WindowSize() const;    // window coordinates, as mouse events report them
  bool Vsync() const { return vsync_; }
  // Asks the frame loop to end after the current frame (a menu's "quit", a test).
  void RequestClose() { closeRequested_ = true; }
  bool CloseRequested() const { return closeRequested_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  bool vsync_ = false;
  bool closeRequested_ = false;
};

}  // namespace ps
