// The seam through which the HUD restarts a car's idle animation timing when the player lets
// go of the move controls: each car controller keeps its idle timer here.
#pragma once

namespace ps {

class CarIdleTimer {
 public:
  virtual ~CarIdleTimer() = default;
  float countTime = 0.0f;  // game time at which the current idle animation started
};

}  // namespace ps
