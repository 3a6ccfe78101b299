#include "platform/services/image_download.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "platform/services/url.h"

namespace ps {
namespace {

// SDL_image sets its decoders up on first use, which is not safe from two threads at once;
// done once on the game thread, later decodes only read that state.
void InitDecoders() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

Image DecodeImage(const std::string& bytes, int maxDimension, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return Image{};
  };
  InitDecoders();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail("could not read the data");
  // Only the two formats pictures on the web come in; no other decoder sees downloaded bytes.
  if (!IMG_isPNG(rw) && !IMG_isJPG(rw)) {
    SDL_RWclose(rw);
    return fail("not a PNG or JPEG picture");
  }
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) return fail("the picture could not be decoded");
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return fail("the picture could not be converted");
  Image image;
  if (rgba->w > 0 && rgba->h > 0 && rgba->w <= maxDimension && rgba->h <= maxDimension) {
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < image.height; ++y)
      std::memcpy(&image.rgba[static_cast<size_t>(y) * image.width * 4],
                  static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                  static_cast<size_t>(image.width) * 4);
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  if (image.Empty()) return fail("the picture is too large");
  return image;
}

ImageDownload::ImageDownload(std::string url) : ImageDownload(std::move(url), Options{}) {}

ImageDownload::ImageDownload(std::string url, Options options) {
  if (!IsHttpUrl(url)) {
    error_ = "not an http(s) link";
    done_.store(true, std::memory_order_release);
    return;
  }
  InitDecoders();
  int maxDimension = options.maxDimension;
  request_ = std::make_unique<HttpRequest>(
      std::move(url), options.limits,
      [this, maxDimension](HttpResult&& r) { Finish(std::move(r), maxDimension); });
}

void ImageDownload::Finish(HttpResult&& response, int maxDimension) {
  if (response.ok)
    image_ = DecodeImage(response.body, maxDimension, &error_);
  else
    error_ = response.error;
  // SDL keeps its error text per thread; a thread SDL did not start must free it itself.
  SDL_TLSCleanup();
  done_.store(true, std::memory_order_release);
}

ImageDownload::~ImageDownload() {
  request_.reset();
}

}  // namespace ps
