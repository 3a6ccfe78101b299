// The input model of one frame: the primary pointer, touches and the keys the game uses.
// Fed once per frame, before the frame runs, by a backend (SDL) or by a script.
#pragma once

#include <array>
#include <vector>

#include "platform/math.h"

namespace ps {

enum class Key { kLeft, kRight, kUp, kDown, kS, kR, kCount };
inline constexpr int kKeyCount = static_cast<int>(Key::kCount);

// What a backend saw since the previous frame. Screen pixels, origin bottom-left.
struct InputFrame {
  bool pointerHeld = false;
  bool pointerPressed = false;   // went down since the last frame
  bool pointerReleased = false;  // went up since the last frame
  Vec2 pointerPosition;
  std::vector<Vec2> touches;  // fingers on the screen; a held mouse button counts as one
  std::array<bool, kKeyCount> keysHeld{};
  std::array<bool, kKeyCount> keysPressed{};
  std::array<bool, kKeyCount> keysReleased{};
};

class Input {
 public:
  void SetFrame(const InputFrame& frame) { frame_ = frame; }
  const InputFrame& Frame() const { return frame_; }

  bool PointerDown() const { return frame_.pointerPressed; }  // pressed in this frame
  bool PointerHeld() const { return frame_.pointerHeld; }
  bool PointerUp() const { return frame_.pointerReleased; }  // released in this frame
  Vec2 PointerPosition() const { return frame_.pointerPosition; }
  int TouchCount() const { return static_cast<int>(frame_.touches.size()); }
  Vec2 TouchPosition(int i = 0) const { return i < TouchCount() ? frame_.touches[i] : Vec2{}; }

  bool KeyHeld(Key k) const { return frame_.keysHeld[static_cast<int>(k)]; }
  bool KeyDown(Key k) const { return frame_.keysPressed[static_cast<int>(k)]; }
  bool KeyUp(Key k) const { return frame_.keysReleased[static_cast<int>(k)]; }

 private:
  InputFrame frame_;
};

}  // namespace ps
