#include "level/collect_wood_gc.h"

#include "platform/audio/audio_source.h"
#include "platform/engine.h"

namespace ps {

void CollectWoodGC::DescribeFields(FieldVisitor& v) {
  WinCountdown::DescribeFields(v);
  v.Field("countWood", countWood);
  v.Field("beginCountTime", beginCountTime);
  v.Field("timeLine", timeLine);
}

void Knock(Engine& engine, const ObjectRef& woodAudios, float& lastKnock) {
  if (!(engine.Time() > lastKnock + 0.5f)) return;
  lastKnock = engine.Time();
  int index = engine.random().Range(1, 3);
  if (Object* holder = woodAudios.Get())
    if (Object* child = holder->Child(index))
      if (auto* sound = child->GetComponent<AudioSource>()) sound->Play();
}

void WoodBlock::Start() {
  FindPartners();
}

void WoodBlock::FindPartners() {
  if (partnersFound_) return;
  partnersFound_ = true;
  if (Object* hud = engine().Find("MainUI")) collectWood = hud->GetComponent<CollectWoodGC>();
  woodMax = static_cast<int>(engine().FindAllWithTag("Wood").size());
  woodAudios = engine().Find("Wood Audios");
}

void WoodBlock::OnTriggerEnter(const Contact& contact) {
  // A frame steps physics before its start calls, so a piece lying in the load area when the
  // level opens reports its contact before its start call: it must count all the same, or its
  // leaving later would take the load below zero.
  FindPartners();
  if (contact.otherTag != "Truck" || !collectWood) return;
  ++collectWood->countWood;
  bool full = woodMax < 5 ? collectWood->countWood == woodMax : collectWood->countWood > woodMax / 2;
  if (full) {
    collectWood->timeLine = engine().Time();
    collectWood->beginCountTime = true;
  }
}

void WoodBlock::OnTriggerExit(const Contact& contact) {
  FindPartners();
  if (contact.otherTag != "Truck" || !collectWood) return;
  --collectWood->countWood;
  bool short_ = woodMax < 5 ? collectWood->countWood < woodMax : collectWood->countWood <= woodMax / 2;
  if (short_) collectWood->beginCountTime = false;
}

void WoodBlock::OnCollisionExit(const Contact&) {
  Knock(engine(), woodAudios, timeLine);
}

void WoodBlock::DescribeFields(FieldVisitor& v) {
  v.Field("woodMax", woodMax);
  v.Field("woodAudios", woodAudios);
  v.Field("timeLine", timeLine);
}

void Box::Start() {
  woodAudios = engine().Find("Wood Audios");
}

void Box::OnCollisionExit(const Contact&) {
  Knock(engine(), woodAudios, timeLine);
}

void Box::DescribeFields(FieldVisitor& v) {
  v.Field("woodAudios", woodAudios);
  v.Field("timeLine", timeLine);
}

}  // namespace ps
