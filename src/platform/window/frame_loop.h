// The real-time frame loop of a window run: input, one engine frame with the previous frame's
// real duration, rendering, the GUI pass, present; capped at the engine's target frame rate
// (60 when it sets none) when vsync is off. Ends on window close, Window::RequestClose or
// `shouldQuit`.
#pragma once

#include <SDL.h>

#include <functional>

namespace ps {

class Engine;
class Renderer;
class Window;

struct WindowLoopOptions {
  // After the engine's render systems, before present: the immediate-mode GUI pass
  // (build the Gui and call engine.RunGuiPass on it).
  std::function<void(Renderer&)> gui;
  std::function<bool()> shouldQuit;  // asked after every frame
  std::function<void(const SDL_Event&)> onEvent;
  int maxFrames = -1;  // stop after this many frames; -1: run until asked to stop
};

// Returns the number of frames run.
int RunWindowLoop(Engine& engine, Window& window, const WindowLoopOptions& options = {});

}  // namespace ps
