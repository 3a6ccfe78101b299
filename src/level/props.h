// Level props: rotating spikes, the elevator platform, strokes that float up in water, and
// controls that shrink while pressed.
#pragma once

#include "platform/component.h"

namespace ps {

class TempDrawLine;
class BasicModeGC;
class Rigidbody2D;

// Turns its object at 50 degrees a second, except while a stroke is being drawn.
class GaiXoay : public Component {
  PS_COMPONENT(GaiXoay)
 public:
  TempDrawLine* drawLine = nullptr;
  bool huongXoay = true;  // true: counter-clockwise

  void Start() override;
  void Update() override;
  void DescribeFields(FieldVisitor& v) override;
};

// Moves a platform toward `maxUp` or `maxDown` while the elevator buttons or arrow keys are held.
class ElevateControl : public Component {
  PS_COMPONENT(ElevateControl)
 public:
  float speed = 0.2f;  // world units per second
  ObjectRef maxUp;
  ObjectRef maxDown;
  BasicModeGC* basicModeGC = nullptr;

  void Start() override;
  void Update() override;
  void Elevate();
  void ElevateWithKeyboard();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 private:
  void MoveToward(const ObjectRef& stop);
};

// Makes its body rise at a speed easing toward 2 units a second, straight up.
class LineInsideWater : public Component {
  PS_COMPONENT(LineInsideWater)
 public:
  Rigidbody2D* thisRb = nullptr;
  float speed = 0.0f;

  void Start() override;
  void Update() override;
  void DescribeFields(FieldVisitor& v) override;
};

// Shrinks a control to 80 % while pressed and restores its rest size on release.
class EffectsUpDown : public Component {
  PS_COMPONENT(EffectsUpDown)
 public:
  float scaleX = 1.0f;
  float scaleY = 1.0f;

  void Start() override;
  void DownEffects();
  void UpEffects();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;
};

}  // namespace ps
