// The level's HUD on "MainUI": the stroke budget and stars, the drawing pause, the move flags
// of the truck, and the in-level navigation (retry, home, level select, next level), the page
// memory, the level label, the hint for a rewarded video, the pen to claim and the analytics
// event of the level.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/sequence.h"

namespace ps {

class TextLabel;
class AudioSource;

class UIControl : public Component {
  PS_COMPONENT(UIControl)
 public:
  // Stroke budget and stars.
  std::vector<int> setupStar{0, 0, 0};  // c, b, a
  int countStar = 3;
  int tempCount = 0;
  ObjectRef star1, star2, star3;
  Ref<TextLabel> countLine;
  Ref<TextLabel> showDuocVe;
  bool stopDrawLine = false;
  Ref<AudioSource> drawingAudio;

  // Controls and navigation.
  bool moveLeft = false;
  bool moveRight = false;
  ObjectRef car;

  void Start() override;
  void Update() override;

  void CountLine();
  void ShowStar();
  void PauseDrawLine();
  void ResumeDrawLine();
  Sequence DrawLineON();

  void MoveLeft();
  void MoveRight();
  void NotMove();
  void Reset();
  Sequence WaitReset();
  void GoHome();
  void SellectLevelInLevelComplete();
  void SellectLevelInSetting();
  void NextScene();
  void SceneInPage();
  void ShowLevelNumber();
  void ShowHint();
  void SetPenLoad();
  void CollectPlayerInformation();

  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 private:
  int A() const { return setupStar.size() > 2 ? setupStar[2] : 0; }
  int B() const { return setupStar.size() > 1 ? setupStar[1] : 0; }
  int C() const { return setupStar.empty() ? 0 : setupStar[0]; }
  void SelectLevel();
  void SetAllowance(const std::string& text);

  ObjectRef hint;
};

}  // namespace ps
