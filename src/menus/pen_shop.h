// The pen shop: pens on a snapping pager, each bought for 3000 coins and then selected; and
// the shop's coin label, sound indicators and way home.
#pragma once

#include <vector>

#include "platform/component.h"

namespace ps {

class Scrollbar;
class TextLabel;

class PenShop : public Component {
  PS_COMPONENT(PenShop)
 public:
  Ref<Scrollbar> scrollbar;
  std::vector<float> pos;
  float distance = 1.0f;
  float scrollbarPos = 0.0f;
  int penNumber = 0;
  ObjectRef unlockPen;
  ObjectRef selectedPen;
  ObjectRef selectPen;

  void Start() override;
  void Update() override;
  void ChangePage();
  void ShowPenStatus();
  void SelectPen();
  void UnlockPen();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;
};

class ShopControl : public Component {
  PS_COMPONENT(ShopControl)
 public:
  Ref<TextLabel> showCoin;
  ObjectRef musicON;
  ObjectRef audioEffectsON;

  void Start() override;
  void Update() override { ShowCoin(); }
  void ShowCoin();
  void GoHome();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;
};

// The title scene: spins its object, then stops it and brings up the start button.
class StartGame : public Component {
  PS_COMPONENT(StartGame)
 public:
  float timeStopRotate = 2.0f;
  float rotateSpeed = 180.0f;
  ObjectRef start_button;
  ObjectRef temp_box;

  void Start() override { StartSequence(StopRotate(timeStopRotate)); }
  void Update() override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  Sequence StopRotate(float seconds);
};

}  // namespace ps
