// A pen-claim panel of the win panel: its bar fills a little after every win (more after a
// three-star win); when full, the panel plays its prize and offers the pen.
#pragma once

#include "platform/component.h"
#include "platform/sequence.h"

namespace ps {

class Slider;
class TextLabel;
class UIControl;
class UiImage;
class Animator;
class AudioSource;

class LoadPenClaim : public Component {
  PS_COMPONENT(LoadPenClaim)
 public:
  Ref<Slider> slider;
  int sliderPos = 0;
  Ref<TextLabel> claim;
  int penNumber = 0;
  int load1 = 5;
  int load2 = 2;
  int tempLoad = 0;
  ObjectRef claimButton;
  UIControl* uiControl = nullptr;
  ObjectRef blackBackground;
  Ref<UiImage> backgroundOFF;
  Animator* anim = nullptr;
  bool beginLoad = false;
  Ref<AudioSource> prizePopup;
  Ref<AudioSource> musicWin;

  void Start() override;
  void Update() override;
  void LoadPen();
  void ClaimPen();
  Sequence WaitToLoadPen();

  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;
};

}  // namespace ps
