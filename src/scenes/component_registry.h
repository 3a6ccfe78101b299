// Every component a level file may name, by its type name: made on an object, or detached so
// that a file's fields can be checked before anything is built.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/component.h"

namespace ps {

class Object;

struct ComponentFactory {
  std::function<Component*(Object&)> add;
  std::function<std::unique_ptr<Component>()> detached;
};

// Null for a type that level files cannot name.
const ComponentFactory* FindComponentFactory(const std::string& type);

}  // namespace ps
