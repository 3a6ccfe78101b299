// The drawing controller of a level, on "Draw Line": turns the finger's press, movement and
// release into strokes, refuses drawing through obstacles (a ghost segment follows the finger
// until the way is free), and freezes the level's moving bodies while a stroke is drawn.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ps {

class Camera;
class Collider;
class Line;
class UIControl;

class TempDrawLine : public Component {
  PS_COMPONENT(TempDrawLine)
 public:
  Camera* cam = nullptr;
  Ref<Line> line;  // the stroke being drawn
  TemplateRef linePrefab{"Stroke"};
  ColorGradient lineColor{{40, 44, 60, 255}, {40, 44, 60, 255}};
  float linePointsMinDistance = 0.1f;
  float lineWidth = 0.25f;
  Vec2 mousePos;
  Vec2 lastPoint;
  int blockLayer = 0;  // layer mask of the obstacles
  bool blocked = false;
  Collider* hit = nullptr;  // this frame's cast; valid for this frame only
  Ref<Line> tempLine;       // the ghost segment
  TemplateRef tempLinePrefab{"Ghost"};
  ColorGradient tempLineColor{{220, 60, 60, 200}, {220, 60, 60, 90}};
  std::vector<Vec2> points;
  UIControl* uiControl = nullptr;
  std::vector<ObjectRef> conLac;
  std::vector<ObjectRef> bapBenh;
  ObjectRef car;
  ObjectRef box;
  std::vector<ObjectRef> lineDrew;
  std::vector<ObjectRef> gaiXoay;
  std::vector<ObjectRef> wood;
  int countLine = 0;

  void Start() override;
  void Update() override;

  void StopPhysics();
  void CheckBlockLayer();
  void BeginDraw();
  void Draw();
  void BeginTempDraw();
  void EndDraw();

  void DescribeFields(FieldVisitor& v) override;

 private:
  bool Paused() const;
  void SetDrawingSound(bool on);
  Vec2 beginPoint_;
};

}  // namespace ps
