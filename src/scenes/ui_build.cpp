/*
 * Assembles UI trees from engine objects and wires buttons to components by operation name.
 * CanvasRoot makes the top object, Node hangs placed children under a parent, and the picture,
 * text, button and star builders add components to such nodes. Bind stores a call to be made when
 * an event fires, while Call makes it at once; both look the name up through DescribeOperations.
 */
#include "scenes/ui_build.h"

#include <stdexcept>

namespace ps::build {

Object* CanvasRoot(Engine& engine, const std::string& name, int sortOrder) {
  Object* root = engine.CreateObject(name);
  root->SetLayer(5);
  root->AddComponent<Canvas>()->sortOrder = sortOrder;
  return root;
}

Object* Node(Engine& engine, Object* parent, const std::string& name, const Place& place) {
  Object* o = engine.CreateObject(name, parent);
  o->SetLayer(5);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchor = place.anchor;
  rt->pivot = place.pivot;
  rt->size = place.size;
  rt->stretch = place.stretch;
  rt->SetAnchoredPosition(place.position);
  return o;
}

UiImage* Picture(Object* node, Color color, UiImage::Shape shape, float corner, float outline) {
  auto* img = node->AddComponent<UiImage>();
  img->color = color;
  img->shape = shape;
  img->cornerRadius = corner;
  img->outlineWidth = outline;
  return img;
}

TextLabel* Text(Object* node, const std::string& text, float fontSize, Color color, bool bold) {
  auto* label = node->AddComponent<TextLabel>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->bold = bold;
  return label;
}

Object* Label(Engine& engine, Object* parent, const std::string& name, const std::string& text,
              const Place& place, float fontSize, Color color) {
  Object* o = Node(engine, parent, name, place);
  Text(o, text, fontSize, color);
  return o;
}

// The caption is a child stretched over the whole button; an empty caption creates no child,
// leaving a plain face. The Button is returned so that the caller can bind its event.
Button* MakeButton(Engine& engine, Object* parent, const std::string& name, const std::string& caption,
                   const Place& place, Color fill, float fontSize) {
  Object* o = Node(engine, parent, name, place);
  Picture(o, fill, UiImage::Shape::kRoundedRect, ui_style::kCornerRadius, ui_style::kOutlineWidth);
  auto* button = o->AddComponent<Button>();
  if (!caption.empty()) {
    Object* text = Node(engine, o, name + " Label", FullScreen());
    Text(text, caption, fontSize, ui_style::kPaper);
  }
  return button;
}

Object* Star(Engine& engine, Object* parent, const std::string& name, const Place& place) {
  Object* o = Node(engine, parent, name, place);
  UiImage* img = Picture(o, ui_style::kGold, UiImage::Shape::kStar, 0.0f, ui_style::kOutlineWidth);
  img->outlineColor = ui_style::kGoldDark;
  img->blocksPointer = false;
  return o;
}

// The name is checked while the screen is being built, so a misspelt operation throws here instead
// of leaving a button that does nothing.
void Bind(Button::Event& event, Component* component, const std::string& operation) {
  OperationList ops;
  component->DescribeOperations(ops);
  if (!ops.Find(operation))
    throw std::logic_error(std::string(component->TypeName()) + " has no operation " + operation);
  Object* owner = &component->object();
  ObjectRef guard(owner);
  event.push_back([guard, component, operation] {
    // This test must come before any use of component, which is captured as a raw pointer. The
    // guard follows the owning object, so the component has to stay on that object for as long as
    // it lives.
    if (!guard.Get()) return;
    OperationList live;
    component->DescribeOperations(live);
    if (const auto* fn = live.Find(operation)) (*fn)();
  });
}

// Unlike Bind, an unknown operation is silently ignored here.
void Call(Component* component, const std::string& operation) {
  OperationList ops;
  component->DescribeOperations(ops);
  if (const auto* fn = ops.Find(operation)) (*fn)();
}

}  // namespace ps::build
