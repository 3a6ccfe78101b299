/*
 * Replays script events against an engine, one frame per BeginFrame call. Each call starts a fresh
 * InputFrame, delivers the release owed by an earlier click, lets Apply handle the events that are
 * due, and hands the finished input to the engine. Finger, touch and key state is kept between
 * calls, and the position in the event list only moves forward, so frames must be played in rising
 * order.
 */
#include "platform/automation/player.h"

#include "platform/camera.h"

namespace ps {

// Splits at the last dot and the last slash before it: "UI/Menu/Panel.Open" gives path "UI/Menu",
// type "Panel" and operation "Open".
bool CallOperation(Engine& engine, const std::string& target) {
  size_t dot = target.rfind('.');
  size_t slash = target.rfind('/', dot);
  std::string path = target.substr(0, slash);
  std::string type = target.substr(slash + 1, dot - slash - 1);
  std::string op = target.substr(dot + 1);
  Object* object = engine.FindPath(path);
  // When the path leads to nothing or to an inactive object, the last segment alone ("Menu") is
  // searched for, so an object elsewhere with that name can take the call.
  if (!object || !object->ActiveInHierarchy()) object = engine.Find(path.substr(path.rfind('/') + 1));
  if (!object) {
    engine.log().Error("call " + target + ": no object '" + path + "'");
    return false;
  }
  for (const auto& c : object->Components()) {
    if (type != c->TypeName()) continue;
    OperationList ops;
    c->DescribeOperations(ops);
    if (const auto* fn = ops.Find(op)) {
      (*fn)();
      return true;
    }
    // The first component of the type decides; a second one of the same type is not tried.
    engine.log().Error("call " + target + ": " + type + " has no operation '" + op + "'");
    return false;
  }
  engine.log().Error("call " + target + ": '" + path + "' has no " + type);
  return false;
}

ScriptPlayer::ScriptPlayer(Engine& engine, const Script& script, AutomationHooks hooks)
    : engine_(engine), script_(script), hooks_(std::move(hooks)) {}

Vec2 ScriptPlayer::ToScreen(const ScriptEvent& e) const {
  if (e.screen) return *e.screen;
  if (e.world) {
    if (Camera* cam = engine_.MainCamera()) return cam->WorldToScreen(*e.world, engine_.ScreenSize());
    return *e.world;
  }
  // With no position in the event, the finger stays where it last was.
  return position_;
}

void ScriptPlayer::FingerDown(InputFrame& in, Vec2 at, bool touch) {
  held_ = true;
  heldIsTouch_ = touch;
  position_ = at;
  in.pointerPressed = true;
}

void ScriptPlayer::FingerUp(InputFrame& in) {
  if (held_) in.pointerReleased = true;
  held_ = false;
}

float ScriptPlayer::BeginFrame(int frame, float defaultDuration) {
  InputFrame in;
  // Keys held last frame carry over, which lets Apply tell a new press from a repeated "down".
  in.keysHeld = keysHeld_;
  float duration = defaultDuration;
  if (releaseNextFrame_) {
    releaseNextFrame_ = false;
    FingerUp(in);
  }
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    const ScriptEvent& e = script_.events[next_++];
    // Events of frames already passed are consumed without effect, as when the first call is for
    // frame 10 and an event sits at frame 3.
    if (e.frame == frame) Apply(e, in, duration);
  }
  keysHeld_ = in.keysHeld;
  in.pointerHeld = held_;
  in.pointerPosition = position_;
  // An override counts even with no finger down. Three touches with the pointer at x = 100 land at
  // 100, 140 and 180.
  int count = touchOverride_ ? *touchOverride_ : (held_ && heldIsTouch_ ? 1 : 0);
  for (int i = 0; i < count; ++i) in.touches.push_back(position_ + Vec2{static_cast<float>(i) * 40.0f, 0.0f});
  engine_.input().SetFrame(in);
  return duration;
}

void ScriptPlayer::Apply(const ScriptEvent& e, InputFrame& in, float& duration) {
  using K = ScriptEvent::Kind;
  switch (e.kind) {
    case K::kPointer:
      if (e.pointer == "down") {
        FingerDown(in, ToScreen(e), e.touch);
      } else if (e.pointer == "move") {
        position_ = ToScreen(e);
      } else {
        if (e.world || e.screen) position_ = ToScreen(e);
        FingerUp(in);
      }
      break;
    case K::kTouches:
      // An event without a count clears the override, and touches follow the held finger again.
      touchOverride_ = e.touches;
      break;
    case K::kKey: {
      int k = static_cast<int>(e.key);
      if (e.keyDown && !in.keysHeld[k]) in.keysPressed[k] = true;
      if (!e.keyDown && in.keysHeld[k]) in.keysReleased[k] = true;
      in.keysHeld[k] = e.keyDown;
      break;
    }
    case K::kClick:
    case K::kPress:
    case K::kRelease: {
      Object* button = engine_.Find(e.target);
      std::optional<Vec2> centre;
      if (button && hooks_.buttonCentre) centre = hooks_.buttonCentre(*button);
      if (!centre) {
        engine_.log().Error("script: no active button named '" + e.target + "'");
        break;
      }
      if (e.kind == K::kRelease) {
        position_ = *centre;
        FingerUp(in);
      } else {
        FingerDown(in, *centre, true);
        // The finger stays down for this frame; the next BeginFrame lifts it before applying its
        // own events.
        if (e.kind == K::kClick) releaseNextFrame_ = true;
      }
      break;
    }
    case K::kJoystick:
      if (hooks_.setJoystick) hooks_.setJoystick(e.joystick);
      break;
    case K::kCall:
      CallOperation(engine_, e.target);
      break;
    case K::kAds:
      if (hooks_.setAds) hooks_.setAds(e.ads);
      break;
    case K::kFrameDuration:
      duration = e.frameDuration;
      break;
  }
}

}  // namespace ps
