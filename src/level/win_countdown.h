// The countdown and win sequence that every mode's game controller on "MainUI" shares: while
// the goal holds, "3", "2", "1" count down one second apart; when the value becomes 1 the win
// starts: drawing stops, fireworks and win music play and the win panel opens.
#pragma once

#include "platform/component.h"
#include "platform/sequence.h"

namespace ps {

class TextLabel;
class AudioSource;
class TempDrawLine;

class WinCountdown : public Component {
 public:
  ObjectRef winGame;  // the win panel, inactive at load
  Ref<TextLabel> countTime;
  float threeSecond = 3.0f;
  float tempSecond = 0.0f;
  TempDrawLine* drawLine = nullptr;
  ObjectRef phaoHoa;
  Ref<AudioSource> countTimeAudio;
  Ref<AudioSource> fireWork;
  Ref<AudioSource> musicWin;
  Ref<AudioSource> musicIngame;
  Ref<AudioSource> truckIdling;

  void Update() override;
  void WinGame();
  void CountTimeWin();

  Sequence DisAtiveCountTime();
  Sequence ActiveWinGame();
  Sequence AudioFireWork();
  Sequence EnableMusicIngame();

  void DescribeFields(FieldVisitor& v) override;

 protected:
  // Finds "Draw Line" and "Phao Hoa" and hides the fireworks.
  void FindPartners();
  // Whether the goal holds, and the game time at which the hold last began.
  virtual bool Holding() const = 0;
  virtual float HoldBegan() const = 0;

 private:
  bool winStartedAtOne_ = false;  // the win starts once per stretch at value 1
};

}  // namespace ps
