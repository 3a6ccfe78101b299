// Level select: the snapping pager over pages of fifteen level buttons, the level buttons
// with their locks and best stars, and the numbered buttons of the three extra scenes.
#pragma once

#include <vector>

#include "menus/pager.h"
#include "platform/component.h"

namespace ps {

class Scrollbar;
class TextLabel;

class SwipeMenu : public Component {
  PS_COMPONENT(SwipeMenu)
 public:
  Ref<Scrollbar> scrollbar;
  std::vector<float> pos;
  float distance = 1.0f;
  float scrollbarPos = 0.0f;
  int pageNumber = 0;
  int maxPage = 1;
  bool useButton = false;
  std::vector<ObjectRef> page;

  void Start() override;
  void Update() override;
  void ChangePageUseScroll();
  void ChangePageUseButton();
  void WhatPage();
  void NextPage();
  void BackPage();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 private:
  pager::State Pager() { return {pos, distance, scrollbarPos, pageNumber, useButton}; }
};

class Level : public Component {
  PS_COMPONENT(Level)
 public:
  Ref<TextLabel> levelNumber;
  ObjectRef locked;
  int level = 0;
  int mode = 1;
  ObjectRef star1, star2, star3;

  void Start() override;
  void SetUp();
  void ShowStar();
  void LoadScene();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;
};

class LoadSceneTemp : public Component {
  PS_COMPONENT(LoadSceneTemp)
 public:
  Ref<TextLabel> levelName;
  int levelNumber = 0;

  void Start() override;
  void LoadScene01();
  void LoadScene02();
  void LoadScene03();
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;
};

}  // namespace ps
