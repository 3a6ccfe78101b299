/*
 * Connects the menu buttons to scenes and to stored preferences. HomeUI fills in missing progress
 * at Start, then keeps the coin label current from Update. For both sound preferences 0 means on
 * and 1 means off; HomeUI and SetupAudio read them the same way, and SetupAudio also writes them.
 * RateGame blocks drawing through the level's UIControl while its panel is open and records the
 * answer in preferences that decide whether it opens again.
 */
#include "menus/home_ui.h"

#include "level/catalog.h"
#include "level/ui_control.h"
#include "platform/engine.h"
#include "platform/ui/text_label.h"
#include "services/ovanta_bridge.h"

namespace ps {
namespace {

// A reference that yields no object is skipped, so a scene may leave out some of the switches or
// sound objects.
void Show(const ObjectRef& ref, bool shown) {
  if (Object* o = ref.Get()) o->SetActive(shown);
}

}  // namespace

void HomeUI::WriteFirstRunDefaults(PreferenceStore& prefs) {
  // Zero is taken as not yet written, so progress survives repeated calls: a mode already unlocked
  // up to level 12 stays at 12, and only one at 0 becomes 1.
  for (const catalog::Mode& m : catalog::kModes)
    if (prefs.GetInt(m.unlockedKey) == 0) prefs.SetInt(m.unlockedKey, 1);
  if (prefs.GetInt(catalog::kClaimPen) == 0) prefs.SetInt(catalog::kClaimPen, 1);
  // Pen 0 must count as owned, otherwise UIControl::SetPenLoad, which searches from 0, would offer
  // it as the pen to claim.
  prefs.SetInt(catalog::PenKey(0), 1);
}

void HomeUI::Start() {
  PreferenceStore& prefs = engine().prefs();
  // Runs before the switches are read and on every Start of the home screen, not just the first.
  WriteFirstRunDefaults(prefs);
  Show(audioEffectsON, prefs.GetInt(catalog::kAudioEffects) == 0);
  Show(musicON, prefs.GetInt(catalog::kMusic) == 0);
}

void HomeUI::LoadHome() {
  engine().LoadSceneInBackground(catalog::kHome);
}
void HomeUI::LoadStartGame() {
  engine().LoadScene(catalog::kTitleScene);
}
void HomeUI::LoadSellectLevelBasicMode() {
  // The mode buttons pick their entry by position, so the order of kModes must stay in step with
  // these four methods.
  engine().LoadSceneInBackground(catalog::kModes[0].selectScene);
}
void HomeUI::LoadSellectLevelCollectWood() {
  engine().LoadSceneInBackground(catalog::kModes[1].selectScene);
}
void HomeUI::LoadSellectLevelWaterMode() {
  engine().LoadSceneInBackground(catalog::kModes[2].selectScene);
}
void HomeUI::LoadSellectLevelSpaceMode() {
  engine().LoadSceneInBackground(catalog::kModes[3].selectScene);
}
void HomeUI::GoShop() {
  engine().LoadSceneInBackground(catalog::kShop);
}

void HomeUI::ShowCoin() {
  // Update calls this each frame, so the label follows a change of the stored coins without being
  // told.
  if (TextLabel* label = showCoin.Get())
    label->SetText(std::to_string(engine().prefs().GetInt(catalog::kCoin)));
}

void HomeUI::DescribeFields(FieldVisitor& v) {
  v.Field("musicON", musicON);
  v.Field("audioEffectsON", audioEffectsON);
  v.Field("showCoin", showCoin);
}

void HomeUI::DescribeOperations(OperationList& ops) {
  ops.Add("LoadHome", [this] { LoadHome(); });
  ops.Add("LoadStartGame", [this] { LoadStartGame(); });
  ops.Add("LoadSellectLevelBasicMode", [this] { LoadSellectLevelBasicMode(); });
  ops.Add("LoadSellectLevelCollectWood", [this] { LoadSellectLevelCollectWood(); });
  ops.Add("LoadSellectLevelWaterMode", [this] { LoadSellectLevelWaterMode(); });
  ops.Add("LoadSellectLevelSpaceMode", [this] { LoadSellectLevelSpaceMode(); });
  ops.Add("GoShop", [this] { GoShop(); });
  ops.Add("ShowCoin", [this] { ShowCoin(); });
}

void SetupAudio::SetupAmThanh() {
  PreferenceStore& prefs = engine().prefs();
  // Each preference drives three objects: with a stored 1, the sound holder and its ON object are
  // hidden and the OFF object is shown; with 0 it is the reverse.
  bool effects = prefs.GetInt(catalog::kAudioEffects) == 0;
  Show(audioEffects, effects);
  Show(audioEffectsON, effects);
  Show(audioEffectsOFF, !effects);
  bool musicOn = prefs.GetInt(catalog::kMusic) == 0;
  Show(music, musicOn);
  Show(musicON, musicOn);
  Show(musicOFF, !musicOn);
}

void SetupAudio::MusicON() {
  // Stores the choice and switches the sound holder at once. The musicON and musicOFF objects are
  // not touched here; SetupAmThanh sets them from the stored value.
  engine().prefs().SetInt(catalog::kMusic, 0);
  Show(music, true);
}

void SetupAudio::MusicOFF() {
  engine().prefs().SetInt(catalog::kMusic, 1);
  Show(music, false);
}

void SetupAudio::AudioEffectsON() {
  engine().prefs().SetInt(catalog::kAudioEffects, 0);
  Show(audioEffects, true);
}

void SetupAudio::AudioEffectsOFF() {
  engine().prefs().SetInt(catalog::kAudioEffects, 1);
  Show(audioEffects, false);
}

void SetupAudio::DescribeFields(FieldVisitor& v) {
  v.Field("music", music);
  v.Field("audioEffects", audioEffects);
  v.Field("musicON", musicON);
  v.Field("audioEffectsON", audioEffectsON);
  v.Field("musicOFF", musicOFF);
  v.Field("audioEffectsOFF", audioEffectsOFF);
}

void SetupAudio::DescribeOperations(OperationList& ops) {
  ops.Add("SetupAmThanh", [this] { SetupAmThanh(); });
  ops.Add("MusicON", [this] { MusicON(); });
  ops.Add("MusicOFF", [this] { MusicOFF(); });
  ops.Add("AudioEffectsON", [this] { AudioEffectsON(); });
  ops.Add("AudioEffectsOFF", [this] { AudioEffectsOFF(); });
}

void RateGame::Start() {
  if (Object* hud = engine().Find("MainUI")) uiControl = hud->GetComponent<UIControl>();
  PreferenceStore& prefs = engine().prefs();
  // The prompt needs a count of exactly 5 and no earlier rating. Without a "MainUI" object the
  // panel still opens, but there is no drawing to block.
  if (prefs.GetInt(catalog::kShowRate) == 5 && prefs.GetInt(catalog::kRate) == 0) {
    Show(panelRate, true);
    if (uiControl) uiControl->stopDrawLine = true;
  }
}

void RateGame::Close() {
  Show(panelRate, false);
  // Goes through the delayed resume rather than clearing stopDrawLine directly, so drawing stays
  // blocked for 0.1 seconds after the panel closes.
  if (uiControl) uiControl->ResumeDrawLine();
}

void RateGame::Rate() {
  if (OvantaBridge::instance) OvantaBridge::instance->RateGame();
  // A kRate of 1 fails the test in Start, so the panel stays closed in later levels whatever the
  // win count is.
  engine().prefs().SetInt(catalog::kRate, 1);
  Close();
}

void RateGame::NoRate() {
  // Clears the count but leaves kRate at its value, so the question can return once the count
  // reads 5 again.
  engine().prefs().SetInt(catalog::kShowRate, 0);
  Close();
}

void RateGame::DescribeFields(FieldVisitor& v) {
  v.Field("panelRate", panelRate);
}

void RateGame::DescribeOperations(OperationList& ops) {
  // Close is not offered as an operation; the panel is closed through one of these two, and each
  // records an answer first.
  ops.Add("Rate", [this] { Rate(); });
  ops.Add("NoRate", [this] { NoRate(); });
}

}  // namespace ps
