/*
 * Checks that a picture is downloaded in the background and decoded to RGBA bytes, and that every
 * failure tried here ends in an empty image. A test HTTP server supplies good, oversized, broken,
 * redirected and stalled replies, and most tests poll until the download is done before they look
 * at the result. Links that are not HTTP are refused at once, without a request.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/services/image_download.h"
#include "services_test_server.h"

namespace ps {
namespace {

using namespace std::chrono_literals;

// A 3x2 PNG whose pixels are all different, made with SDL_image.
std::string MakePng(const test::TempDir& dir) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // Rows are pitch bytes apart, which may be more than 3 * 4, so the row offset cannot be
      // worked out from the width.
      uint8_t* p = px + y * s->pitch + x * 4;
      // Red tells the columns apart and green the rows, so a flipped or transposed picture, or
      // swapped channels, would show.
      p[0] = static_cast<uint8_t>(40 * x), p[1] = static_cast<uint8_t>(100 * y), p[2] = 7, p[3] = 255;
    }
  std::string path = dir.File("pic.png");
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Image Wait(ImageDownload& d) {
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!d.Done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
  EXPECT_TRUE(d.Done());
  return d.TakeImage();
}

TEST(ImageDownload, DecodesAGoodPicture) {
  test::TempDir dir;
  test::TestHttpServer server;
  server.Route("/pic.png", {.body = MakePng(dir)});
  server.Route("/moved", {.status = 302, .location = server.Url("/pic.png")});
  for (const char* path : {"/pic.png", "/moved"}) {
    ImageDownload download(server.Url(path));
    Image image = Wait(download);
    ASSERT_EQ(image.width, 3) << path << ": " << download.Error();
    ASSERT_EQ(image.height, 2);
    // Top row first: pixel (2, 1) is the last one.
    const uint8_t* last = &image.rgba[(1 * 3 + 2) * 4];
    // The offset is (1 * 3 + 2) * 4 = 20, the last 4 of 24 bytes. MakePng gave this pixel 40 * 2 =
    // 80 red and 100 * 1 = 100 green.
    EXPECT_EQ(last[0], 80);
    EXPECT_EQ(last[1], 100);
    EXPECT_EQ(last[2], 7);
    EXPECT_EQ(last[3], 255);
  }
}

TEST(ImageDownload, AnythingWrongLeavesAnEmptyImage) {
  test::TempDir dir;
  test::TestHttpServer server;
  const std::string png = MakePng(dir);
  std::string big = png + std::string(4096, '\0');  // a picture padded past the cap
  server.Route("/text", {.body = "<html>not a picture</html>"});
  server.Route("/big", {.body = big});
  // Without an announced length the cap has to be applied to the bytes as they arrive; /big can
  // already be refused by its header.
  server.Route("/big-unsized", {.body = big, .sendLength = false});
  server.Route("/to-file", {.status = 302, .location = "file:///etc/hostname"});
  server.Route("/truncated", {.body = png.substr(0, png.size() / 2)});
  ImageDownload::Options options;
  options.limits.maxBytes = 2048;
  for (const char* path : {"/text", "/big", "/big-unsized", "/to-file", "/truncated", "/missing"}) {
    ImageDownload download(server.Url(path), options);
    EXPECT_TRUE(Wait(download).Empty()) << path;
    EXPECT_FALSE(download.Error().empty()) << path;
  }
}

TEST(ImageDownload, RefusesLinksThatAreNotHttp) {
  test::TestHttpServer server;
  // Cutting the scheme and host off the server's address leaves its port, so two of the links
  // below point at a live server that would count any request.
  const std::string port = server.Url("").substr(std::string("http://127.0.0.1:").size());
  const std::string urls[] = {"file:///etc/hostname", "ftp://127.0.0.1:" + port + "/pic.png",
                              "127.0.0.1:" + port, ""};
  for (const std::string& url : urls) {
    ImageDownload download(url);
    EXPECT_TRUE(download.Done()) << "refused at once: " << url;
    EXPECT_TRUE(download.image().Empty());
  }
  EXPECT_EQ(server.Requests(), 0);
}

TEST(ImageDownload, ABigPictureIsDropped) {
  test::TempDir dir;
  test::TestHttpServer server;
  server.Route("/pic.png", {.body = MakePng(dir)});
  ImageDownload::Options options;
  // The picture is 3 wide and 2 high, so one side over the limit is enough to drop it.
  options.maxDimension = 2;
  ImageDownload download(server.Url("/pic.png"), options);
  EXPECT_TRUE(Wait(download).Empty());
}

TEST(ImageDownload, GivesUpAtItsTimeLimitOrWhenDropped) {
  test::TestHttpServer server;
  server.Route("/stall", {.stall = true});
  ImageDownload::Options options;
  options.limits.timeout = 200ms;
  ImageDownload timed(server.Url("/stall"), options);
  EXPECT_TRUE(Wait(timed).Empty());
  EXPECT_NE(timed.Error().find("Timeout"), std::string::npos) << timed.Error();

  // Dropping a download abandons it: its owner does not wait out a long time limit.
  options.limits.timeout = 120s;
  auto start = std::chrono::steady_clock::now();
  auto dropped = std::make_unique<ImageDownload>(server.Url("/stall"), options);
  std::this_thread::sleep_for(20ms);
  dropped.reset();
  // Half of the 120 s limit: a destructor that waited for the transfer would overrun it, while a
  // slow machine still has plenty of room.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
}

}  // namespace
}  // namespace ps
