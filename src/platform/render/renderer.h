// The drawing backend seam: triangles in output pixels (origin top-left, y down), textures,
// text. Backends: SDL_Renderer in a window, SDL's software renderer on a surface for headless
// screenshots, and a null renderer that draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/math.h"

namespace ps {

struct Vertex {
  Vec2 position;  // output pixels, origin top-left
  Color color;
  Vec2 uv;  // texture coordinates, 0..1; ignored without a texture
};

using TextureId = uint32_t;  // 0 = none

struct TextImage {
  TextureId texture = 0;
  int width = 0;
  int height = 0;
};

class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  // A number no other renderer of this process had: textures belong to one renderer, and an
  // owner of textures can tell whether that renderer is still alive (FindById).
  uint64_t Id() const { return id_; }
  static Renderer* FindById(uint64_t id);

  virtual Vec2 OutputSize() const = 0;
  virtual void Clear(Color color) = 0;
  virtual void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                             TextureId texture = 0) = 0;
  // RGBA8 pixels, row-major, top row first. Returns 0 on failure.
  virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  // A white-on-transparent image of UTF-8 text at a pixel height, cached by the backend;
  // tint it with vertex colours. Bold selects the bold face.
  virtual TextImage Text(const std::string& utf8, int pixelHeight, bool bold) = 0;
  virtual void Present() = 0;
  // Writes what was drawn since the last Clear as a PNG. False where the backend cannot.
  virtual bool SavePng(const std::string& path) = 0;

 private:
  uint64_t id_;
};

}  // namespace ps
