// The basic mode's game controller on "MainUI": the goal "Target" must hold a "BoxCheck"
// collider through the countdown. Also keeps the elevator buttons' flags.
#pragma once

#include "level/win_countdown.h"

namespace ps {

class Target;

class BasicModeGC : public WinCountdown {
  PS_COMPONENT(BasicModeGC)
 public:
  Target* target = nullptr;
  bool up = false;
  bool down = false;

  void Start() override;
  void ElevateUp() { up = true; }
  void ElevateDown() { down = true; }
  void NotElevate() { up = down = false; }

  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 protected:
  bool Holding() const override;
  float HoldBegan() const override;
};

}  // namespace ps
