// Renderer backends over SDL: SdlRenderer draws through an SDL_Renderer, either a window's or
// SDL's software rasteriser on a surface of its own (headless screenshots; needs no video
// driver). Text comes from SDL_ttf with DejaVu Sans (font_files.h).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/renderer.h"

namespace ps {

class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override;

  Vec2 OutputSize() const override;
  void Clear(Color color) override;
  void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                     TextureId texture = 0) override;
  TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
  void DestroyTexture(TextureId texture) override;
  // Cached by (text, height, bold); the texture belongs to the cache: do not destroy it.
  TextImage Text(const std::string& utf8, int pixelHeight, bool bold) override;
  void Present() override;
  bool SavePng(const std::string& path) override;

  // What was drawn since the last Clear, as RGBA pixels (empty on failure).
  Image ReadPixels();
  SDL_Renderer* Native() const { return renderer_; }
  bool HasFont() const { return fontsOk_; }
  size_t CachedTexts() const { return texts_.size(); }

 private:
  friend std::unique_ptr<SdlRenderer> CreateWindowRenderer(SDL_Window*, bool);
  friend std::unique_ptr<SdlRenderer> CreateSoftwareRenderer(int, int);
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownedSurface);
  TTF_Font* Font(int pixelHeight, bool bold);

  struct TextKey {
    std::string text;
    int height;
    bool bold;
    bool operator<(const TextKey& o) const {
      return std::tie(text, height, bold) < std::tie(o.text, o.height, o.bold);
    }
  };
  struct CachedText {
    TextImage image;
    std::list<TextKey>::iterator recent;
  };

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // owned when drawing in software
  std::unordered_map<TextureId, SDL_Texture*> textures_;
  TextureId nextTexture_ = 1;
  std::vector<SDL_Vertex> vertexScratch_;
  std::vector<int> indexScratch_;
  float snapBias_ = 0.0f;
  bool ttfStarted_ = false;
  bool fontsOk_ = false;
  std::string regularPath_, boldPath_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<TextKey, CachedText> texts_;
  std::list<TextKey> recentTexts_;  // most recently used first
};

// A renderer for a window; vsync on request. Null (with the reason on stderr) on failure.
std::unique_ptr<SdlRenderer> CreateWindowRenderer(SDL_Window* window, bool vsync);
// SDL's software rasteriser on a fresh RGBA surface of that size. Null on failure.
std::unique_ptr<SdlRenderer> CreateSoftwareRenderer(int width, int height);
// Draws nothing; keeps the output size so layout code still works.
std::unique_ptr<Renderer> CreateNullRenderer(Vec2 outputSize);

}  // namespace ps
