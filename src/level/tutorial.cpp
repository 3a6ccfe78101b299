/*
 * Runs three independent helpers of a level scene. Tutorial reads a per-scene preference at Start
 * and clears both of its lists if it is set; Update clears them during play and writes that
 * preference while the win panel is active. TutorialDraw moves its hand one step per frame and
 * leaves the next pass to a delayed sequence. UIoff gathers its objects once at Start and then
 * only reacts to keys.
 */
#include "level/tutorial.h"

#include "level/catalog.h"
#include "platform/engine.h"

namespace ps {

void Tutorial::Remove(std::vector<ObjectRef>& objects) {
  // The list itself is not cleared. Entries whose Get() returns null are skipped, which lets
  // Update call this on every frame of a held touch.
  for (const ObjectRef& ref : objects)
    if (Object* o = ref.Get()) engine().Destroy(o);
}

void Tutorial::Start() {
  // Any non-zero value counts as already won; Update stores 5.
  if (engine().prefs().GetInt(catalog::TutorialKey(engine().ActiveSceneIndex())) == 0) return;
  Remove(noOFF);
  Remove(tuto);
  // Removal waits for the frame's end; hide them now so not one frame shows them.
  for (auto* list : {&noOFF, &tuto})
    for (const ObjectRef& ref : *list)
      if (Object* o = ref.Get()) o->SetActive(false);
}

void Tutorial::Update() {
  const Input& input = engine().input();
  if (input.PointerDown() || input.PointerHeld()) Remove(tuto);
  Object* panel = win.Get();
  if (panel && panel->ActiveSelf()) {
    engine().prefs().SetInt(catalog::TutorialKey(engine().ActiveSceneIndex()), 5);
    engine().log().Info("Tat tutorial");
    Remove(noOFF);
    Remove(tuto);
  }
}

void Tutorial::DescribeFields(FieldVisitor& v) {
  v.Field("tuto", tuto);
  v.Field("noOFF", noOFF);
  v.Field("win", win);
}

void TutorialDraw::Start() {
  if (object().ChildCount() == 0) return;
  hand = object().Child(0);
  points.clear();
  // With four children, child 0 is the hand and children 1 to 3 become points[0] to points[2].
  for (size_t i = 1; i < object().ChildCount(); ++i) points.push_back(object().Child(i));
  if (!points.empty())
    if (Object* first = points[0].Get()) hand->SetPosition(first->Position());
}

void TutorialDraw::AutoDrawLine() {
  Object* h = hand.Get();
  if (!h || points.empty() || location < 0 || location >= static_cast<int>(points.size())) return;
  Object* waypoint = points[location].Get();
  if (!waypoint) return;
  Vec2 from = h->Position().xy();
  Vec2 to = waypoint->Position().xy();
  // The exact comparison counts on MoveTowards ending on the target itself. Arrival takes a frame
  // of its own: location goes up in that frame and the hand moves again in the next.
  if (Distance(from, to) != 0.0f) {
    h->SetPosition(Vec3(MoveTowards(from, to, speed * engine().DeltaTime()), 0.0f));
  } else if (location == static_cast<int>(points.size()) - 1) {
    h->SetActive(false);
    // Started once per pass, so the hand sets out as soon as it reappears.
    if (!restartPending_) {
      restartPending_ = true;
      StartSequence(StartAgain());
    }
  } else {
    ++location;
  }
}

Sequence TutorialDraw::StartAgain() {
  return Sequence{}.Wait(1.0f).Then([this] {
    // The flag stays set for the whole wait, because AutoDrawLine still reaches its last branch on
    // each frame while the hand is hidden.
    restartPending_ = false;
    location = 0;
    Object* h = hand.Get();
    if (!h || points.empty()) return;
    if (Object* first = points[0].Get()) h->SetPosition(first->Position());
    h->SetActive(true);
  });
}

void TutorialDraw::DescribeFields(FieldVisitor& v) {
  v.Field("location", location);
  v.Field("speed", speed);
}

void TutorialDraw::DescribeOperations(OperationList& ops) {
  ops.Add("AutoDrawLine", [this] { AutoDrawLine(); });
}

void UIoff::Start() {
  for (Object* o : engine().FindAllWithTag("uiOFF")) uiOFF.push_back(o);
  if (Object* j = engine().Find("Temp Fixed Joystick")) {
    tempJoystick = j;
    j->SetActive(false);
  }
}

void UIoff::Update() {
  const Input& input = engine().input();
  if (input.KeyDown(Key::kS))
    for (const ObjectRef& ref : uiOFF) {
      if (Object* o = ref.Get()) o->SetActive(false);
      if (Object* j = tempJoystick.Get()) j->SetActive(true);
    }
  // R is handled after S, so if both keys go down in one frame the interface ends up visible.
  if (input.KeyDown(Key::kR))
    for (const ObjectRef& ref : uiOFF) {
      if (Object* o = ref.Get()) o->SetActive(true);
      if (Object* j = tempJoystick.Get()) j->SetActive(false);
    }
}

void UIoff::DescribeFields(FieldVisitor& v) {
  v.Field("uiOFF", uiOFF);
  v.Field("tempJoystick", tempJoystick);
}

}  // namespace ps
