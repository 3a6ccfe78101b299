/*
 * Maps the component type names that a level file may use to two makers, one that adds the
 * component to an object and one that creates it unattached. The table is built at the first
 * lookup and does not change afterwards.
 */
#include "scenes/component_registry.h"

#include <map>

#include "drawing/pen_sprite.h"
#include "level/basic_mode_gc.h"
#include "level/collect_wood_gc.h"
#include "level/props.h"
#include "level/target.h"
#include "level/tutorial.h"
#include "platform/object.h"
#include "vehicles/car_control.h"
#include "vehicles/gravity_car.h"

namespace ps {
namespace {

template <class T>
ComponentFactory Make() {
  // The second maker needs T to have a default constructor and hands ownership to its caller.
  return {[](Object& o) -> Component* { return o.AddComponent<T>(); },
          []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }};
}

const std::map<std::string, ComponentFactory>& Registry() {
  static const std::map<std::string, ComponentFactory> registry = {
      {"GaiXoay", Make<GaiXoay>()},
      {"ElevateControl", Make<ElevateControl>()},
      {"LineInsideWater", Make<LineInsideWater>()},
      {"EffectsUpDown", Make<EffectsUpDown>()},
      {"Target", Make<Target>()},
      {"WoodBlock", Make<WoodBlock>()},
      {"Box", Make<Box>()},
      {"Tutorial", Make<Tutorial>()},
      {"TutorialDraw", Make<TutorialDraw>()},
      {"UIoff", Make<UIoff>()},
      {"EffectsPen", Make<EffectsPen>()},
      {"TempPenSprite", Make<TempPenSprite>()},
  };
  return registry;
}

}  // namespace

const ComponentFactory* FindComponentFactory(const std::string& type) {
  auto it = Registry().find(type);
  // The pointer aims into the static table, so it stays valid between lookups.
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace ps
