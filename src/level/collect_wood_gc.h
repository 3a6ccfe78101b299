// The wood-collecting mode's game controller on "MainUI": the wood pieces count themselves
// onto the truck's load area here, and enough wood loaded makes the goal hold.
#pragma once

#include "level/win_countdown.h"

namespace ps {

class CollectWoodGC : public WinCountdown {
  PS_COMPONENT(CollectWoodGC)
 public:
  int countWood = 0;
  bool beginCountTime = false;
  float timeLine = 0.0f;

  void Start() override { FindPartners(); }
  void DescribeFields(FieldVisitor& v) override;

 protected:
  bool Holding() const override { return beginCountTime; }
  float HoldBegan() const override { return timeLine; }
};

// A wood piece: counts its contacts with the load area (tag "Truck") and knocks.
class WoodBlock : public Component {
  PS_COMPONENT(WoodBlock)
 public:
  CollectWoodGC* collectWood = nullptr;
  int woodMax = 0;
  ObjectRef woodAudios;
  float timeLine = 0.0f;

  void Start() override;
  void OnTriggerEnter(const Contact& contact) override;
  void OnTriggerExit(const Contact& contact) override;
  void OnCollisionExit(const Contact& contact) override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  // The start call's look-ups, done once: at the start call or at an earlier contact.
  void FindPartners();
  bool partnersFound_ = false;
};

// A box that knocks when it stops touching something.
class Box : public Component {
  PS_COMPONENT(Box)
 public:
  ObjectRef woodAudios;
  float timeLine = 0.0f;

  void Start() override;
  void OnCollisionExit(const Contact& contact) override;
  void DescribeFields(FieldVisitor& v) override;
};

// Plays one of the two knock sounds (children 1 and 2 of "Wood Audios") at most once per
// 0.5 s per object; `lastKnock` is that object's own clock.
void Knock(Engine& engine, const ObjectRef& woodAudios, float& lastKnock);

}  // namespace ps
