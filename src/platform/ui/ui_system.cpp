/*
 * Routes the pointer to widgets, draws the canvases and runs the immediate-mode GUI. InputPhase
 * lays out scroll views, then a press uses HitTest to fill the press and drag captures, which
 * later moves and the release act on. Render walks the same canvases and child frames as HitTest,
 * so the two agree on resting positions and on what lies on top. RunGui works apart from the
 * captures, but needs InputPhase to have recorded where the press began.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/render/image.h"
#include "platform/ui/ui_painter.h"

namespace ps {
namespace {

// Returns the first match in component order; disabled widgets are passed over, so they neither
// block nor take the pointer.
template <class Pred>
UiElement* FindElement(const Object& o, Pred pred) {
  for (const auto& c : o.Components())
    if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e->IsActiveAndEnabled() && pred(*e)) return e;
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------------ the immediate-mode GUI

class UiSystem::ImmediateGui : public Gui {
 public:
  ImmediateGui(UiSystem& system, Renderer* renderer) : system_(system), renderer_(renderer) {}
  Vec2 ScreenSize() const override { return system_.engine_.ScreenSize(); }

  bool Button(const GuiRect& rect, const Image& background) override {
    Vec2 screen = ScreenSize();
    // GUI rects are top-left origin, y down; the layout's space is bottom-left, y up.
    UiRect r{{rect.x, screen.y - rect.y - rect.height}, {rect.width, rect.height}};
    if (renderer_) {
      TextureId texture = system_.GuiTexture(*renderer_, background);
      if (texture) {
        UiPainter painter(*renderer_, screen);
        painter.Texture(texture, r);
      }
    }
    const InputFrame& f = system_.engine_.input().Frame();
    // A click is a release inside the rect whose press also began inside it; sliding onto or off
    // the button does not count.
    return f.pointerReleased && system_.guiPressSeen_ && r.Contains(f.pointerPosition) &&
           r.Contains(system_.guiPressPosition_);
  }

 private:
  UiSystem& system_;
  Renderer* renderer_;
};

TextureId UiSystem::GuiTexture(Renderer& renderer, const Image& image) {
  CachedTexture& t = guiTextures_[&image];
  t.used = true;
  // The pixel buffer's address and the size identify the content, so a new buffer or size drops
  // the old texture before Get is asked for one.
  if (t.data != image.rgba.data() || t.width != image.width || t.height != image.height) {
    t.texture.Invalidate();
    t.data = image.rgba.data();
    t.width = image.width;
    t.height = image.height;
  }
  return t.texture.Get(renderer, image);
}

void UiSystem::RunGui(Renderer* renderer) {
  for (auto& [image, t] : guiTextures_) t.used = false;
  ImmediateGui gui(*this, renderer);
  engine_.RunGuiPass(gui);
  // Without a renderer GuiTexture never runs and every flag is still false, so the sweep below
  // would empty the cache.
  if (!renderer) return;
  // An image no longer drawn (its owner may be gone) gives its texture back.
  for (auto it = guiTextures_.begin(); it != guiTextures_.end();)
    it = it->second.used ? std::next(it) : guiTextures_.erase(it);
}

// ------------------------------------------------------------------ canvases and hit tests

std::vector<UiSystem::CanvasRoot> UiSystem::Canvases() const {
  std::vector<CanvasRoot> out;
  for (Object* root : engine_.Roots())
    if (root->ActiveSelf() && !root->DestroyPending())
      if (Canvas* c = root->GetComponent<Canvas>(); c && c->Enabled()) out.push_back({root, c->sortOrder});
  // Stability keeps canvases of equal sortOrder in root order, which decides the one drawn last
  // and hit first.
  std::stable_sort(out.begin(), out.end(),
                   [](const CanvasRoot& a, const CanvasRoot& b) { return a.sortOrder < b.sortOrder; });
  return out;
}

void UiSystem::LayoutScrollViews(Object& o) {
  if (!o.ActiveSelf()) return;
  if (auto* s = o.GetComponent<ScrollRect>(); s && s->Enabled()) s->Layout();
  for (Object* child : o.Children()) LayoutScrollViews(*child);
}

// Uses plain layout frames: the animator effect that DrawObject pushes is not applied, so a
// pulsing button keeps its resting hit area.
Object* UiSystem::HitTest(Vec2 p) const {
  Object* hit = nullptr;
  Vec2 screen = engine_.ScreenSize();
  // Depth-first in drawing order: the last object found is the one drawn on top.
  std::function<void(Object&, const UiFrame&)> visit = [&](Object& o, const UiFrame& frame) {
    if (!o.ActiveSelf()) return;
    if (frame.rect.Contains(p) && FindElement(o, [](const UiElement& e) { return e.BlocksPointer(); }))
      hit = &o;
    // Children are visited even when the point misses the parent, since they may extend beyond its
    // rect.
    for (Object* child : o.Children()) {
      Vec3 s = child->LocalScale();
      visit(*child,
            ChildFrame(frame, child->GetComponent<RectTransform>(), child->LocalPosition().xy(), {s.x, s.y}));
    }
  };
  for (const CanvasRoot& c : Canvases()) {
    float k = Canvas::ScaleFactor(screen);
    visit(*c.object, UiFrame{Canvas::ReferenceRect(screen), k, {k, k}});
  }
  return hit;
}

UiElement* UiSystem::Capture::Get() const {
  // The object reference is tested before the raw element pointer is read. A widget disabled since
  // the press also yields null and gets no event.
  if (!object.Get() || !element || !element->IsActiveAndEnabled()) return nullptr;
  return element;
}

// The frame is worked out afresh for each event, because the widget may have moved since the
// press.
UiPointer UiSystem::EventFor(const Capture& c, Vec2 p) const {
  UiPointer e;
  e.position = p;
  e.pressPosition = pressPosition_;
  if (Object* o = c.object.Get())
    if (std::optional<UiFrame> f = LayoutOf(*o, engine_.ScreenSize())) e.frame = *f;
  e.over = e.frame.rect.Contains(p);
  return e;
}

// ------------------------------------------------------------------ pointer routing

void UiSystem::InputPhase() {
  const InputFrame& f = engine_.input().Frame();
  // Must precede the hit test, which reads the child positions that scroll layout may change.
  for (const CanvasRoot& c : Canvases()) LayoutScrollViews(*c.object);
  Vec2 p = f.pointerPosition;
  // Unlike pointerDown_, guiPressSeen_ survives the release frame, so a GUI pass after this phase
  // can still match the release to its press.
  if (f.pointerPressed) {
    guiPressPosition_ = p;
    guiPressSeen_ = true;
  } else if (!f.pointerHeld && !f.pointerReleased) {
    guiPressSeen_ = false;
  }
  if (f.pointerPressed)
    PointerPressed(p);
  else if (pointerDown_ && f.pointerHeld)
    PointerMoved(p);
  // Tested separately, so a press and release within one frame still make a full click.
  if (f.pointerReleased && pointerDown_) PointerReleased(p);
}

void UiSystem::PointerPressed(Vec2 p) {
  // The old widget still gets its PointerUp, with a point far outside its rect so that over is
  // false.
  if (pointerDown_) PointerReleased(pressPosition_ + Vec2{1e9f, 1e9f});  // a lost release: no click
  press_ = {};
  drag_ = {};
  dragging_ = false;
  clickEligible_ = true;
  pressPosition_ = p;
  pointerDown_ = true;
  // Climbs to the root, keeping the nearest handler of each kind; a button inside a scroll view
  // yields two different objects.
  for (Object* o = HitTest(p); o; o = o->Parent()) {
    if (!press_.element)
      if (UiElement* e = FindElement(*o, [](const UiElement& x) { return x.HandlesPress(); }))
        press_ = {o, e};
    if (!drag_.element)
      if (UiElement* e = FindElement(*o, [](const UiElement& x) { return x.HandlesDrag(); })) drag_ = {o, e};
  }
  if (UiElement* e = press_.Get()) e->PointerDown(EventFor(press_, p));
  // With no press handler in the way (or the same widget, a joystick), the drag starts now.
  if (UiElement* d = drag_.Get(); d && (!press_.element || press_.element == drag_.element)) {
    dragging_ = true;
    d->BeginDrag(EventFor(drag_, p));
  }
}

void UiSystem::PointerMoved(Vec2 p) {
  UiElement* d = drag_.Get();
  if (!d) return;
  if (!dragging_) {
    // At canvas scale 2 the threshold is 48 screen px; a move of exactly 48 still counts as a
    // press.
    float threshold = kDragThreshold * Canvas::ScaleFactor(engine_.ScreenSize());
    if (Distance(p, pressPosition_) <= threshold) return;
    dragging_ = true;
    clickEligible_ = false;
    d->BeginDrag(EventFor(drag_, p));
  }
  // BeginDrag may have disabled the widget, hence the second lookup.
  if ((d = drag_.Get())) d->Drag(EventFor(drag_, p));
}

void UiSystem::PointerReleased(Vec2 p) {
  pointerDown_ = false;
  // State is copied and cleared before any callback, so one that unloads the scene finds no press
  // in progress.
  Capture press = press_, drag = drag_;
  bool dragged = dragging_, eligible = clickEligible_;
  press_ = {};
  drag_ = {};
  dragging_ = false;
  if (UiElement* e = press.Get()) {
    UiPointer ev = EventFor(press, p);
    ev.over = ev.over && eligible;
    e->PointerUp(ev);
  }
  // A widget holding both roles has already had PointerUp, so EndDrag goes only to a separate drag
  // widget.
  if (UiElement* d = drag.Get(); d && dragged && drag.element != press.element) d->EndDrag(EventFor(drag, p));
}

// Drops the captures without telling the widgets; the rest of a held press is ignored until the
// next one.
void UiSystem::OnSceneUnloaded() {
  press_ = {};
  drag_ = {};
  dragging_ = false;
  pointerDown_ = false;
}

// ------------------------------------------------------------------ drawing

void UiSystem::Render(Renderer& renderer) {
  Vec2 screen = engine_.ScreenSize();
  UiPainter painter(renderer, screen);
  for (const CanvasRoot& c : Canvases()) {
    // Laid out again, since content may have moved after InputPhase.
    LayoutScrollViews(*c.object);
    float k = Canvas::ScaleFactor(screen);
    DrawObject(painter, *c.object, UiFrame{Canvas::ReferenceRect(screen), k, {k, k}});
  }
}

// Effects and tint stay pushed while the children draw, so a held button's label darkens with it.
// The pops run in reverse, and the glow comes before the tint and is not coloured by it.
void UiSystem::DrawObject(UiPainter& painter, Object& o, const UiFrame& frame) {
  if (!o.ActiveSelf()) return;
  UiEffect effect;
  if (const Animator* a = o.GetComponent<Animator>()) effect = a->Effect();
  bool transformed = effect.scale != Vec2{1.0f, 1.0f} || effect.rotation != 0.0f || effect.offset != Vec2{};
  if (transformed)
    painter.PushTransform(frame.rect.Centre(), effect.scale, effect.rotation, effect.offset * frame.scale);
  if (effect.glow > 0.0f) {
    // A soft halo: two widening rounded rects, fainter outward.
    for (int ring = 2; ring >= 1; --ring) {
      // At scale 1 the rings reach 28 and 14 px out; the larger is drawn first, so the stronger
      // one lies on top.
      float grow = 14.0f * frame.scale * static_cast<float>(ring);
      UiRect r{frame.rect.min - Vec2{grow, grow}, frame.rect.size + Vec2{2 * grow, 2 * grow}};
      Color c = ui_style::kGlow;
      c.a = static_cast<uint8_t>(std::clamp(effect.glow, 0.0f, 1.0f) * (ring == 1 ? 150.0f : 80.0f));
      painter.FillRoundedRect(r, std::min(r.size.x, r.size.y) * 0.25f, c);
    }
  }
  bool tinted = false;
  for (Button* b : o.GetComponents<Button>())
    if (b->Pressed() && b->Enabled()) tinted = true;
  if (tinted) painter.PushTint(ui_style::kPressedTint);

  // Enabled() is enough here, because inactive objects have already returned above.
  for (const auto& c : o.Components())
    if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e->Enabled()) e->Draw(painter, frame);
  for (Object* child : o.Children()) {
    Vec3 s = child->LocalScale();
    DrawObject(
        painter, *child,
        ChildFrame(frame, child->GetComponent<RectTransform>(), child->LocalPosition().xy(), {s.x, s.y}));
  }

  if (tinted) painter.PopTint();
  if (transformed) painter.PopTransform();
}

}  // namespace ps
