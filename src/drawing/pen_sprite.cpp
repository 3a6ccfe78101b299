/*
 * Places the pen pictures at the drawing point every frame and shows them while a stroke exists.
 * Both cursors find the drawing controller once, at their start, and from then on read its
 * position and current stroke. Without a controller they do not move and their picture stays
 * hidden. PenSprite also hides while the HUD has drawing stopped, which TempPenSprite does not
 * look at.
 */
#include "drawing/pen_sprite.h"

#include "drawing/temp_draw_line.h"
#include "level/catalog.h"
#include "level/ui_control.h"
#include "platform/engine.h"

namespace ps {
namespace {

TempDrawLine* FindDrawLine(Engine& engine) {
  Object* o = engine.Find("Draw Line");
  return o ? o->GetComponent<TempDrawLine>() : nullptr;
}

void Follow(Object& cursor, const TempDrawLine* drawLine) {
  if (drawLine) cursor.SetPosition(Vec3(drawLine->mousePos, -10.0f));
}

}  // namespace

void PenSprite::Start() {
  // The stored pen is read here once, so a different choice shows only after SetupPenSprite runs
  // again.
  SetupPenSprite();
  drawLine_ = FindDrawLine(engine());
  if (Object* hud = engine().Find("MainUI")) uiControl_ = hud->GetComponent<UIControl>();
}

void PenSprite::SetupPenSprite() {
  int pen = engine().prefs().GetInt(catalog::kPen);
  // A stored pen outside 0..5 is not an index: the starting pen stands in.
  if (pen < 0 || pen >= catalog::kPenCount) pen = 0;
  penSprite = object().Child(static_cast<size_t>(pen));
}

void PenSprite::Update() {
  FollowDrawLine();
  ShowPenSpriteWhenDrawLine();
}

void PenSprite::FollowDrawLine() {
  Follow(object(), drawLine_);
}

void PenSprite::ShowPenSpriteWhenDrawLine() {
  Object* pen = penSprite.Get();
  if (!pen) return;
  bool drawing = drawLine_ && drawLine_->line;
  bool paused = uiControl_ && uiControl_->stopDrawLine;
  pen->SetActive(drawing && !paused);
}

void PenSprite::DescribeFields(FieldVisitor& v) {
  v.Field("penSprite", penSprite);
}

void TempPenSprite::Start() {
  drawLine_ = FindDrawLine(engine());
}

void TempPenSprite::Update() {
  Follow(object(), drawLine_);
  if (Object* first = object().Child(0)) first->SetActive(drawLine_ && drawLine_->line);
}

void EffectsPen::Update() {
  // The turn is scaled by frame time: a frame of 0.02 s adds 0.2 degrees.
  object().SetLocalRotation(object().LocalRotation() + 10.0f * engine().DeltaTime());
}

}  // namespace ps
