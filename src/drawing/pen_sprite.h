// The pen at the finger: a picture of the selected pen follows the drawing point and shows
// while a stroke is drawn, so the stroke seems to come out of the pen.
#pragma once

#include "platform/component.h"

namespace ps {

class TempDrawLine;
class UIControl;

// Child k of its object is the picture of pen k; the stored "Pen" picks one at the start.
class PenSprite : public Component {
  PS_COMPONENT(PenSprite)
 public:
  ObjectRef penSprite;

  void Start() override;
  void Update() override;
  void SetupPenSprite();
  void FollowDrawLine();
  void ShowPenSpriteWhenDrawLine();
  void DescribeFields(FieldVisitor& v) override;

 private:
  TempDrawLine* drawLine_ = nullptr;
  UIControl* uiControl_ = nullptr;
};

// A plainer cursor: its first child shows exactly while a stroke is in progress.
class TempPenSprite : public Component {
  PS_COMPONENT(TempPenSprite)
 public:
  void Start() override;
  void Update() override;

 private:
  TempDrawLine* drawLine_ = nullptr;
};

// Keeps its object turning at 10 degrees a second.
class EffectsPen : public Component {
  PS_COMPONENT(EffectsPen)
 public:
  void Update() override;
};

}  // namespace ps
