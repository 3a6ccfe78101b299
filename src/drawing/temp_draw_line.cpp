/*
 * Runs one stroke at a time from press to release. Each frame it first freezes or frees the
 * level's bodies, then refreshes the finger position and the obstacle under it, and only then acts
 * on press, touch and release, which all rely on that fresh result. While an obstacle is in the
 * way the stroke gets no points, and a ghost segment stretches from its last point to the finger.
 * The stroke resumes once the finger is free and the ghost itself touches nothing that counts.
 * Release hands the stroke over to physics and removes the ghost.
 */
#include "drawing/temp_draw_line.h"

#include "drawing/line.h"
#include "level/ui_control.h"
#include "platform/audio/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderers.h"

namespace ps {
namespace {

std::vector<ObjectRef> Refs(const std::vector<Object*>& objects) {
  return {objects.begin(), objects.end()};
}

// Static bodies hold still while a stroke is drawn, and dynamic ones move again afterwards. An
// empty reference or an object without a body is passed over.
void SetBodyType(const ObjectRef& ref, bool drawing) {
  if (Object* o = ref.Get())
    if (auto* body = o->GetComponent<Rigidbody2D>())
      body->SetBodyType(drawing ? BodyType::kStatic : BodyType::kDynamic);
}

}  // namespace

void TempDrawLine::Start() {
  cam = engine().MainCamera();
  if (Object* hud = engine().Find("MainUI")) uiControl = hud->GetComponent<UIControl>();
  conLac = Refs(engine().FindAllWithTag("ConLac"));
  bapBenh = Refs(engine().FindAllWithTag("BapBenh"));
  car = engine().Find("CarLeft");
  // If a level has both cars, the right one replaces the left, and only that one is frozen.
  if (Object* right = engine().Find("CarRight")) car = right;
  box = engine().Find("Box");
  gaiXoay = Refs(engine().FindAllWithTag("GaiXoay"));
  wood = Refs(engine().FindAllWithTag("Wood"));
}

bool TempDrawLine::Paused() const {
  return uiControl && uiControl->stopDrawLine;
}

void TempDrawLine::SetDrawingSound(bool on) {
  if (!uiControl) return;
  if (AudioSource* sound = uiControl->drawingAudio.Get()) sound->SetEnabled(on);
}

void TempDrawLine::Update() {
  // This runs before the press and release below, so bodies freeze in the frame after a stroke
  // begins and move again in the frame after it ends.
  StopPhysics();
  CheckBlockLayer();
  Input& input = engine().input();
  if (input.PointerDown()) {
    // A press on an obstacle starts no stroke. If the finger then slides to a free spot, Draw
    // starts one there.
    if (hit) {
      blocked = true;
    } else if (!Paused()) {
      BeginDraw();
      SetDrawingSound(true);
    }
  }
  if (input.TouchCount() == 1 && !Paused()) Draw();
  // Release does not depend on the pause, so a stroke begun before the pause still ends.
  if (input.PointerUp()) {
    EndDraw();
    SetDrawingSound(false);
  }
}

void TempDrawLine::StopPhysics() {
  bool drawing = static_cast<bool>(line);
  for (const auto& o : conLac) SetBodyType(o, drawing);
  for (const auto& o : bapBenh) SetBodyType(o, drawing);
  // A level without a car has nothing to freeze here; the rest of the rule still holds.
  SetBodyType(car, drawing);
  SetBodyType(box, drawing);
  for (const auto& o : gaiXoay) SetBodyType(o, drawing);
  // EndDraw gives each finished stroke this tag, so the list grows during play and is fetched
  // again every frame, unlike the lists gathered at the start.
  lineDrew = Refs(engine().FindAllWithTag("Line"));
  for (const auto& o : lineDrew) SetBodyType(o, drawing);
  for (const auto& o : wood) SetBodyType(o, drawing);
}

void TempDrawLine::CheckBlockLayer() {
  Input& input = engine().input();
  // Without exactly one touch the position keeps its last value, and the overlap test below
  // repeats there.
  if (input.TouchCount() == 1 && cam)
    mousePos = cam->ScreenToWorld(input.TouchPosition(0), engine().ScreenSize());
  hit = nullptr;
  // The radius is half the stroke's width, 0.125 for a width of 0.25, so the test covers the whole
  // thickness of the line and not just its centre.
  if (auto* physics = engine().GetSystem<PhysicsSystem>())
    hit = physics->OverlapCircle(mousePos, lineWidth * 0.5f, static_cast<uint32_t>(blockLayer));
}

void TempDrawLine::BeginDraw() {
  Object* o = engine().Instantiate(linePrefab.name, &object());
  Line* stroke = o ? o->GetComponent<Line>() : nullptr;
  if (!stroke) return;
  line = stroke;
  beginPoint_ = mousePos;
  // The stroke takes no part in the simulation until EndDraw turns it on.
  stroke->UsePhysics(false);
  stroke->SetLineColor(lineColor);
  stroke->pointsMinDistance = linePointsMinDistance;
  stroke->SetLineWidth(lineWidth);
}

void TempDrawLine::Draw() {
  if (hit) {
    // The ghost is made only on the step from free to blocked, not again in each frame spent over
    // the obstacle.
    if (line && !blocked) BeginTempDraw();
    blocked = true;
  } else {
    // Reached when the press itself began no stroke. The new stroke gets its first point in the
    // next frame, since this branch returns.
    if (!line) {
      BeginDraw();
      blocked = false;
      SetDrawingSound(true);
      return;
    }
    if (!blocked) {
      line->AddPoint(mousePos);
    } else if (Line* ghost = tempLine.Get(); ghost && !ghost->blocked) {
      blocked = false;
      line->AddPoint(mousePos);
      engine().Destroy(&ghost->object());
      tempLine = nullptr;
    } else if (!ghost) {
      // Blocked without a ghost: the finger left an obstacle before the stroke had a point
      // to start a ghost from. Nothing lies between, so the stroke goes on from here.
      blocked = false;
      line->AddPoint(mousePos);
    }
    if (!blocked) return;
  }
  if (Line* ghost = tempLine.Get()) {
    // Point 0 stays where BeginTempDraw put it and only point 1 moves. The edge collider gets the
    // same two ends, so the contacts match what is seen.
    if (LineRenderer* strip = ghost->lineStrip.Get()) strip->SetPosition(1, Vec3(mousePos, 0.0f));
    points.clear();
    points.push_back(lastPoint);
    points.push_back(mousePos);
    if (EdgeCollider* edge = ghost->edgeCollider.Get()) edge->SetPoints(points);
  }
}

void TempDrawLine::BeginTempDraw() {
  Object* o = engine().Instantiate(tempLinePrefab.name, &object());
  Line* ghost = o ? o->GetComponent<Line>() : nullptr;
  if (!ghost) return;
  tempLine = ghost;
  ghost->SetLineColor(tempLineColor);
  ghost->pointsMinDistance = linePointsMinDistance;
  if (LineRenderer* strip = ghost->lineStrip.Get()) {
    strip->startWidth = lineWidth;
    strip->endWidth = lineWidth * 0.5f;
  }
  // At a width of 0.25 this gives 0.05, thinner than the stroke's own edge radius of 0.125.
  if (EdgeCollider* edge = ghost->edgeCollider.Get()) edge->SetEdgeRadius(lineWidth / 5.0f);
  // A stroke with no point yet has no end to hold the ghost: it is held where the stroke began,
  // the last place the finger was free.
  lastPoint = line->pointsCount > 0 ? line->GetLastPoint() : beginPoint_;
  if (LineRenderer* strip = ghost->lineStrip.Get()) {
    strip->SetPositionCount(2);
    strip->SetPosition(0, Vec3(lastPoint, 0.0f));
  }
}

void TempDrawLine::EndDraw() {
  // A release without a stroke raises neither counter; only the ghost and the blocked flag are
  // reset.
  if (Line* stroke = line.Get()) {
    stroke->object().SetTag("Line");
    stroke->object().SetLayer(8);
    stroke->UsePhysics(true);
    line = nullptr;
    if (uiControl) ++uiControl->tempCount;
    ++countLine;
  }
  if (Line* ghost = tempLine.Get()) {
    engine().Destroy(&ghost->object());
    tempLine = nullptr;
  }
  blocked = false;
}

void TempDrawLine::DescribeFields(FieldVisitor& v) {
  v.Field("linePrefab", linePrefab);
  v.Field("lineColor", lineColor);
  v.Field("linePointsMinDistance", linePointsMinDistance);
  v.Field("lineWidth", lineWidth);
  v.Field("mousePos", mousePos);
  v.Field("blockLayer", blockLayer);
  v.Field("blocked", blocked);
  v.Field("tempLinePrefab", tempLinePrefab);
  v.Field("tempLineColor", tempLineColor);
  v.Field("countLine", countLine);
}

}  // namespace ps
