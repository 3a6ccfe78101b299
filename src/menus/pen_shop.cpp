/*
 * Runs pen paging and purchases, the shop's coin and sound display, and the title scene's spin.
 * Each frame PenShop first settles penNumber from the scroll position, then derives its three
 * status objects from the preference store; SelectPen and UnlockPen act on that same penNumber.
 * Coins spent there reach ShopControl's label through the store, which it rereads each frame.
 */
#include "menus/pen_shop.h"

#include "level/catalog.h"
#include "menus/pager.h"
#include "platform/engine.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text_label.h"

namespace ps {
namespace {

void Show(const ObjectRef& ref, bool shown) {
  if (Object* o = ref.Get()) o->SetActive(shown);
}

}  // namespace

void PenShop::Start() {
  pos = pager::Positions(object().ChildCount(), distance);
}

void PenShop::Update() {
  ChangePage();
  ShowPenStatus();
}

void PenShop::ChangePage() {
  Scrollbar* bar = scrollbar.Get();
  if (!bar) return;
  if (engine().input().PointerHeld()) {
    // Only a held pointer updates scrollbarPos, so after release the bar glides toward one fixed
    // page.
    scrollbarPos = bar->Value();
  } else if (auto band = pager::BandOf(pos, distance, scrollbarPos)) {
    bar->SetValue(pager::Toward(bar->Value(), pos[*band], 0.05f));
    penNumber = *band;
  }
  pager::ScaleByBand(object(), pos, distance, scrollbarPos, 0.05f);
}

void PenShop::ShowPenStatus() {
  PreferenceStore& prefs = engine().prefs();
  bool owned = prefs.GetInt(catalog::PenKey(penNumber)) == 1;
  bool inUse = owned && prefs.GetInt(catalog::kPen) == penNumber;
  // Exactly one of the three is on: an owned pen 2 with kPen at 2 shows selectedPen alone.
  Show(unlockPen, !owned);
  Show(selectPen, owned && !inUse);
  Show(selectedPen, inUse);
}

void PenShop::SelectPen() {
  engine().prefs().SetInt(catalog::kPen, penNumber);
  Show(unlockPen, false);
  Show(selectPen, false);
  Show(selectedPen, true);
}

void PenShop::UnlockPen() {
  PreferenceStore& prefs = engine().prefs();
  int coins = prefs.GetInt(catalog::kCoin);
  // Too few coins changes nothing; at 3000 a pen, 3200 coins become 200. kPen is untouched, so the
  // new pen must still be selected.
  if (coins < catalog::kPenPrice) return;
  prefs.SetInt(catalog::kCoin, coins - catalog::kPenPrice);
  prefs.SetInt(catalog::PenKey(penNumber), 1);
  prefs.SetInt(catalog::kPenLoad, 0);
  Show(unlockPen, false);
  Show(selectPen, true);
  Show(selectedPen, false);
}

// pos is left out because Start rebuilds it from the child count.
void PenShop::DescribeFields(FieldVisitor& v) {
  v.Field("scrollbar", scrollbar);
  v.Field("distance", distance);
  v.Field("scrollbarPos", scrollbarPos);
  v.Field("penNumber", penNumber);
  v.Field("unlockPen", unlockPen);
  v.Field("selectedPen", selectedPen);
  v.Field("selectPen", selectPen);
}

void PenShop::DescribeOperations(OperationList& ops) {
  ops.Add("SelectPen", [this] { SelectPen(); });
  ops.Add("UnlockPen", [this] { UnlockPen(); });
}

void ShopControl::Start() {
  PreferenceStore& prefs = engine().prefs();
  // A stored 0 shows the indicator, and both settings are read just once, here.
  Show(audioEffectsON, prefs.GetInt(catalog::kAudioEffects) == 0);
  Show(musicON, prefs.GetInt(catalog::kMusic) == 0);
}

void ShopControl::ShowCoin() {
  if (TextLabel* label = showCoin.Get())
    label->SetText(std::to_string(engine().prefs().GetInt(catalog::kCoin)));
}

void ShopControl::GoHome() {
  engine().LoadSceneInBackground(catalog::kHome);
}

void ShopControl::DescribeFields(FieldVisitor& v) {
  v.Field("showCoin", showCoin);
  v.Field("musicON", musicON);
  v.Field("audioEffectsON", audioEffectsON);
}

void ShopControl::DescribeOperations(OperationList& ops) {
  ops.Add("ShowCoin", [this] { ShowCoin(); });
  ops.Add("GoHome", [this] { GoHome(); });
}

void StartGame::Update() {
  object().SetLocalRotation(object().LocalRotation() + rotateSpeed * engine().DeltaTime());
}

Sequence StartGame::StopRotate(float seconds) {
  return Sequence{}.Wait(seconds).Then([this] { SetEnabled(false); }).Wait(0.2f).Then([this] {
    Show(temp_box, false);
    Show(start_button, true);
  });
}

void StartGame::DescribeFields(FieldVisitor& v) {
  v.Field("timeStopRotate", timeStopRotate);
  v.Field("rotateSpeed", rotateSpeed);
  v.Field("start_button", start_button);
  v.Field("temp_box", temp_box);
}

}  // namespace ps
