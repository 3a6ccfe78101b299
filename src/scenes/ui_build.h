// Small builders for the screens' UI trees: canvases, nodes laid out in reference pixels,
// pictures, labels and buttons bound to the operations of components.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/style.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_image.h"

namespace ps::build {

// Where a node sits in its parent, in reference pixels of the 1080 x 1920 canvas.
struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};
  bool stretch = false;
};

inline Place At(float ax, float ay, float x, float y, float w, float h) {
  return {{ax, ay}, {x, y}, {w, h}};
}
inline Place FullScreen() {
  return {{0.5f, 0.5f}, {}, {0.0f, 0.0f}, {0.5f, 0.5f}, true};
}

Object* CanvasRoot(Engine& engine, const std::string& name, int sortOrder);
Object* Node(Engine& engine, Object* parent, const std::string& name, const Place& place);
UiImage* Picture(Object* node, Color color, UiImage::Shape shape = UiImage::Shape::kRoundedRect,
                 float corner = ui_style::kCornerRadius, float outline = 0.0f);
TextLabel* Text(Object* node, const std::string& text, float fontSize, Color color = ui_style::kInk,
                bool bold = true);
Object* Label(Engine& engine, Object* parent, const std::string& name, const std::string& text,
              const Place& place, float fontSize, Color color = ui_style::kInk);
// A rounded button with a caption; pressing it pauses nothing unless bound to do so.
Button* MakeButton(Engine& engine, Object* parent, const std::string& name, const std::string& caption,
                   const Place& place, Color fill = ui_style::kButton, float fontSize = ui_style::kFontSize);
Object* Star(Engine& engine, Object* parent, const std::string& name, const Place& place);

// Appends a call of `operation` of `component` (by its bound name) to `event`; the call is
// skipped once the component's object is gone. Unknown operations are a builder fault.
void Bind(Button::Event& event, Component* component, const std::string& operation);
// Runs `operation` of `component` now.
void Call(Component* component, const std::string& operation);

}  // namespace ps::build
