/*
 * Drives the truck from the move flags in the HUD's UIControl, which the arrow keys also write.
 * CarControl sets the body's velocity, animation and reverse sound, while each Wheel spins its own
 * joint motor from the same flags. The wheels also report ground contact by raising and lowering
 * countToON on the car, and that count decides whether the truck may be pushed or held in place.
 */
#include "vehicles/car_control.h"

#include <cmath>

#include "level/ui_control.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderers.h"

namespace ps {

// Wrapping first keeps the sign right for angles past half a turn: 350 becomes -10, and sin(-5
// degrees) is about -0.087.
float QuaternionZ(float degrees) {
  float a = std::remainder(degrees, 360.0f);  // (-180, 180]
  return std::sin(a * 0.5f * kDegToRad);
}

void CarControl::Start() {
  if (Object* hud = engine().Find("MainUI")) uiControl = hud->GetComponent<UIControl>();
  targetJoint = object().GetComponent<TargetJoint2D>();
  if (Object* o = engine().Find("Truck_back_loop")) backLoop = o->GetComponent<AudioSource>();
}

void CarControl::Update() {
  Move();
  MoveWithKeyboard();
}

void CarControl::Animate(const char* name) {
  if (SkeletonAnimation* anim = skeletonAnim.Get()) anim->SetAnimation(name, true);
}

void CarControl::Drive(bool left) {
  // The joint holds the truck in place, so it is released before any push.
  if (targetJoint) targetJoint->SetEnabled(false);
  countAnim = 1;
  bool facesLeft = object().Name() == "CarLeft";
  // The object named CarLeft goes forward to the left, any other car to the right; the reverse
  // sound plays only against that direction.
  bool forward = left == facesLeft;
  Animate(forward ? "Forward" : "Backward");
  if (backLoop) backLoop->SetEnabled(!forward);
  // Refuses to push further once the truck tilts the wrong way. The limit 0.02 is the sine of half
  // the angle, so about 2.3 degrees.
  bool allowed = left ? zRotation <= 0.02f : zRotation >= -0.02f;
  if (allowed && countToON >= 2)
    if (Rigidbody2D* body = rb2D.Get())
      body->SetVelocity({(left ? -moveSpeed : moveSpeed) * engine().DeltaTime(), 0.0f});
}

void CarControl::Move() {
  zRotation = QuaternionZ(object().Rotation());
  bool left = uiControl && uiControl->moveLeft;
  bool right = uiControl && uiControl->moveRight;
  if (left) Drive(true);
  if (right) Drive(false);
  if (left || right) return;
  if (targetJoint) targetJoint->SetEnabled(countToON == 2);
  // An idle animation holds until five seconds after countTime; advancing the number restarts that
  // wait.
  if (engine().Time() < countTime + 5.0f) {
    Animate(("Idle " + std::to_string(countAnim)).c_str());
  } else if (countAnim == 4) {
    countAnim = 1;
  } else {
    ++countAnim;
    countTime = engine().Time();
  }
  if (backLoop) backLoop->SetEnabled(false);
}

// Flags change only when a key goes down or up, so an idle keyboard leaves those set by the HUD
// alone. Update calls this after Move, so a key press takes effect in the next frame.
void CarControl::MoveWithKeyboard() {
  if (!uiControl) return;
  const Input& input = engine().input();
  if (input.KeyDown(Key::kLeft)) uiControl->moveLeft = true;
  if (input.KeyUp(Key::kLeft)) uiControl->moveLeft = false;
  if (input.KeyDown(Key::kRight)) uiControl->moveRight = true;
  if (input.KeyUp(Key::kRight)) uiControl->moveRight = false;
}

void CarControl::DescribeFields(FieldVisitor& v) {
  v.Field("rb2D", rb2D);
  v.Field("moveSpeed", moveSpeed);
  v.Field("countToON", countToON);
  v.Field("skeletonAnim", skeletonAnim);
  v.Field("zRotation", zRotation);
  v.Field("countTime", countTime);
  v.Field("countAnim", countAnim);
}

void CarControl::DescribeOperations(OperationList& ops) {
  ops.Add("Move", [this] { Move(); });
  ops.Add("MoveWithKeyboard", [this] { MoveWithKeyboard(); });
}

void Wheel::Start() {
  wheel = object().GetComponent<WheelJoint2D>();
  if (wheel) {
    JointMotor m = wheel->Motor();
    // Starts from the joint's own motor settings; the torque is kept and written back with every
    // new speed.
    motorSpeed = m.motorSpeed;
    maxMotorTorque = m.maxMotorTorque;
  }
  if (Object* hud = engine().Find("MainUI")) uiControl = hud->GetComponent<UIControl>();
}

void Wheel::WheelRotate() {
  if (wheel) wheel->SetMotor({motorSpeed, maxMotorTorque});
  CarControl* car = carControl.Get();
  float drive = car ? car->moveSpeed * speed : 0.0f;
  bool left = uiControl && uiControl->moveLeft;
  bool right = uiControl && uiControl->moveRight;
  if (left) motorSpeed = -drive;
  if (right) motorSpeed = drive;
  // With both flags set, the right one wins because it is assigned last.
  if (!left && !right) motorSpeed = 0.0f;
}

// Enter and exit must stay paired, or the count drifts and the car's tests for two contacts go
// wrong.
void Wheel::OnCollisionEnter(const Contact&) {
  if (CarControl* car = carControl.Get()) ++car->countToON;
}

void Wheel::OnCollisionExit(const Contact&) {
  if (CarControl* car = carControl.Get()) --car->countToON;
}

void Wheel::DescribeFields(FieldVisitor& v) {
  v.Field("motorSpeed", motorSpeed);
  v.Field("maxMotorTorque", maxMotorTorque);
  v.Field("carControl", carControl);
  v.Field("speed", speed);
}

}  // namespace ps
