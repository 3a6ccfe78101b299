/*
 * Fills a pen's progress bar after a win and hands over the pen once the bar is full. `Start`
 * takes the stored percentage as the base and schedules the filling; `Update` then calls `LoadPen`
 * in small steps and opens the prize view when the slider reads 100. `ClaimPen` stores the pen and
 * resets the percentage for the next one.
 */
#include "rewards/load_pen_claim.h"

#include <cmath>

#include "level/catalog.h"
#include "level/ui_control.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/ui/animator.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_image.h"

namespace ps {
namespace {

struct Fill {
  int threeStars;
  int fewer;
};

// Percentage points per win: pen 1 needs five three-star wins from empty, pen 3 needs ten. A pen
// number of 0, used when the object's name yields none, takes the default row.
Fill FillFor(int pen) {
  switch (pen) {
    case 1:
    case 2:
      return {20, 10};
    case 3:
    case 4:
      return {10, 5};
    default:
      return {5, 2};
  }
}

}  // namespace

void LoadPenClaim::Start() {
  anim = object().GetComponent<Animator>();
  if (Object* hud = engine().Find("MainUI")) uiControl = hud->GetComponent<UIControl>();
  penNumber = catalog::NumberAt(object().Name(), 5).value_or(0);
  Fill fill = FillFor(penNumber);
  load1 = fill.threeStars;
  load2 = fill.fewer;
  int p = engine().prefs().GetInt(catalog::kPenLoad);
  if (Slider* s = slider.Get()) s->SetValue(static_cast<float>(p));
  tempLoad = p;
  if (TextLabel* label = claim.Get()) label->SetText(std::to_string(p) + "%");
  sliderPos = p;
  StartSequence(WaitToLoadPen());
}

Sequence LoadPenClaim::WaitToLoadPen() {
  return Sequence{}.Wait(1.2f).Then([this] { beginLoad = true; });
}

void LoadPenClaim::Update() {
  if (beginLoad) LoadPen();
  Slider* s = slider.Get();
  if (s && s->Value() == 100.0f) {
    if (AudioSource* m = musicWin.Get()) m->SetEnabled(false);
    if (AudioSource* p = prizePopup.Get()) p->SetEnabled(true);
    if (UiImage* bg = backgroundOFF.Get()) bg->SetEnabled(false);
    if (Object* b = claimButton.Get()) b->SetActive(true);
    s->object().SetActive(false);
    if (anim) anim->Play("claim_pen");
    if (Object* b = blackBackground.Get()) b->SetActive(true);
  }
}

void LoadPenClaim::LoadPen() {
  int stars = uiControl ? uiControl->countStar : 0;
  // `sliderPos` stays at the percentage read in `Start`, so the target is the same on every call:
  // 40 with three stars on pen 3 gives 50. It is stored on the first step, so leaving during the
  // animation keeps the gain.
  int target = sliderPos + (stars == 3 ? load1 : load2);
  engine().prefs().SetInt(catalog::kPenLoad, target);
  Slider* s = slider.Get();
  if (!s) return;
  float value = s->Value();
  if (value != static_cast<float>(target)) {
    float t = static_cast<float>(target);
    // The clamp makes the last step land exactly on the target, which the comparison with 100 in
    // `Update` relies on.
    s->SetValue(value < t ? std::min(value + 0.2f, t) : std::max(value - 0.2f, t));
  }
  // The label climbs by at most one per call: 41 appears as the slider passes 40, and counting
  // stops at 50 for a target of 50.
  if (s->Value() > static_cast<float>(tempLoad)) {
    ++tempLoad;
    if (TextLabel* label = claim.Get()) label->SetText(std::to_string(tempLoad) + "%");
  }
}

void LoadPenClaim::ClaimPen() {
  PreferenceStore& prefs = engine().prefs();
  prefs.SetInt(catalog::PenKey(penNumber), 1);
  prefs.SetInt(catalog::kPen, penNumber);
  // A later `LoadPen` would write its old target over this zero, hence the disabling below.
  prefs.SetInt(catalog::kPenLoad, 0);
  // Pen 5 does not advance the value, since `LevelComplete::LoadClaimPen` selects a panel only for
  // 1 to 5.
  if (penNumber <= 4) prefs.SetInt(catalog::kClaimPen, prefs.GetInt(catalog::kClaimPen) + 1);
  if (Object* b = blackBackground.Get()) b->SetActive(false);
  // The panel goes at the end of the frame; no filling step may run before that.
  SetEnabled(false);
  engine().Destroy(&object());
}

void LoadPenClaim::DescribeFields(FieldVisitor& v) {
  v.Field("slider", slider);
  v.Field("sliderPos", sliderPos);
  v.Field("claim", claim);
  v.Field("penNumber", penNumber);
  v.Field("load1", load1);
  v.Field("load2", load2);
  v.Field("tempLoad", tempLoad);
  v.Field("claimButton", claimButton);
  v.Field("blackBackground", blackBackground);
  v.Field("backgroundOFF", backgroundOFF);
  v.Field("beginLoad", beginLoad);
  v.Field("prizePopup", prizePopup);
  v.Field("musicWin", musicWin);
}

void LoadPenClaim::DescribeOperations(OperationList& ops) {
  ops.Add("ClaimPen", [this] { ClaimPen(); });
}

}  // namespace ps
