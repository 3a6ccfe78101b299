/*
 * Opens the level menu on the remembered page and decides which level buttons work. SwipeMenu
 * keeps its page state in its own fields and hands it to the pager functions through Pager(),
 * first for scrolling, then for the buttons. Level takes its number from its object's name,
 * compares it with the mode's stored progress and hides locks or stars to match. Its lock object
 * then doubles as the gate for loading the scene.
 */
#include "menus/level_select.h"

#include "level/catalog.h"
#include "menus/pager.h"
#include "platform/engine.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text_label.h"

namespace ps {

void SwipeMenu::Start() {
  pos = pager::Positions(object().ChildCount(), distance);
  pageNumber = engine().prefs().GetInt(catalog::kPageNumber);
  // The key is shared by all four screens: a page this screen lacks opens the first one.
  if (pageNumber < 0 || pageNumber >= static_cast<int>(pos.size())) pageNumber = 0;
  // With no child pages pageNumber is 0 but pos has no element 0, so the lines below must not run.
  if (pos.empty()) return;
  scrollbarPos = pos[pageNumber];
  if (Scrollbar* bar = scrollbar.Get()) bar->SetValue(pos[pageNumber]);
}

void SwipeMenu::Update() {
  ChangePageUseScroll();
  ChangePageUseButton();
  // Runs last, so the page objects are set from the number left after both pager steps of this
  // frame.
  WhatPage();
}

void SwipeMenu::ChangePageUseScroll() {
  if (Scrollbar* bar = scrollbar.Get()) pager::SnapByScroll(engine().input(), *bar, object(), Pager());
}

void SwipeMenu::ChangePageUseButton() {
  if (Scrollbar* bar = scrollbar.Get()) pager::PageByButton(*bar, object(), Pager());
}

void SwipeMenu::WhatPage() {
  // Only pages 0 to 5 that have an entry in the list are handled; for others the objects stay as
  // they are.
  if (pageNumber < 0 || pageNumber > 5 || pageNumber >= static_cast<int>(page.size())) return;
  // The entry of the current page is the hidden one. On page 2 of four entries, page[2] is
  // inactive and 0, 1 and 3 are active.
  if (Object* current = page[pageNumber].Get()) current->SetActive(false);
  for (size_t i = 0; i < page.size(); ++i)
    if (static_cast<int>(i) != pageNumber)
      if (Object* o = page[i].Get()) o->SetActive(true);
}

void SwipeMenu::NextPage() {
  pager::Next(Pager(), maxPage);
}

void SwipeMenu::BackPage() {
  pager::Back(Pager());
}

void SwipeMenu::DescribeFields(FieldVisitor& v) {
  v.Field("scrollbar", scrollbar);
  v.Field("distance", distance);
  v.Field("scrollbarPos", scrollbarPos);
  v.Field("pageNumber", pageNumber);
  v.Field("maxPage", maxPage);
  v.Field("useButton", useButton);
  v.Field("page", page);
}

void SwipeMenu::DescribeOperations(OperationList& ops) {
  ops.Add("NextPage", [this] { NextPage(); });
  ops.Add("BackPage", [this] { BackPage(); });
}

void Level::Start() {
  // Must come first, as SetUp and ShowStar both use the number. A name that yields no number gives
  // level 0.
  level = catalog::NumberAt(object().Name(), 7).value_or(0);
  SetUp();
  ShowStar();
}

void Level::SetUp() {
  const catalog::Mode* m = catalog::ModeByNumber(mode);
  // The stored value is the highest open level: at 4, buttons 1 to 4 lose their lock and get their
  // number, while button 5 returns here with both untouched.
  if (!m || engine().prefs().GetInt(m->unlockedKey) < level) return;
  if (Object* lock = locked.Get()) lock->SetActive(false);
  if (TextLabel* label = levelNumber.Get()) label->SetText(std::to_string(level));
}

void Level::ShowStar() {
  if (!catalog::ModeByNumber(mode)) return;
  int best = engine().prefs().GetInt(catalog::StarKey(mode, level));
  auto hide = [](const ObjectRef& r) {
    if (Object* o = r.Get()) o->SetActive(false);
  };
  // Stars are only hidden, so all three must be active at load. A best of 0 hides all three, 1
  // leaves star1, 2 leaves star1 and star2, and 3 leaves the full set.
  if (best == 0) hide(star1);
  if (best == 0 || best == 1) hide(star2);
  if (best >= 0 && best <= 2) hide(star3);
}

void Level::LoadScene() {
  Object* lock = locked.Get();
  // The preference is not read again; the lock that SetUp hid or left in place decides. A button
  // with no lock object passes.
  if (lock && lock->ActiveSelf()) return;
  int scene = catalog::SceneOfLevel(mode, level);
  // Level 0 can pass the comparison in SetUp, so it is turned away here, along with a scene index
  // that is not positive.
  if (scene > 0 && level >= 1) engine().LoadScene(scene);
}

void Level::DescribeFields(FieldVisitor& v) {
  v.Field("levelNumber", levelNumber);
  v.Field("locked", locked);
  v.Field("level", level);
  v.Field("mode", mode);
  v.Field("star1", star1);
  v.Field("star2", star2);
  v.Field("star3", star3);
}

void Level::DescribeOperations(OperationList& ops) {
  ops.Add("LoadScene", [this] { LoadScene(); });
}

void LoadSceneTemp::Start() {
  // The number only feeds the label. Which extra scene opens depends on the operation called, not
  // on levelNumber.
  levelNumber = catalog::NumberAt(object().Name(), 7).value_or(0);
  if (TextLabel* label = levelName.Get()) label->SetText(std::to_string(levelNumber));
}

void LoadSceneTemp::LoadScene01() {
  engine().LoadScene(catalog::kExtraScenes[0]);
}
void LoadSceneTemp::LoadScene02() {
  engine().LoadScene(catalog::kExtraScenes[1]);
}
void LoadSceneTemp::LoadScene03() {
  engine().LoadScene(catalog::kExtraScenes[2]);
}

void LoadSceneTemp::DescribeFields(FieldVisitor& v) {
  v.Field("levelName", levelName);
  v.Field("levelNumber", levelNumber);
}

void LoadSceneTemp::DescribeOperations(OperationList& ops) {
  ops.Add("LoadScene01", [this] { LoadScene01(); });
  ops.Add("LoadScene02", [this] { LoadScene02(); });
  ops.Add("LoadScene03", [this] { LoadScene03(); });
}

}  // namespace ps
