// The home screen, the sound switches of every scene and the rating prompt of the levels.
#pragma once

#include "platform/component.h"

namespace ps {

class TextLabel;
class UIControl;

class HomeUI : public Component {
  PS_COMPONENT(HomeUI)
 public:
  ObjectRef musicON;
  ObjectRef audioEffectsON;
  Ref<TextLabel> showCoin;

  // Unlocks level 1 of every mode, the first claimable pen and the starting pen.
  static void WriteFirstRunDefaults(class PreferenceStore& prefs);

  void Start() override;
  void Update() override { ShowCoin(); }
  void LoadHome();
  void LoadStartGame();
  void LoadSellectLevelBasicMode();
  void LoadSellectLevelCollectWood();
  void LoadSellectLevelWaterMode();
  void LoadSellectLevelSpaceMode();
  void GoShop();
  void ShowCoin();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;
};

// Applies the stored music and sound-effect switches by showing or hiding the objects that
// hold the scene's sound sources.
class SetupAudio : public Component {
  PS_COMPONENT(SetupAudio)
 public:
  ObjectRef music, audioEffects;
  ObjectRef musicON, audioEffectsON, musicOFF, audioEffectsOFF;

  void Start() override { SetupAmThanh(); }
  void SetupAmThanh();
  void MusicON();
  void MusicOFF();
  void AudioEffectsON();
  void AudioEffectsOFF();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;
};

// Asks the player to rate the game after five wins, until they rate it.
class RateGame : public Component {
  PS_COMPONENT(RateGame)
 public:
  ObjectRef panelRate;
  UIControl* uiControl = nullptr;

  void Start() override;
  void Rate();
  void NoRate();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 private:
  void Close();
};

}  // namespace ps
