// A UI test scene: an engine with the UI system, a canvas, and helpers to press, move and
// release the pointer at screen pixels (origin bottom-left) frame by frame.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/ui_system.h"

namespace ps::testing {

class UiFixture : public ::testing::Test {
 public:
  void SetUp() override {
    ui = engine.AddSystem<UiSystem>(engine);
    Rebuild();
  }
  // A fresh scene with an empty canvas, then the test's own widgets.
  void Rebuild() {
    engine.LoadCustomSceneNow(1, "ui", [this](Engine& e) {
      canvas = e.CreateObject("Canvas");
      canvas->AddComponent<Canvas>();
      Build();
    });
  }
  virtual void Build() {}

  // A UI object under `parent` (the canvas when null) with a rect of `size` at `position`.
  Object* Widget(const std::string& name, Vec2 position, Vec2 size, Object* parent = nullptr) {
    Object* o = engine.CreateObject(name, parent ? parent : canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->size = size;
    o->SetLocalPosition(Vec3(position));
    return o;
  }

  void Step(InputFrame f) {
    engine.input().SetFrame(f);
    engine.Frame(1.0f / 60.0f);
  }
  void Press(Vec2 p) {
    InputFrame f;
    f.pointerPressed = f.pointerHeld = true;
    f.pointerPosition = p;
    f.touches = {p};
    Step(f);
  }
  void Move(Vec2 p) {
    InputFrame f;
    f.pointerHeld = true;
    f.pointerPosition = p;
    f.touches = {p};
    Step(f);
  }
  void Release(Vec2 p) {
    InputFrame f;
    f.pointerReleased = true;
    f.pointerPosition = p;
    Step(f);
  }
  void Idle() { Step(InputFrame{}); }

  Engine engine;
  UiSystem* ui = nullptr;
  Object* canvas = nullptr;
};

}  // namespace ps::testing
