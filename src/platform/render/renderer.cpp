#include "platform/render/renderer.h"

#include <unordered_map>

namespace ps {
namespace {

// Rendering runs on the one game thread, so a plain table is enough.
std::unordered_map<uint64_t, Renderer*>& LiveRenderers() {
  static std::unordered_map<uint64_t, Renderer*> live;
  return live;
}
uint64_t nextRendererId = 1;

}  // namespace

Renderer::Renderer() : id_(nextRendererId++) {
  LiveRenderers()[id_] = this;
}

Renderer::~Renderer() {
  LiveRenderers().erase(id_);
}

Renderer* Renderer::FindById(uint64_t id) {
  auto it = LiveRenderers().find(id);
  return it == LiveRenderers().end() ? nullptr : it->second;
}

}  // namespace ps
