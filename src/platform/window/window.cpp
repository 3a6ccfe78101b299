#include "platform/window/window.h"

#include <cstdio>

namespace ps {

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  // Touch and mouse stay two separate sources: the input layer decides what a touch means.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "penstroke: cannot start video: %s\n", SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    std::fprintf(stderr, "penstroke: cannot open a window: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 180, 320);
  // A quit left over from an earlier window (its close button) is not meant for this one.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_QUIT);
  w->renderer_ = CreateWindowRenderer(w->window_, options.vsync);
  if (!w->renderer_) return nullptr;  // the destructor closes the window
  SDL_RendererInfo info;
  w->vsync_ =
      SDL_GetRendererInfo(w->renderer_->Native(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  return w;
}

Window::~Window() {
  renderer_.reset();  // before its window
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 Window::DrawableSize() const {
  if (renderer_) return renderer_->OutputSize();
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace ps
