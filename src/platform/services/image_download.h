// A web download of one picture (the cross-promotion image): fetched over http(s) by an
// HttpRequest (off the game thread where the platform has threads) with a size cap and a time
// limit, decoded (PNG or JPEG) into an Image. Anything that goes wrong — a refused or failed
// link, a body over the cap, data that is not a picture of a sensible size — ends with an
// empty Image.
//
//   Sequence{}.Then([this] { download_ = std::make_unique<ImageDownload>(url); })
//       .WaitUntil([this] { return download_->Done(); })
//       .Then([this] { image_ = download_->TakeImage(); });
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/render/image.h"
#include "platform/services/http.h"

namespace ps {

class ImageDownload {
 public:
  struct Options {
    HttpLimits limits;        // 2 MiB, 15 s, 3 redirects by default
    int maxDimension = 4096;  // wider or taller pictures are dropped
  };

  // Starts at once. A link that is not http(s) is refused: nothing is fetched, Done() at once.
  explicit ImageDownload(std::string url);
  ImageDownload(std::string url, Options options);
  ~ImageDownload();  // abandons a transfer still running
  ImageDownload(const ImageDownload&) = delete;
  ImageDownload& operator=(const ImageDownload&) = delete;

  // Never blocks; call from the game thread each frame.
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Only after Done(): the picture (empty on failure) and, on failure, why.
  const Image& image() const { return image_; }
  Image TakeImage() { return std::move(image_); }
  const std::string& Error() const { return error_; }

 private:
  // Where the transfer ends (its thread on the desktop, between frames in the browser).
  void Finish(HttpResult&& response, int maxDimension);

  Image image_;
  std::string error_;
  std::atomic<bool> done_{false};
  std::unique_ptr<HttpRequest> request_;  // last: ends before what its completion writes
};

// Decodes PNG or JPEG bytes into RGBA; empty (with `error` set) for anything else.
Image DecodeImage(const std::string& bytes, int maxDimension, std::string* error = nullptr);

}  // namespace ps
