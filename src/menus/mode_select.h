// Mode select on the home screen: the four mode cards on the snapping pager, their captions
// and buttons, and the star locks of the later three modes.
#pragma once

#include <vector>

#include "menus/pager.h"
#include "platform/component.h"

namespace ps {

class Scrollbar;
class TextLabel;
class Animator;
class AudioSource;

class SelectMode : public Component {
  PS_COMPONENT(SelectMode)
 public:
  Ref<Scrollbar> scrollbar;
  std::vector<float> pos;
  float distance = 1.0f;
  float scrollbarPos = 0.0f;
  int modeNumber = 1;
  int maxMode = 0;
  bool useButton = false;
  ObjectRef origin, woods, water, gravity;
  Ref<AudioSource> uiButton;

  void Start() override;
  void Update() override;
  void ChangePageUseScroll();
  void ChangePageUseButton();
  void ShowModeName();
  void NextPage();
  void BackPage();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 private:
  pager::State Pager() { return {pos, distance, scrollbarPos, modeNumber, useButton}; }
};

class StarUnlockMode : public Component {
  PS_COMPONENT(StarUnlockMode)
 public:
  int mode = 2;
  ObjectRef lockObj;
  Ref<TextLabel> show;
  int fromMode1 = 0;
  int fromMode2 = 0;
  int fromMode3 = 0;
  Ref<Animator> anim;

  static int Threshold(int mode);  // 30, 90, 150; 0 for another mode

  void Start() override;
  void UnlockMode();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;
};

}  // namespace ps
