/*
 * Flies the car by joystick: Update finds the active stick, then Move picks the animation, turns
 * the wheels and sets the body's velocity. With no stick, or one at rest, no velocity is written
 * and the numbered idle animations take over. The car's object name tells which way it faces, and
 * so which direction counts as forward.
 */
#include "vehicles/gravity_car.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderers.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_system.h"

namespace ps {

// Works on half angles, as quaternions do, so the result may lie outside -180..180. From 350 to 10
// at t = 0.5 the sign flip makes it pass through 360, the same as 0, and not through 180.
float NlerpRotation(float fromDegrees, float toDegrees, float t) {
  t = Clamp01(t);
  float a = fromDegrees * 0.5f * kDegToRad, b = toDegrees * 0.5f * kDegToRad;
  float aw = std::cos(a), az = std::sin(a);
  float bw = std::cos(b), bz = std::sin(b);
  if (aw * bw + az * bz < 0.0f) {  // the other cover of the same rotation is nearer
    bw = -bw;
    bz = -bz;
  }
  float w = aw + (bw - aw) * t, z = az + (bz - az) * t;
  return 2.0f * std::atan2(z, w) * kRadToDeg;
}

void GravityCar::Update() {
  joy = FirstActiveJoystick(engine());
  Move();
}

void GravityCar::Animate(const std::string& name) {
  if (SkeletonAnimation* anim = skeletonAnim.Get()) anim->SetAnimation(name, true);
}

void GravityCar::TurnWheels(float w) {
  Object* front = forwardWheel.Get();
  if (!front) return;
  // Closes a sixth of the gap per frame at 60 frames per second; a frame of 0.1 s or more lands on
  // the target.
  float turned = NlerpRotation(front->Rotation(), w, 10.0f * engine().DeltaTime());
  front->SetRotation(turned);
  // The back wheel copies the front one's angle, so the two stay aligned.
  if (Object* back = backWheel.Get()) back->SetRotation(turned);
}

void GravityCar::Move() {
  Vec2 d = joy ? joy->Direction() : Vec2{};
  float length = d.Length();
  // Uses the vertical share of the direction, scaled to degrees: (0.6, 0.8) gives -0.8 x 57.3,
  // about -45.8. At rest the last value is kept, which also avoids dividing by zero.
  if (length > 0.0f) goc = -d.y / length * 57.29578f;
  bool facesLeft = object().Name() == "CarLeft";
  if (d.x < 0.0f) {
    if (facesLeft) {
      Animate("Forward");
      goc += 180.0f;
    } else {
      Animate("Backward");
    }
    TurnWheels(goc);
  }
  if (d.x > 0.0f) {
    if (facesLeft) {
      Animate("Backward");
    } else {
      Animate("Forward");
      goc += 180.0f;
    }
    TurnWheels(-goc);
  }
  if (d.SquaredLength() >= 1e-10f) {
    // The direction is not normalised, so half the deflection gives half the speed.
    if (Rigidbody2D* body = rb.Get()) body->SetVelocity(d * (speed * engine().DeltaTime()));
    countAnim = 1;
    return;
  }
  if (engine().Time() < countTime + 5.0f) {
    Animate("Idle " + std::to_string(countAnim));
  } else if (countAnim == 3) {
    countAnim = 1;
  } else {
    ++countAnim;
    countTime = engine().Time();
  }
}

void GravityCar::DescribeFields(FieldVisitor& v) {
  v.Field("rb", rb);
  v.Field("speed", speed);
  v.Field("forwardWheel", forwardWheel);
  v.Field("backWheel", backWheel);
  v.Field("skeletonAnim", skeletonAnim);
  v.Field("countAnim", countAnim);
  v.Field("countTime", countTime);
  v.Field("goc", goc);
}

}  // namespace ps
