// The UI system: routes this frame's pointer to the widgets before any component runs, draws
// every active Canvas over the world, and runs the immediate-mode GUI pass.
//
// Add it after the render system so the UI draws on top: engine.AddSystem<UiSystem>(engine).
// Pointer routing (screen px, origin bottom-left): a press goes to the topmost widget under
// the pointer that stops it, then up its parents to the nearest enabled Button or Joystick
// (press) and ScrollRect or Joystick (drag). A Button's onPress fires in the press frame;
// moving more than kDragThreshold reference px hands the drag to an enclosing ScrollRect and
// the click is off; release fires onRelease, then onClick when still over the button.
#pragma once

#include <functional>
#include <map>

#include "platform/engine.h"
#include "platform/gui.h"
#include "platform/object_ref.h"
#include "platform/render/draw.h"
#include "platform/render/renderer.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_image.h"

namespace ps {

struct Image;

class UiSystem : public EngineSystem {
 public:
  static constexpr float kDragThreshold = 24.0f;  // reference px before a press becomes a drag

  explicit UiSystem(Engine& engine) : engine_(engine) {}

  void InputPhase() override;
  void Render(Renderer& renderer) override;
  void OnSceneUnloaded() override;

  // Runs engine.RunGuiPass with this system's Gui; draws through `renderer` when given (the
  // frame loop calls it after RenderFrame), and only answers clicks without one (headless).
  void RunGui(Renderer* renderer);

  // The topmost object that stops the pointer at `screenPx` (origin bottom-left), or null.
  Object* HitTest(Vec2 screenPx) const;

 private:
  struct Capture {
    ObjectRef object;
    UiElement* element = nullptr;
    UiElement* Get() const;
  };
  struct CanvasRoot {
    Object* object;
    int sortOrder;
  };
  class ImmediateGui;

  std::vector<CanvasRoot> Canvases() const;
  void PointerPressed(Vec2 p);
  void PointerMoved(Vec2 p);
  void PointerReleased(Vec2 p);
  UiPointer EventFor(const Capture& c, Vec2 p) const;
  void DrawObject(UiPainter& painter, Object& object, const UiFrame& frame);
  void LayoutScrollViews(Object& object);
  TextureId GuiTexture(Renderer& renderer, const Image& image);

  Engine& engine_;
  Capture press_;
  Capture drag_;
  bool dragging_ = false;
  bool clickEligible_ = false;
  Vec2 pressPosition_;
  bool pointerDown_ = false;  // a press we saw and whose release we wait for

  // Textures of the images the GUI pass drew, kept while they are drawn every pass.
  struct CachedTexture {
    ImageTexture texture;
    const uint8_t* data = nullptr;  // the pixels it was made from: a new buffer re-uploads
    int width = 0, height = 0;
    bool used = false;
  };
  std::map<const Image*, CachedTexture> guiTextures_;
  Vec2 guiPressPosition_;
  bool guiPressSeen_ = false;
};

}  // namespace ps
