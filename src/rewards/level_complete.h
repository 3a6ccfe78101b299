// The win panel's bookkeeping, run once when the panel first opens: unlock the next level,
// show strokes and stars, pay coins for a better star result, pick the pen-claim panel and
// count the win toward the rating prompt. Its own button doubles the coins for a video.
#pragma once

#include "platform/component.h"

namespace ps {

class TempDrawLine;
class UIControl;
class TextLabel;

class LevelComplete : public Component {
  PS_COMPONENT(LevelComplete)
 public:
  TempDrawLine* drawLine = nullptr;
  UIControl* uiControl = nullptr;
  Ref<TextLabel> countLine;
  ObjectRef star1, star2, star3;
  Ref<TextLabel> showCoin;
  int tempCoin = 0;
  ObjectRef claimPen1, claimPen2, claimPen3, claimPen4, claimPen5;

  // Coins for reaching `stars` from a stored best of `best`; 0 when it is no improvement.
  static int CoinsFor(int stars, int best);

  void Start() override;
  void ShowCountLine();
  void ShowStar();
  void ShowCoin();
  void LoadClaimPen();
  void WatchVideoX2Coin();

  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 private:
  void Unlock();
  void SetCoinText(const std::string& text);
};

}  // namespace ps
