/*
 * Drives a countdown from a goal that derived classes report through Holding and HoldBegan. Each
 * frame WinGame looks at threeSecond first and CountTimeWin changes it afterwards, so the win
 * starts one frame after the value reaches 1. From there four sequences run side by side, each
 * timed from the start of the win. Losing the hold puts the counters back to 3 and 0.
 */
#include "level/win_countdown.h"

#include <cmath>

#include "drawing/temp_draw_line.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/ui/text_label.h"

namespace ps {
namespace {

void Switch(Component* c, bool on) {
  if (c) c->SetEnabled(on);
}

}  // namespace

void WinCountdown::FindPartners() {
  if (Object* o = engine().Find("Draw Line")) drawLine = o->GetComponent<TempDrawLine>();
  if (Object* o = engine().Find("Phao Hoa")) {
    // The reference is stored before hiding, since DisAtiveCountTime needs it to show the object
    // again.
    phaoHoa = o;
    o->SetActive(false);
  }
}

void WinCountdown::Update() {
  WinGame();
  CountTimeWin();
}

void WinCountdown::WinGame() {
  // Exact comparison works because the value starts at 3 and only drops by whole ones, which a
  // float holds exactly. Any other value rearms the latch for a new win.
  if (threeSecond != 1.0f) {
    winStartedAtOne_ = false;
    return;
  }
  if (winStartedAtOne_) return;
  winStartedAtOne_ = true;
  if (drawLine) drawLine->SetEnabled(false);
  if (AudioSource* s = fireWork.Get()) s->Play();
  StartSequence(DisAtiveCountTime());
  StartSequence(ActiveWinGame());
  StartSequence(AudioFireWork());
  StartSequence(EnableMusicIngame());
}

void WinCountdown::CountTimeWin() {
  if (Holding()) {
    // tempSecond counts the steps already taken. For a hold begun at 10, the value becomes 2 just
    // after 11, 1 after 12 and 0 after 13; then tempSecond is 3 and counting stops.
    if (tempSecond < 3.0f && engine().Time() > HoldBegan() + tempSecond + 1.0f) {
      threeSecond -= 1.0f;
      tempSecond += 1.0f;
      if (TextLabel* label = countTime.Get())
        label->SetText(std::to_string(static_cast<int>(std::lround(threeSecond))));
    }
    // Switches on only at 3 and 2. At 1 it must leave both alone, or it would undo the switch-off
    // that DisAtiveCountTime makes half a second into the win.
    if (threeSecond > 1.0f) {
      Switch(countTime.Get(), true);
      Switch(countTimeAudio.Get(), true);
    }
  }
  if (!Holding()) {
    if (TextLabel* label = countTime.Get()) label->SetText("3");
    threeSecond = 3.0f;
    tempSecond = 0.0f;
    Switch(countTime.Get(), false);
    Switch(countTimeAudio.Get(), false);
  }
}

Sequence WinCountdown::DisAtiveCountTime() {
  return Sequence{}.Wait(0.5f).Then([this] {
    Switch(countTime.Get(), false);
    if (Object* o = phaoHoa.Get()) o->SetActive(true);
    Switch(countTimeAudio.Get(), false);
    if (AudioSource* s = truckIdling.Get()) s->Stop();
  });
}

Sequence WinCountdown::ActiveWinGame() {
  return Sequence{}.Wait(1.5f).Then([this] {
    if (Object* o = winGame.Get()) o->SetActive(true);
    if (AudioSource* s = musicWin.Get()) s->Play();
    Switch(musicIngame.Get(), false);
  });
}

Sequence WinCountdown::AudioFireWork() {
  return Sequence{}.Wait(4.8f).Then([this] {
    if (AudioSource* s = fireWork.Get()) s->Stop();
  });
}

Sequence WinCountdown::EnableMusicIngame() {
  return Sequence{}.Wait(7.0f).Then([this] { Switch(musicIngame.Get(), true); });
}

void WinCountdown::DescribeFields(FieldVisitor& v) {
  v.Field("winGame", winGame);
  v.Field("countTime", countTime);
  v.Field("threeSecond", threeSecond);
  v.Field("tempSecond", tempSecond);
  v.Field("phaoHoa", phaoHoa);
  v.Field("countTimeAudio", countTimeAudio);
  v.Field("fireWork", fireWork);
  v.Field("musicWin", musicWin);
  v.Field("musicIngame", musicIngame);
  v.Field("truckIdling", truckIdling);
}

}  // namespace ps
