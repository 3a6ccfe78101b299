// Tutorials: hints that vanish at the first touch, objects that stay until the level is won,
// the demonstration hand tracing the stroke to draw, and the S / R switch of the interface.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/sequence.h"

namespace ps {

class Tutorial : public Component {
  PS_COMPONENT(Tutorial)
 public:
  std::vector<ObjectRef> tuto;   // hints removed at the first touch
  std::vector<ObjectRef> noOFF;  // removed when the level is won
  ObjectRef win;                 // the win panel

  void Start() override;
  void Update() override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  void Remove(std::vector<ObjectRef>& objects);
};

// Moves the hand (child 0) along the waypoints (children 1..n), hides it for a second at the
// end and starts again from the first waypoint.
class TutorialDraw : public Component {
  PS_COMPONENT(TutorialDraw)
 public:
  std::vector<ObjectRef> points;
  int location = 0;
  float speed = 3.0f;
  ObjectRef hand;

  void Start() override;
  void Update() override { AutoDrawLine(); }
  void AutoDrawLine();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 private:
  Sequence StartAgain();
  bool restartPending_ = false;
};

// S hides the interface objects tagged "uiOFF" and shows the stand-by joystick; R undoes it.
class UIoff : public Component {
  PS_COMPONENT(UIoff)
 public:
  std::vector<ObjectRef> uiOFF;
  ObjectRef tempJoystick;

  void Start() override;
  void Update() override;
  void DescribeFields(FieldVisitor& v) override;
};

}  // namespace ps
