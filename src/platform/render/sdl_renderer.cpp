/*
 * Implements the drawing backend on SDL, for windows and for offscreen surfaces, together with a
 * null backend. The factory functions create the SDL objects and pass them to SdlRenderer, which
 * releases them. Textures made from pixels and from text share one id counter and one table, and
 * DrawTriangles looks ids up there. Text images are cached up to a limit, and the least recently
 * used one is dropped to make room. If fonts cannot be found or SDL_ttf does not start, text comes
 * back as an empty image and the rest still draws.
 */
#include "platform/render/sdl_renderer.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "platform/render/font_files.h"

namespace ps {
namespace {

constexpr size_t kMaxCachedTexts = 512;

// The surface stays with the caller, who frees it whether or not a texture was made.
SDL_Texture* TextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

SDL_Vertex ToSdl(const Vertex& v, float bias) {
  return {{v.position.x + bias, v.position.y + bias},
          {v.color.r, v.color.g, v.color.b, v.color.a},
          {v.uv.x, v.uv.y}};
}

class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(Vec2 size) : size_(size) {}
  Vec2 OutputSize() const override { return size_; }
  void Clear(Color) override {}
  void DrawTriangles(std::span<const Vertex>, std::span<const int>, TextureId) override {}
  // Hands out nonzero ids, because 0 would tell the caller that creation failed.
  TextureId CreateTexture(int, int, const uint8_t*) override { return next_++; }
  void DestroyTexture(TextureId) override {}
  TextImage Text(const std::string&, int, bool) override { return {}; }
  void Present() override {}
  bool SavePng(const std::string&) override { return false; }

 private:
  Vec2 size_;
  TextureId next_ = 1;
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownedSurface)
    : renderer_(renderer), surface_(ownedSurface) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // SDL's software rasteriser truncates vertex positions to whole pixels; half a pixel turns
  // that into rounding, so shapes do not creep up and left.
  SDL_RendererInfo info;
  // With the bias, 10.6 becomes 11.1 and truncates to 11, while 10.4 becomes 10.9 and truncates to
  // 10. The check goes by driver name, so it also covers a window that fell back to software.
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0) snapBias_ = 0.5f;
  if (TTF_Init() == 0) {
    ttfStarted_ = true;
    FontFiles files = FindDejaVuFonts();
    if (files.Found()) {
      regularPath_ = files.regular;
      boldPath_ = files.bold;
      fontsOk_ = true;
    } else {
      static bool told = false;
      if (!told)
        std::fprintf(stderr,
                     "penstroke: DejaVu Sans not found (install fonts-dejavu-core); text is not drawn\n");
      told = true;
    }
  } else {
    std::fprintf(stderr, "penstroke: SDL_ttf failed to start (%s); text is not drawn\n", TTF_GetError());
  }
}

SdlRenderer::~SdlRenderer() {
  // The order matters: textures go before the renderer that made them, fonts before SDL_ttf shuts
  // down, and the surface after the renderer that draws into it. Text images need no loop of their
  // own, as their textures are in this table too.
  for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
  SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Vec2 SdlRenderer::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Clear(Color c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                TextureId texture) {
  if (vertices.empty() || indices.empty()) return;
  SDL_Texture* tex = nullptr;
  if (texture != 0) {
    auto it = textures_.find(texture);
    // An id that is unknown or already destroyed draws nothing, rather than falling back to an
    // untextured shape.
    if (it == textures_.end()) return;
    tex = it->second;
  }
  if (snapBias_ != 0 && !tex) {
    // SDL's software renderer takes two consecutive triangles that share two indices and make
    // an upright one-colour rectangle for a rectangle fill, which it rounds differently from
    // its triangles: a stroke split along its centre then shows a one-pixel seam. Triangles
    // with indices of their own are always drawn as triangles.
    vertexScratch_.resize(indices.size());
    indexScratch_.resize(indices.size());
    // Gives each index its own vertex: a quad with indices 0, 1, 2, 0, 2, 3 grows from four
    // vertices to six, numbered 0 to 5. One index out of range drops the whole call, because the
    // SDL call comes after the loop.
    for (size_t i = 0; i < indices.size(); ++i) {
      int k = indices[i];
      if (k < 0 || static_cast<size_t>(k) >= vertices.size()) return;
      vertexScratch_[i] = ToSdl(vertices[static_cast<size_t>(k)], snapBias_);
      indexScratch_[i] = static_cast<int>(i);
    }
    SDL_RenderGeometry(renderer_, nullptr, vertexScratch_.data(), static_cast<int>(vertexScratch_.size()),
                       indexScratch_.data(), static_cast<int>(indexScratch_.size()));
    return;
  }
  vertexScratch_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) vertexScratch_[i] = ToSdl(vertices[i], snapBias_);
  SDL_RenderGeometry(renderer_, tex, vertexScratch_.data(), static_cast<int>(vertexScratch_.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

TextureId SdlRenderer::CreateTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return 0;
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) return 0;
  // The last argument is the row length in bytes, so the rows must be tightly packed at four bytes
  // per pixel.
  SDL_UpdateTexture(t, nullptr, rgba, width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  TextureId id = nextTexture_++;
  textures_[id] = t;
  return id;
}

void SdlRenderer::DestroyTexture(TextureId texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second);
  textures_.erase(it);
}

// Opens a font once for each pair of height and weight and keeps it until the renderer is
// destroyed.
TTF_Font* SdlRenderer::Font(int pixelHeight, bool bold) {
  auto key = std::make_pair(pixelHeight, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelHeight);
  if (!font) std::fprintf(stderr, "penstroke: cannot open font: %s\n", TTF_GetError());
  fonts_[key] = font;  // a failure is remembered too, so it is reported once
  return font;
}

// Returned images stay owned by the cache. A later call may evict one and destroy its texture, so
// ask for the text again when drawing instead of keeping the id.
TextImage SdlRenderer::Text(const std::string& utf8, int pixelHeight, bool bold) {
  if (!fontsOk_ || utf8.empty() || pixelHeight <= 0 || pixelHeight > 1024) return {};
  TextKey key{utf8, pixelHeight, bold};
  if (auto it = texts_.find(key); it != texts_.end()) {
    // Moves the entry to the front as the most recently used. Splicing keeps list iterators valid,
    // so the one stored in the entry still points at its key.
    recentTexts_.splice(recentTexts_.begin(), recentTexts_, it->second.recent);
    return it->second.image;
  }
  TTF_Font* font = Font(pixelHeight, bold);
  if (!font) return {};
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return {};
  SDL_Texture* t = TextureFromSurface(renderer_, s);
  // The size must be read before the surface is freed on the next line.
  TextImage image{0, s->w, s->h};
  SDL_FreeSurface(s);
  if (!t) return {};
  image.texture = nextTexture_++;
  textures_[image.texture] = t;
  // The map and the recency list hold the same keys, so both lose the oldest entry together. Its
  // texture is destroyed first, while the entry still holds the id. Evicting before the insert
  // keeps the cache at 512 entries or fewer.
  if (texts_.size() >= kMaxCachedTexts) {
    // Labels that change every frame (timers, counters) must not grow the cache without end.
    auto old = texts_.find(recentTexts_.back());
    DestroyTexture(old->second.image.texture);
    texts_.erase(old);
    recentTexts_.pop_back();
  }
  recentTexts_.push_front(key);
  texts_[key] = {image, recentTexts_.begin()};
  return image;
}

void SdlRenderer::Present() {
  // An offscreen surface has nothing to show, but SDL queues draw calls, so they are flushed into
  // it.
  if (surface_)
    SDL_RenderFlush(renderer_);
  else
    SDL_RenderPresent(renderer_);
}

Image SdlRenderer::ReadPixels() {
  Image out;
  Vec2 size = OutputSize();
  out.width = static_cast<int>(size.x);
  out.height = static_cast<int>(size.y);
  if (out.width <= 0 || out.height <= 0) return {};
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0)
    return {};
  return out;
}

bool SdlRenderer::SavePng(const std::string& path) {
  Image pixels = ReadPixels();
  if (pixels.Empty()) return false;
  // This surface borrows the pixel buffer without copying it, so pixels must stay alive until the
  // surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32,
                                                      pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

std::unique_ptr<SdlRenderer> CreateWindowRenderer(SDL_Window* window, bool vsync) {
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  // Falls back to software rendering when no accelerated renderer can be created; vsync is not
  // requested then.
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    std::fprintf(stderr, "penstroke: cannot create a renderer: %s\n", SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

std::unique_ptr<SdlRenderer> CreateSoftwareRenderer(int width, int height) {
  // Sizes outside 1 to 16384 are refused before memory is allocated.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    std::fprintf(stderr, "penstroke: cannot create a software renderer: %s\n", SDL_GetError());
    // On failure the surface is freed here; on success it passes to SdlRenderer, whose destructor
    // frees it.
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, s));
}

std::unique_ptr<Renderer> CreateNullRenderer(Vec2 outputSize) {
  return std::make_unique<NullRenderer>(outputSize);
}

}  // namespace ps
