/*
 * Settles a won level in `Start`: progress is stored, the labels and stars are filled in, and
 * coins are paid against the best star count kept in the preferences. The stroke and star counts
 * come from two components looked up by object name, so the lookups must come before the `Show`
 * methods. `tempCoin` carries the amount just paid over to `WatchVideoX2Coin`, which pays it a
 * second time.
 */
#include "rewards/level_complete.h"

#include "drawing/temp_draw_line.h"
#include "level/catalog.h"
#include "level/ui_control.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/ui/text_label.h"
#include "services/ovanta_bridge.h"

namespace ps {

// Rows are the stars just earned, columns the stored best. Going from 1 star to 3 pays 150, which
// with the 50 paid earlier makes 200, the same as three stars at once; every route to three stars
// adds up to that. A negative best counts as 0.
int LevelComplete::CoinsFor(int stars, int best) {
  static constexpr int kTable[4][4] = {
      // best: 0    1    2    3
      {0, 0, 0, 0},     // 0 stars
      {50, 0, 0, 0},    // 1 star
      {100, 50, 0, 0},  // 2 stars
      {200, 150, 100, 0},
  };
  if (stars < 1 || stars > 3 || best >= stars) return 0;
  return kTable[stars][best < 0 ? 0 : best];
}

void LevelComplete::Start() {
  Unlock();
  if (Object* o = engine().Find("Draw Line")) drawLine = o->GetComponent<TempDrawLine>();
  if (Object* o = engine().Find("MainUI")) uiControl = o->GetComponent<UIControl>();
  ShowCountLine();
  ShowStar();
  ShowCoin();
  LoadClaimPen();
  PreferenceStore& prefs = engine().prefs();
  prefs.SetInt(catalog::kShowRate, prefs.GetInt(catalog::kShowRate) + 1);
}

void LevelComplete::Unlock() {
  const catalog::Mode* m = catalog::ModeOfScene(engine().ActiveSceneIndex());
  if (!m) return;
  int n = engine().ActiveSceneIndex() - m->base;
  if (n == m->levels) return;  // the mode's last level opens nothing
  PreferenceStore& prefs = engine().prefs();
  int stored = prefs.GetInt(m->unlockedKey);
  // Winning level 4 with 4 stored makes it 5; replaying it with 5 or more stored changes nothing.
  // The value moves up by one per win, whatever the gap.
  if (stored < n + 1) prefs.SetInt(m->unlockedKey, stored + 1);
}

void LevelComplete::ShowCountLine() {
  if (TextLabel* label = countLine.Get())
    label->SetText("Line: " + std::to_string(drawLine ? drawLine->countLine : 0));
}

// The tests cascade from the top: 1 star hides `star3` and `star2`, and 0 hides all three. A
// missing `uiControl` counts as 0.
void LevelComplete::ShowStar() {
  int s = uiControl ? uiControl->countStar : 0;
  auto hide = [](const ObjectRef& star) {
    if (Object* o = star.Get()) o->SetActive(false);
  };
  if (s <= 2) hide(star3);
  if (s <= 1) hide(star2);
  if (s <= 0) hide(star1);
}

void LevelComplete::SetCoinText(const std::string& text) {
  if (TextLabel* label = showCoin.Get()) label->SetText(text);
}

void LevelComplete::ShowCoin() {
  int s = uiControl ? uiControl->countStar : 0;
  if (s == 0) {
    SetCoinText("+0");
    tempCoin = 0;
    return;
  }
  catalog::LevelId id = catalog::LevelOfScene(engine().ActiveSceneIndex());
  if (id.mode == 0) return;
  std::string key = catalog::StarKey(id.mode, id.level);
  PreferenceStore& prefs = engine().prefs();
  int best = prefs.GetInt(key);
  if (s <= best) {
    SetCoinText("+0");
    return;
  }
  int coins = CoinsFor(s, best);
  SetCoinText("+" + std::to_string(coins));
  tempCoin = coins;
  prefs.SetInt(catalog::kCoin, prefs.GetInt(catalog::kCoin) + coins);
  // Raising the stored best along with the payment keeps a replay with the same result from being
  // paid again.
  prefs.SetInt(key, s);
}

void LevelComplete::LoadClaimPen() {
  int k = engine().prefs().GetInt(catalog::kClaimPen);
  // A value of 3 hides panels 1, 2, 4 and 5 and leaves the third as it is.
  if (k < 1 || k > 5) return;  // any other value keeps every panel as built
  const ObjectRef* panels[] = {&claimPen1, &claimPen2, &claimPen3, &claimPen4, &claimPen5};
  for (int i = 1; i <= 5; ++i)
    if (i != k)
      if (Object* o = panels[i - 1]->Get()) o->SetActive(false);
}

void LevelComplete::WatchVideoX2Coin() {
  // The panel may be gone by the time the video completes, so the callback looks it up through a
  // `Ref` instead of using `this`.
  Ref<LevelComplete> self(this);
  Event completed([self] {
    LevelComplete* me = self.Get();
    if (!me) return;
    me->SetCoinText("+" + std::to_string(2 * me->tempCoin));
    PreferenceStore& prefs = me->engine().prefs();
    // `ShowCoin` has already paid the first half, so only `tempCoin` is added: after +150 the
    // label reads +300 and the balance grows by another 150.
    prefs.SetInt(catalog::kCoin, prefs.GetInt(catalog::kCoin) + me->tempCoin);
    me->engine().log().Info("x2 Coin");
  });
  if (OvantaBridge::instance) OvantaBridge::instance->ShowRewarded(completed, Event{});
}

void LevelComplete::DescribeFields(FieldVisitor& v) {
  v.Field("countLine", countLine);
  v.Field("star1", star1);
  v.Field("star2", star2);
  v.Field("star3", star3);
  v.Field("showCoin", showCoin);
  v.Field("tempCoin", tempCoin);
  v.Field("claimPen1", claimPen1);
  v.Field("claimPen2", claimPen2);
  v.Field("claimPen3", claimPen3);
  v.Field("claimPen4", claimPen4);
  v.Field("claimPen5", claimPen5);
}

void LevelComplete::DescribeOperations(OperationList& ops) {
  ops.Add("WatchVideoX2Coin", [this] { WatchVideoX2Coin(); });
}

}  // namespace ps
