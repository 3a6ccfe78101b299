/*
 * Turns a stream of SDL events into one input snapshot per frame. `Handle` keeps two kinds of
 * state: what is held now, and what was pressed or released since the last snapshot. `TakeFrame`
 * merges mouse and fingers into one pointer plus a touch list, converts positions to pixels and
 * clears only the second kind. `Poll` must therefore drain the queue before it takes the frame,
 * and each frame should be taken once.
 */
#include "platform/window/sdl_input.h"

#include <algorithm>

#include "platform/window/window.h"

namespace ps {
namespace {

int KeyIndex(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_LEFT:
      return static_cast<int>(Key::kLeft);
    case SDL_SCANCODE_RIGHT:
      return static_cast<int>(Key::kRight);
    case SDL_SCANCODE_UP:
      return static_cast<int>(Key::kUp);
    case SDL_SCANCODE_DOWN:
      return static_cast<int>(Key::kDown);
    case SDL_SCANCODE_S:
      return static_cast<int>(Key::kS);
    case SDL_SCANCODE_R:
      return static_cast<int>(Key::kR);
    default:
      return -1;
  }
}

}  // namespace

// Only what is held gets a release, so a key that was up reports nothing. No finger-up event
// supplies a position here, so the front finger's last known place stands in for it.
void InputCollector::ReleaseEverything() {
  // Focus left the window: whatever was held there will never report its release.
  for (int k = 0; k < kKeyCount; ++k)
    if (keysHeld_[k]) keysHeld_[k] = false, keysReleased_[k] = true;
  if (mouseHeld_) mouseHeld_ = false, mouseReleased_ = true;
  if (!fingers_.empty()) {
    lastFinger_ = fingers_.front().normalized;
    fingers_.clear();
    fingerReleased_ = true;
  }
}

void InputCollector::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Presses and releases are recorded apart from the held state, so a click that starts and
      // ends between two polls still shows up as both pressed and released.
      if (down && !mouseHeld_) mousePressed_ = true;
      if (!down && mouseHeld_) mouseReleased_ = true;
      mouseHeld_ = down;
      break;
    }
    case SDL_FINGERDOWN: {
      Vec2 p{e.tfinger.x, e.tfinger.y};
      auto it = std::find_if(fingers_.begin(), fingers_.end(),
                             [&](const Finger& f) { return f.id == e.tfinger.fingerId; });
      // A second down event for a known finger only moves it; adding it again would leave an entry
      // behind after the finger lifts.
      if (it != fingers_.end()) {
        it->normalized = p;
        break;
      }
      if (fingers_.empty()) fingerPressed_ = true;
      fingers_.push_back({e.tfinger.fingerId, p});
      break;
    }
    case SDL_FINGERMOTION:
      for (Finger& f : fingers_)
        if (f.id == e.tfinger.fingerId) f.normalized = {e.tfinger.x, e.tfinger.y};
      break;
    case SDL_FINGERUP: {
      auto it = std::find_if(fingers_.begin(), fingers_.end(),
                             [&](const Finger& f) { return f.id == e.tfinger.fingerId; });
      if (it == fingers_.end()) break;
      // The last finger to lift is necessarily at the front, so `lastFinger_` ends up as the place
      // where the touch ended.
      if (it == fingers_.begin()) lastFinger_ = {e.tfinger.x, e.tfinger.y};
      fingers_.erase(it);
      if (fingers_.empty()) fingerReleased_ = true;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int k = KeyIndex(e.key.keysym.scancode);
      if (k < 0) break;
      bool down = e.type == SDL_KEYDOWN;
      // Auto-repeat is not a new press. Without this check, a repeat arriving after
      // `ReleaseEverything` cleared the key would press it again.
      if (down && e.key.repeat) break;
      if (down && !keysHeld_[k]) keysPressed_[k] = true;
      if (!down && keysHeld_[k]) keysReleased_[k] = true;
      keysHeld_[k] = down;
      break;
    }
    default:
      break;
  }
}

InputFrame InputCollector::TakeFrame(Vec2 windowSize, Vec2 drawableSize) {
  // Window coordinates to pixels (high-DPI screens have more pixels than coordinates), then
  // flip y so the origin is at the bottom-left as the camera expects.
  float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f;
  float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f;
  // With a 540x960 window drawn at 1080x1920, the mouse at (100, 200) becomes (200, 1520). Fingers
  // are already fractions of the window, so they scale by the drawable size alone: (0.25, 0.25)
  // becomes (270, 1440).
  auto fromWindow = [&](Vec2 p) { return Vec2{p.x * sx, drawableSize.y - p.y * sy}; };
  auto fromFinger = [&](Vec2 n) { return Vec2{n.x * drawableSize.x, drawableSize.y - n.y * drawableSize.y}; };

  InputFrame f;
  f.keysHeld = keysHeld_;
  f.keysPressed = keysPressed_;
  f.keysReleased = keysReleased_;
  // Fingers take precedence over the mouse, and the earliest one still down is the pointer. In the
  // frame where the last finger lifts, the pointer stays at that spot instead of jumping to the
  // mouse cursor.
  if (!fingers_.empty()) {
    for (const Finger& finger : fingers_) f.touches.push_back(fromFinger(finger.normalized));
    f.pointerPosition = f.touches.front();
  } else if (fingerReleased_ && !mouseHeld_) {
    f.pointerPosition = fromFinger(lastFinger_);
  } else {
    f.pointerPosition = fromWindow(mouse_);
    if (mouseHeld_) f.touches.push_back(f.pointerPosition);
  }
  f.pointerHeld = mouseHeld_ || !fingers_.empty();
  f.pointerPressed = mousePressed_ || fingerPressed_;
  // Lifting the last finger while the mouse button is still held is no release, because the
  // pointer as a whole is still down.
  f.pointerReleased = (mouseReleased_ || fingerReleased_) && !f.pointerHeld;

  mousePressed_ = mouseReleased_ = fingerPressed_ = fingerReleased_ = false;
  keysPressed_.fill(false);
  keysReleased_.fill(false);
  return f;
}

InputFrame SdlInputSource::Poll() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    collector_.Handle(e);
    if (onEvent) onEvent(e);
  }
  return collector_.TakeFrame(window_.WindowSize(), window_.DrawableSize());
}

}  // namespace ps
