// SDL events to the game's input frames: mouse as one touch, real fingers, keys, high DPI.
#include <gtest/gtest.h>

#include "platform/window/sdl_input.h"

namespace ps {
namespace {

// Feeds hand-built SDL events to an InputCollector and checks the frames it hands out. Handle
// gathers events, and TakeFrame turns them into one InputFrame: held state carries over to the
// next frame, while presses and releases show up once. The order of Handle and TakeFrame calls
// therefore decides what each frame contains. TakeFrame takes the window size and the drawable
// size, and reports positions in drawable pixels counted from the bottom left.
constexpr Vec2 kWindow{540, 960};

// SDL gives mouse positions in window coordinates from the top left. A which of 0 stands for a
// real mouse here; SDL_TOUCH_MOUSEID marks mouse events that SDL makes from touches.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Finger positions are fractions of the window from 0 to 1, also from the top left, unlike the
// mouse's coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(bool down, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

TEST(RenderInput, HeldMouseIsOneTouchAtTheCursorWithTheOriginBottomLeft) {
  InputCollector in;
  InputFrame idle = in.TakeFrame(kWindow, kWindow);
  EXPECT_FALSE(idle.pointerHeld);
  EXPECT_TRUE(idle.touches.empty());

  in.Handle(MouseButton(true, 100, 200));
  InputFrame down = in.TakeFrame(kWindow, kWindow);
  EXPECT_TRUE(down.pointerPressed);
  EXPECT_TRUE(down.pointerHeld);
  // The y axis is flipped: 960 - 200 = 760.
  EXPECT_EQ(down.pointerPosition, (Vec2{100, 760}));
  ASSERT_EQ(down.touches.size(), 1u);
  EXPECT_EQ(down.touches[0], (Vec2{100, 760}));

  in.Handle(MouseMove(120, 300));
  InputFrame held = in.TakeFrame(kWindow, kWindow);
  EXPECT_FALSE(held.pointerPressed) << "pressed only in the frame it went down";
  EXPECT_TRUE(held.pointerHeld);
  EXPECT_EQ(held.touches[0], (Vec2{120, 660}));

  in.Handle(MouseButton(false, 130, 310));
  InputFrame up = in.TakeFrame(kWindow, kWindow);
  EXPECT_TRUE(up.pointerReleased);
  EXPECT_FALSE(up.pointerHeld);
  EXPECT_TRUE(up.touches.empty());
  // The position follows the release event even though no touch is left: 960 - 310 = 650.
  EXPECT_EQ(up.pointerPosition, (Vec2{130, 650}));

  // A click inside one frame still shows its press and release; other buttons are not the pointer.
  in.Handle(MouseButton(true, 10, 10));
  in.Handle(MouseButton(false, 10, 10));
  // The right button stays down, so counting it would make pointerHeld true below.
  in.Handle(MouseButton(true, 50, 50, 0, SDL_BUTTON_RIGHT));
  InputFrame click = in.TakeFrame(kWindow, kWindow);
  EXPECT_TRUE(click.pointerPressed);
  EXPECT_TRUE(click.pointerReleased);
  EXPECT_FALSE(click.pointerHeld);
}

TEST(RenderInput, FingersReportTheirCountAndPixelsAndAreNotCountedTwice) {
  InputCollector in;
  const Vec2 drawable{1080, 1920};  // a high-DPI window: two pixels per window coordinate
  in.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
  // 135 of 540 and 480 of 960 are the finger's own 0.25 and 0.5. If the echo counted as a touch,
  // the list would hold three.
  in.Handle(MouseButton(true, 135, 480, SDL_TOUCH_MOUSEID));  // SDL's echo of the same finger
  in.Handle(Finger(SDL_FINGERDOWN, 9, 0.75f, 0.25f));
  InputFrame two = in.TakeFrame(kWindow, drawable);
  ASSERT_EQ(two.touches.size(), 2u);
  // 0.25 * 1080 = 270 and (1 - 0.5) * 1920 = 960.
  EXPECT_EQ(two.touches[0], (Vec2{270, 960}));
  EXPECT_EQ(two.touches[1], (Vec2{810, 1440}));
  EXPECT_TRUE(two.pointerPressed);
  EXPECT_TRUE(two.pointerHeld);
  // With several fingers down, the pointer is the first touch.
  EXPECT_EQ(two.pointerPosition, two.touches[0]);

  in.Handle(Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f));
  in.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  InputFrame one = in.TakeFrame(kWindow, drawable);
  ASSERT_EQ(one.touches.size(), 1u);
  // Finger 7 has left the list, so finger 9 moves to the front with its new position.
  EXPECT_EQ(one.touches[0], (Vec2{540, 960}));
  EXPECT_FALSE(one.pointerReleased) << "a finger is still down";

  in.Handle(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
  // The echo's release arrives with the last finger and must not disturb the result.
  in.Handle(MouseButton(false, 135, 480, SDL_TOUCH_MOUSEID));
  InputFrame none = in.TakeFrame(kWindow, drawable);
  EXPECT_TRUE(none.touches.empty());
  EXPECT_TRUE(none.pointerReleased);
  EXPECT_FALSE(none.pointerHeld);

  // The mouse on a high-DPI window lands on the drawable's pixels.
  in.Handle(MouseButton(true, 270, 240));
  InputFrame mouse = in.TakeFrame(kWindow, drawable);
  // Both axes are doubled after the flip: 270 * 2 = 540 and (960 - 240) * 2 = 1440.
  EXPECT_EQ(mouse.pointerPosition, (Vec2{540, 1440}));
}

TEST(RenderInput, KeysAreHeldPressedAndReleased) {
  InputCollector in;
  // The key arrays of a frame are indexed by the enum's value.
  const int left = static_cast<int>(Key::kLeft), s = static_cast<int>(Key::kS);
  in.Handle(KeyEvent(true, SDL_SCANCODE_LEFT));
  in.Handle(KeyEvent(true, SDL_SCANCODE_A));  // not a game key
  InputFrame a = in.TakeFrame(kWindow, kWindow);
  EXPECT_TRUE(a.keysHeld[left]);
  EXPECT_TRUE(a.keysPressed[left]);
  in.Handle(KeyEvent(true, SDL_SCANCODE_LEFT, true));  // auto-repeat is not a new press
  InputFrame b = in.TakeFrame(kWindow, kWindow);
  EXPECT_TRUE(b.keysHeld[left]);
  EXPECT_FALSE(b.keysPressed[left]);
  in.Handle(KeyEvent(false, SDL_SCANCODE_LEFT));
  in.Handle(KeyEvent(true, SDL_SCANCODE_S));
  InputFrame c = in.TakeFrame(kWindow, kWindow);
  EXPECT_FALSE(c.keysHeld[left]);
  EXPECT_TRUE(c.keysReleased[left]);
  // S gets no key-up event in this test, so it is still held when the focus is lost below.
  EXPECT_TRUE(c.keysHeld[s]);

  // Losing focus releases what was held: its key-up would go to another window.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  in.Handle(MouseButton(true, 5, 5));
  // Uses up the mouse press, so the next frame shows only what the focus loss does.
  in.TakeFrame(kWindow, kWindow);
  in.Handle(focus);
  InputFrame d = in.TakeFrame(kWindow, kWindow);
  EXPECT_FALSE(d.keysHeld[s]);
  EXPECT_TRUE(d.keysReleased[s]);
  EXPECT_FALSE(d.pointerHeld);
  EXPECT_TRUE(d.pointerReleased);

  EXPECT_FALSE(in.QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  in.Handle(quit);
  EXPECT_TRUE(in.QuitRequested());
}

}  // namespace
}  // namespace ps
