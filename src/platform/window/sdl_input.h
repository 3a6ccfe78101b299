// SDL events to the game's input model, once per frame. A held left mouse button is one touch
// at the cursor, so the game plays with a mouse; real fingers report their own count and
// places. SDL's mouse events synthesized from touches (and the reverse) are ignored, so one
// finger is never counted twice. Positions are screen pixels with the origin at the bottom-left.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/input.h"

namespace ps {

class Window;

// The event-to-frame logic, with no SDL calls of its own: tests feed it events directly.
class InputCollector {
 public:
  void Handle(const SDL_Event& event);
  // This frame's input for a window of `windowSize` coordinates drawn at `drawableSize`
  // pixels; clears what happened since the last frame (presses, releases).
  InputFrame TakeFrame(Vec2 windowSize, Vec2 drawableSize);
  bool QuitRequested() const { return quit_; }

 private:
  struct Finger {
    SDL_FingerID id;
    Vec2 normalized;  // 0..1 across the window, y down
  };
  void ReleaseEverything();

  bool quit_ = false;
  bool mouseHeld_ = false;
  bool mousePressed_ = false;
  bool mouseReleased_ = false;
  Vec2 mouse_;  // window coordinates, y down
  std::vector<Finger> fingers_;
  bool fingerPressed_ = false;   // the first finger went down
  bool fingerReleased_ = false;  // the last finger went up
  Vec2 lastFinger_;
  std::array<bool, kKeyCount> keysHeld_{};
  std::array<bool, kKeyCount> keysPressed_{};
  std::array<bool, kKeyCount> keysReleased_{};
};

// Drains SDL's event queue for a window.
class SdlInputSource {
 public:
  explicit SdlInputSource(Window& window) : window_(window) {}
  InputFrame Poll();
  bool QuitRequested() const { return collector_.QuitRequested(); }
  // Sees every event too (a window resize, a debug key); optional.
  std::function<void(const SDL_Event&)> onEvent;

 private:
  Window& window_;
  InputCollector collector_;
};

}  // namespace ps
