/*
 * Turns the number of strokes drawn into stars and answers the level's buttons. Update compares
 * tempCount with thresholds built from setupStar, lowers countStar step by step and hides the star
 * that was lost. Button handlers either set flags such as stopDrawLine and moveLeft, which this
 * class does not read itself, or change scene using the mode ranges in the catalog. Delayed
 * actions run as sequences, and the page, pen and level data pass through the preferences shared
 * with the menus.
 */
#include "level/ui_control.h"

#include "level/car_idle.h"
#include "level/catalog.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/ui/text_label.h"
#include "services/ovanta_bridge.h"

namespace ps {

void UIControl::Start() {
  countStar = 3;
  SetAllowance(std::to_string(A()));
  if (TextLabel* label = countLine.Get()) label->SetText(std::to_string(tempCount));

  car = engine().Find("CarLeft");
  // If both objects exist, "CarRight" replaces "CarLeft"; if neither does, car stays empty and
  // NotMove skips the timers.
  if (Object* right = engine().Find("CarRight")) car = right;
  if (Object* h = engine().Find("Hint")) {
    // The reference is kept before the object is hidden, so ShowHint can reach it later without
    // another search by name.
    hint = h;
    h->SetActive(false);
  }
  SetPenLoad();
  CollectPlayerInformation();
}

void UIControl::Update() {
  CountLine();
  ShowStar();
}

void UIControl::SetAllowance(const std::string& text) {
  if (TextLabel* label = showDuocVe.Get()) label->SetText(text);
}

void UIControl::CountLine() {
  // The label shows the highest count that still keeps the current stars. With a = 2, b = 1, c = 1
  // it starts at "2"; count 3 leaves two stars and shows "4", count 5 leaves one and shows "6",
  // count 7 leaves none and blanks the label. The tests are equalities, so Update has to see
  // tempCount at each threshold.
  int a = A(), b = B(), c = C();
  if (countStar == 3 && tempCount == a + 1) {
    countStar = 2;
    SetAllowance(std::to_string(a + b + 1));
  }
  if (countStar == 2 && tempCount == a + b + 2) {
    countStar = 1;
    SetAllowance(std::to_string(a + b + c + 2));
  }
  if (countStar == 1 && tempCount == a + b + c + 3) {
    countStar = 0;
    SetAllowance("");
  }
  if (TextLabel* label = countLine.Get()) label->SetText(std::to_string(tempCount));
}

void UIControl::ShowStar() {
  auto hide = [](const ObjectRef& star) {
    if (Object* o = star.Get()) o->SetActive(false);
  };
  // Stars are only ever hidden here, one per value. Because CountLine lowers countStar by one at a
  // time, the stars lost earlier are already hidden when the next one goes.
  if (countStar == 2) hide(star3);
  if (countStar == 1) hide(star2);
  if (countStar == 0) hide(star1);
}

void UIControl::PauseDrawLine() {
  stopDrawLine = true;
}

void UIControl::ResumeDrawLine() {
  StartSequence(DrawLineON());
}

Sequence UIControl::DrawLineON() {
  // Drawing stays blocked for another 0.1 seconds after the call that lifts the pause.
  return Sequence{}.Wait(0.1f).Then([this] { stopDrawLine = false; });
}

void UIControl::MoveLeft() {
  moveLeft = true;
}
void UIControl::MoveRight() {
  moveRight = true;
}

void UIControl::NotMove() {
  moveLeft = false;
  moveRight = false;
  // Releasing the controls restamps countTime on each CarIdleTimer of the car, so time measured
  // from it starts at the release.
  if (Object* c = car.Get())
    for (const auto& component : c->Components())
      if (auto* timer = dynamic_cast<CarIdleTimer*>(component.get())) timer->countTime = engine().Time();
}

void UIControl::Reset() {
  StartSequence(WaitReset());
}

Sequence UIControl::WaitReset() {
  return Sequence{}.Wait(0.26f).Then([this] { engine().LoadScene(engine().ActiveSceneIndex()); });
}

void UIControl::GoHome() {
  engine().LoadSceneInBackground(catalog::kHome);
}

void UIControl::SelectLevel() {
  if (const catalog::Mode* m = catalog::ModeOfScene(engine().ActiveSceneIndex()))
    engine().LoadSceneInBackground(m->selectScene);
}

void UIControl::SellectLevelInLevelComplete() {
  SelectLevel();
}
void UIControl::SellectLevelInSetting() {
  SelectLevel();
}

void UIControl::NextScene() {
  int i = engine().ActiveSceneIndex();
  const catalog::Mode* m = catalog::ModeOfScene(i);
  if (!m) return;
  // base + levels is the scene of the mode's last level. With base 10 and 5 levels, scene 14 leads
  // to 15, while 15 returns to the mode's level select instead of running into the scene after it.
  if (i == m->base + m->levels)
    engine().LoadSceneInBackground(m->selectScene);
  else
    engine().LoadScene(i + 1);
}

void UIControl::SceneInPage() {
  catalog::LevelId id = catalog::LevelOfScene(engine().ActiveSceneIndex());
  // Mode 0 marks a scene that belongs to no level; the remembered page is then left alone.
  // SwipeMenu::Start reads this value to choose its opening page.
  if (id.mode == 0) return;
  engine().prefs().SetInt(catalog::kPageNumber, catalog::PageOfLevel(id.level));
}

void UIControl::ShowLevelNumber() {
  catalog::LevelId id = catalog::LevelOfScene(engine().ActiveSceneIndex());
  if (id.mode == 0) return;
  if (Object* o = engine().Find("ShowLevelNumber"))
    if (auto* label = o->GetComponent<TextLabel>()) label->SetText("Level " + std::to_string(id.level));
}

void UIControl::ShowHint() {
  ObjectRef shown = hint;
  Engine* e = &engine();
  // The callback holds its own reference and the engine pointer rather than this, so it does not
  // depend on the component still existing when the video completes.
  Event completed([shown, e] {
    if (Object* h = shown.Get()) h->SetActive(true);
    e->log().Info("Show hint");
  });
  if (OvantaBridge::instance) OvantaBridge::instance->ShowRewarded(completed, Event{});
}

void UIControl::SetPenLoad() {
  // Picks the lowest pen whose key is still 0: if pens 0 to 2 are set and 3 is not, 3 is stored.
  // When every key is set, kClaimPen keeps its previous value.
  for (int k = 0; k < catalog::kPenCount; ++k)
    if (engine().prefs().GetInt(catalog::PenKey(k)) == 0) {
      engine().prefs().SetInt(catalog::kClaimPen, k);
      return;
    }
}

void UIControl::CollectPlayerInformation() {
  catalog::LevelId id = catalog::LevelOfScene(engine().ActiveSceneIndex());
  std::string event = "Playing_mode_" + std::to_string(id.mode) + "_level_" + std::to_string(id.level);
  if (OvantaBridge::instance) OvantaBridge::instance->LogEvent(event);
  engine().log().Info(event);
}

// car and hint are not listed; Start finds both by name.
void UIControl::DescribeFields(FieldVisitor& v) {
  v.Field("setupStar", setupStar);
  v.Field("countStar", countStar);
  v.Field("tempCount", tempCount);
  v.Field("star1", star1);
  v.Field("star2", star2);
  v.Field("star3", star3);
  v.Field("countLine", countLine);
  v.Field("showDuocVe", showDuocVe);
  v.Field("stopDrawLine", stopDrawLine);
  v.Field("drawingAudio", drawingAudio);
  v.Field("moveLeft", moveLeft);
  v.Field("moveRight", moveRight);
}

void UIControl::DescribeOperations(OperationList& ops) {
  ops.Add("PauseDrawLine", [this] { PauseDrawLine(); });
  ops.Add("ResumeDrawLine", [this] { ResumeDrawLine(); });
  ops.Add("MoveLeft", [this] { MoveLeft(); });
  ops.Add("MoveRight", [this] { MoveRight(); });
  ops.Add("NotMove", [this] { NotMove(); });
  ops.Add("Reset", [this] { Reset(); });
  ops.Add("GoHome", [this] { GoHome(); });
  ops.Add("SellectLevelInLevelComplete", [this] { SellectLevelInLevelComplete(); });
  ops.Add("SellectLevelInSetting", [this] { SellectLevelInSetting(); });
  ops.Add("NextScene", [this] { NextScene(); });
  ops.Add("SceneInPage", [this] { SceneInPage(); });
  ops.Add("ShowLevelNumber", [this] { ShowLevelNumber(); });
  ops.Add("ShowHint", [this] { ShowHint(); });
  ops.Add("SetPenLoad", [this] { SetPenLoad(); });
  ops.Add("CollectPlayerInformation", [this] { CollectPlayerInformation(); });
}

}  // namespace ps
