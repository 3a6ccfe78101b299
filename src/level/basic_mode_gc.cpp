/*
 * Supplies the win countdown with its condition by passing on the target's flag and start time; a
 * scene without a target never holds.
 */
#include "level/basic_mode_gc.h"

#include "level/target.h"
#include "platform/engine.h"

namespace ps {

void BasicModeGC::Start() {
  if (Object* o = engine().Find("Target")) target = o->GetComponent<Target>();
  FindPartners();
}

bool BasicModeGC::Holding() const {
  return target && target->beginCountTime;
}
float BasicModeGC::HoldBegan() const {
  return target ? target->timeLine : 0.0f;
}

void BasicModeGC::DescribeFields(FieldVisitor& v) {
  // The base class describes its fields first, then the elevator flags follow.
  WinCountdown::DescribeFields(v);
  v.Field("up", up);
  v.Field("down", down);
}

void BasicModeGC::DescribeOperations(OperationList& ops) {
  ops.Add("ElevateUp", [this] { ElevateUp(); });
  ops.Add("ElevateDown", [this] { ElevateDown(); });
  ops.Add("NotElevate", [this] { NotElevate(); });
}

}  // namespace ps
