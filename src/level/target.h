// The goal area "Target": holds while a "BoxCheck" collider is inside it.
#pragma once

#include "platform/component.h"

namespace ps {

class Target : public Component {
  PS_COMPONENT(Target)
 public:
  bool beginCountTime = false;
  float timeLine = 0.0f;  // game time of the latest "BoxCheck" entry

  void OnTriggerEnter(const Contact& contact) override;
  void OnTriggerExit(const Contact& contact) override;
  void DescribeFields(FieldVisitor& v) override;
};

}  // namespace ps
