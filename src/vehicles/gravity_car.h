// The space car: flown in any direction with the first active on-screen joystick; turns its
// wheels toward the direction of travel and coasts when the joystick is released.
#pragma once

#include "level/car_idle.h"
#include "platform/component.h"

namespace ps {

class Rigidbody2D;
class SkeletonAnimation;
class Joystick;

// Normalised linear interpolation of two rotations about the screen axis, in degrees, along
// the shorter way; the factor is clamped to 0..1.
float NlerpRotation(float fromDegrees, float toDegrees, float t);

class GravityCar : public Component, public CarIdleTimer {
  PS_COMPONENT(GravityCar)
 public:
  Ref<Rigidbody2D> rb;
  float speed = 180.0f;  // velocity = direction x speed x frame duration
  ObjectRef forwardWheel;
  ObjectRef backWheel;
  Ref<SkeletonAnimation> skeletonAnim;
  int countAnim = 1;
  Joystick* joy = nullptr;  // looked up every frame
  float goc = 0.0f;

  void Update() override;
  void Move();
  void DescribeFields(FieldVisitor& v) override;

 private:
  void Animate(const std::string& name);
  void TurnWheels(float w);
};

}  // namespace ps
