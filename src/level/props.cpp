/*
 * Drives the moving parts of a level, each from its own Update and scaled by frame time, and
 * resizes pressed controls through named operations. Partners are looked up once at the start, and
 * a missing one switches off only what depends on it: spikes then turn without pausing, and the
 * elevator still obeys the keyboard.
 */
#include "level/props.h"

#include "drawing/temp_draw_line.h"
#include "level/basic_mode_gc.h"
#include "platform/engine.h"
#include "platform/physics/rigidbody.h"

namespace ps {

void GaiXoay::Start() {
  if (Object* o = engine().Find("Draw Line")) drawLine = o->GetComponent<TempDrawLine>();
}

void GaiXoay::Update() {
  if (drawLine && drawLine->line) return;
  float step = 50.0f * engine().DeltaTime();
  object().SetLocalRotation(object().LocalRotation() + (huongXoay ? step : -step));
}

void GaiXoay::DescribeFields(FieldVisitor& v) {
  v.Field("huongXoay", huongXoay);
}

void ElevateControl::Start() {
  if (Object* o = engine().Find("MainUI")) basicModeGC = o->GetComponent<BasicModeGC>();
}

void ElevateControl::Update() {
  Elevate();
  ElevateWithKeyboard();
}

void ElevateControl::MoveToward(const ObjectRef& stop) {
  Object* target = stop.Get();
  if (!target) return;
  // At a speed of 0.2, a frame of 0.02 s moves the platform by 0.004 units.
  Vec2 next = MoveTowards(object().Position().xy(), target->Position().xy(), speed * engine().DeltaTime());
  object().SetPosition(Vec3(next, 0.0f));
}

void ElevateControl::Elevate() {
  if (!basicModeGC) return;
  // The two flags are independent, so with both set both moves run in the same frame. A held key
  // adds its own step to that of a button.
  if (basicModeGC->up) MoveToward(maxUp);
  if (basicModeGC->down) MoveToward(maxDown);
}

void ElevateControl::ElevateWithKeyboard() {
  const Input& input = engine().input();
  if (input.KeyHeld(Key::kUp)) MoveToward(maxUp);
  if (input.KeyHeld(Key::kDown)) MoveToward(maxDown);
}

void ElevateControl::DescribeFields(FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("maxUp", maxUp);
  v.Field("maxDown", maxDown);
}

void ElevateControl::DescribeOperations(OperationList& ops) {
  ops.Add("Elevate", [this] { Elevate(); });
  ops.Add("ElevateWithKeyboard", [this] { ElevateWithKeyboard(); });
}

void LineInsideWater::Start() {
  thisRb = object().GetComponent<Rigidbody2D>();
  speed = 0.0f;
}

void LineInsideWater::Update() {
  // A body made static during a stroke is left alone. The speed is kept meanwhile, so the rise
  // goes on from where it was.
  if (!thisRb || thisRb->BodyType() != BodyType::kDynamic) return;
  float t = Clamp01(engine().DeltaTime());
  // Each frame closes a share of the gap to 2 equal to the frame time: from 0, frames of 0.02 s
  // give 0.04 and then 0.0792. The clamp keeps a frame longer than a second from overshooting.
  speed = speed + (2.0f - speed) * t;
  thisRb->SetVelocity({0.0f, speed});
}

void LineInsideWater::DescribeFields(FieldVisitor& v) {
  v.Field("speed", speed);
}

void EffectsUpDown::Start() {
  // The rest size is remembered because both operations compute from it and not from the current
  // scale: two presses in a row give 80 %, not 64 %.
  scaleX = object().LocalScale().x;
  scaleY = object().LocalScale().y;
}

void EffectsUpDown::DownEffects() {
  object().SetLocalScale({0.8f * scaleX, 0.8f * scaleY, 0.0f});
}
void EffectsUpDown::UpEffects() {
  object().SetLocalScale({scaleX, scaleY, 0.0f});
}

void EffectsUpDown::DescribeFields(FieldVisitor& v) {
  v.Field("scaleX", scaleX);
  v.Field("scaleY", scaleY);
}

void EffectsUpDown::DescribeOperations(OperationList& ops) {
  ops.Add("DownEffects", [this] { DownEffects(); });
  ops.Add("UpEffects", [this] { UpEffects(); });
}

}  // namespace ps
