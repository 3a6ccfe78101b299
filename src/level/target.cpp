/*
 * Follows trigger contacts tagged "BoxCheck": an entry raises beginCountTime and restamps
 * timeLine, while an exit only lowers the flag, so the last entry time survives it.
 */
#include "level/target.h"

#include "platform/engine.h"

namespace ps {

void Target::OnTriggerEnter(const Contact& contact) {
  if (contact.otherTag != "BoxCheck") return;
  beginCountTime = true;
  timeLine = engine().Time();
}

void Target::OnTriggerExit(const Contact& contact) {
  if (contact.otherTag == "BoxCheck") beginCountTime = false;
}

void Target::DescribeFields(FieldVisitor& v) {
  v.Field("beginCountTime", beginCountTime);
  v.Field("timeLine", timeLine);
}

}  // namespace ps
