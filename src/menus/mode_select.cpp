/*
 * Shows one mode card at a time and opens modes for collected stars. SelectMode feeds its fields
 * to the pager functions, then enables the button of the current card if that card is open.
 * StarUnlockMode adds up the stored stars of the earlier modes once at Start and, when there are
 * enough, enables the button on its lock. The two count differently: modeNumber runs from 0, while
 * StarUnlockMode's mode and the preference keys run from 1.
 */
#include "menus/mode_select.h"

#include "level/catalog.h"
#include "menus/pager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text_label.h"

namespace ps {

void SelectMode::Start() {
  pos = pager::Positions(object().ChildCount(), distance);
  // Overwrites any value the field had, so NextPage is always limited by the actual number of
  // cards.
  maxMode = static_cast<int>(object().ChildCount());
}

void SelectMode::Update() {
  ChangePageUseScroll();
  ChangePageUseButton();
  ShowModeName();
}

void SelectMode::ChangePageUseScroll() {
  if (Scrollbar* bar = scrollbar.Get()) pager::SnapByScroll(engine().input(), *bar, object(), Pager());
}

void SelectMode::ChangePageUseButton() {
  if (Scrollbar* bar = scrollbar.Get()) pager::PageByButton(*bar, object(), Pager());
}

void SelectMode::ShowModeName() {
  int m = modeNumber;
  if (m < 0 || m > 3) return;
  // The order must match the order of the child cards, since the same index picks both the caption
  // and the card. For modeNumber 2, water is shown and child 2 is the card that may be pressed.
  const ObjectRef* captions[] = {&origin, &woods, &water, &gravity};
  for (int k = 0; k < 4; ++k)
    if (Object* c = captions[k]->Get()) c->SetActive(k == m);
  for (int k = 0; k < 4; ++k) {
    Object* card = object().Child(k);
    Button* button = card ? card->GetComponent<Button>() : nullptr;
    if (!button) continue;
    if (k != m) {
      // Cards beside the current one are disabled, so a press on a neighbour that is partly
      // visible does nothing.
      button->SetEnabled(false);
    } else if (k == 0) {
      // The first mode has no lock to check.
      button->SetEnabled(true);
    } else {
      // Child 0 of the card serves as its lock, and it is checked each frame, so the button comes
      // alive as soon as the lock is hidden. While the lock is active the button keeps the state
      // it had.
      Object* lock = card->Child(0);
      if (lock && !lock->ActiveSelf()) button->SetEnabled(true);
    }
  }
}

void SelectMode::NextPage() {
  pager::Next(Pager(), maxMode);
}

void SelectMode::BackPage() {
  pager::Back(Pager());
}

void SelectMode::DescribeFields(FieldVisitor& v) {
  v.Field("scrollbar", scrollbar);
  v.Field("distance", distance);
  v.Field("scrollbarPos", scrollbarPos);
  v.Field("modeNumber", modeNumber);
  v.Field("maxMode", maxMode);
  v.Field("useButton", useButton);
  v.Field("origin", origin);
  v.Field("woods", woods);
  v.Field("water", water);
  v.Field("gravity", gravity);
  v.Field("uiButton", uiButton);
}

void SelectMode::DescribeOperations(OperationList& ops) {
  ops.Add("NextPage", [this] { NextPage(); });
  ops.Add("BackPage", [this] { BackPage(); });
}

int StarUnlockMode::Threshold(int mode) {
  switch (mode) {
    case 2:
      return 30;
    case 3:
      return 90;
    case 4:
      return 150;
    default:
      return 0;
  }
}

void StarUnlockMode::Start() {
  PreferenceStore& prefs = engine().prefs();
  for (int m = 2; m <= 4; ++m) engine().log().Info(std::to_string(prefs.GetInt(catalog::UnlockModeKey(m))));
  bool known = mode >= 2 && mode <= 4;
  // Read once here. UnlockMode only writes the preference, so this component hides the lock at its
  // next Start.
  int flag = known ? prefs.GetInt(catalog::UnlockModeKey(mode)) : 0;
  if (known && flag == 1) {
    if (Object* lock = lockObj.Get()) lock->SetActive(false);
    if (mode == 2) engine().log().Info("Mo khoa mode 2");
  }
  // Levels are numbered from 1 and last is included: sum(2, 19) adds the best stars of levels 1 to
  // 19 of mode 2.
  auto sum = [&](int m, int last) {
    int total = 0;
    for (int n = 1; n <= last; ++n) total += prefs.GetInt(catalog::StarKey(m, n));
    return total;
  };
  fromMode1 = sum(1, 89);
  fromMode2 = sum(2, 19);
  fromMode3 = sum(3, 19);
  // The three sums are filled in for any mode, but only modes 2 to 4 have a threshold to show.
  if (!known) return;
  // Each mode counts the stars of all modes before it. With 70 from mode 1 and 25 from mode 2,
  // mode 3 shows "95/90" and qualifies, while mode 2 counts only the 70 and shows "70/30".
  int total = fromMode1 + (mode >= 3 ? fromMode2 : 0) + (mode >= 4 ? fromMode3 : 0);
  int threshold = Threshold(mode);
  if (TextLabel* label = show.Get()) label->SetText(std::to_string(total) + "/" + std::to_string(threshold));
  // Enough stars only make the lock pressable and start its animation; the mode stays locked until
  // UnlockMode stores the flag. Once the flag is set, this step is skipped.
  if (total >= threshold && flag == 0) {
    if (Object* lock = lockObj.Get())
      if (auto* button = lock->GetComponent<Button>()) button->SetEnabled(true);
    if (Animator* a = anim.Get()) a->SetEnabled(true);
  }
}

void StarUnlockMode::UnlockMode() {
  if (mode >= 2 && mode <= 4) engine().prefs().SetInt(catalog::UnlockModeKey(mode), 1);
}

void StarUnlockMode::DescribeFields(FieldVisitor& v) {
  v.Field("mode", mode);
  v.Field("lockObj", lockObj);
  v.Field("show", show);
  v.Field("fromMode1", fromMode1);
  v.Field("fromMode2", fromMode2);
  v.Field("fromMode3", fromMode3);
  v.Field("anim", anim);
}

void StarUnlockMode::DescribeOperations(OperationList& ops) {
  ops.Add("UnlockMode", [this] { UnlockMode(); });
}

}  // namespace ps
