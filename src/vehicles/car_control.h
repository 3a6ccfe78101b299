// The truck: driven left and right by the HUD's move flags (buttons or arrow keys), braked
// while standing on both wheels, animated by direction and idle time.
#pragma once

#include "level/car_idle.h"
#include "platform/component.h"

namespace ps {

class Rigidbody2D;
class TargetJoint2D;
class WheelJoint2D;
class SkeletonAnimation;
class AudioSource;
class UIControl;

// The z component of the rotation quaternion of `degrees` about the screen axis, with the
// angle taken in (-180, 180]: positive for a counter-clockwise tilt.
float QuaternionZ(float degrees);

class CarControl : public Component, public CarIdleTimer {
  PS_COMPONENT(CarControl)
 public:
  Ref<Rigidbody2D> rb2D;
  float moveSpeed = 120.0f;  // velocity = moveSpeed x frame duration while driving
  TargetJoint2D* targetJoint = nullptr;
  int countToON = 0;  // wheel contacts
  Ref<SkeletonAnimation> skeletonAnim;
  float zRotation = 0.0f;
  UIControl* uiControl = nullptr;
  int countAnim = 1;
  AudioSource* backLoop = nullptr;

  void Start() override;
  void Update() override;
  void Move();
  void MoveWithKeyboard();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 private:
  void Drive(bool left);
  void Animate(const char* name);
};

// A wheel: turns its joint's motor by the move flags, one frame late, and counts contacts.
class Wheel : public Component {
  PS_COMPONENT(Wheel)
 public:
  WheelJoint2D* wheel = nullptr;
  float motorSpeed = 0.0f;  // the stored motor: speed written next frame
  float maxMotorTorque = 0.0f;
  Ref<CarControl> carControl;
  float speed = 1.0f;
  UIControl* uiControl = nullptr;

  void Start() override;
  void Update() override { WheelRotate(); }
  void WheelRotate();
  void OnCollisionEnter(const Contact&) override;
  void OnCollisionExit(const Contact&) override;
  void DescribeFields(FieldVisitor& v) override;
};

}  // namespace ps
