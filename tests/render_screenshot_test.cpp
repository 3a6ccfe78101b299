// Pixel tests on SDL's software rasteriser (pinned: it needs no video driver and rasterises the
// same everywhere), through the engine's render system and the screenshot path.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render/draw.h"
#include "platform/render/painter.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/tessellate.h"

namespace ps {
namespace {

// Draws small scenes and strokes, reads the pixels back and compares them with the colours
// expected at known world points. A frame goes from RenderFrame through Present to ReadPixels, in
// that order, and ends up as an Image that PixelAt samples. Probe points pass through
// WorldToOutput with the scene's own camera, so they land where the drawing does. KnownScene
// supplies content shared by several tests; the others build their own to check draw order,
// backdrops, stroke coverage and texture lifetime.
constexpr Color kPaper{245, 242, 232, 255};
constexpr Vec2 kScreen{540, 960};  // 48 pixels per world unit

// Fractions are cut off, so a position names the pixel it falls in.
Color PixelAt(const Image& img, Vec2 outputPx) {
  int x = static_cast<int>(outputPx.x), y = static_cast<int>(outputPx.y);
  EXPECT_TRUE(x >= 0 && y >= 0 && x < img.width && y < img.height) << x << "," << y;
  // EXPECT_TRUE records a failure but carries on, so this return is what keeps the read below
  // inside the buffer.
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return {};
  // Rows run from the top with four bytes per pixel. The cast makes the multiplication happen in
  // size_t.
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Adds up the differences of red, green and blue and ignores alpha. Black and white are 765 apart,
// which gives a scale for the tolerances below.
int ColorDistance(Color a, Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

std::string Show(Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A camera, a red-to-blue strip, a green box with a dark outline, and a word of text.
struct KnownScene {
  Engine engine;
  Camera* camera = nullptr;

  KnownScene() {
    engine.SetScreenSize(kScreen);
    engine.AddSystem<RenderSystem>(engine);
    Object* cam = engine.CreateObject("Main Camera");
    camera = cam->AddComponent<Camera>();
    // The plain backdrop has no grid lines, which would upset the probes that expect bare paper.
    camera->backdrop = "plain";

    auto* line = engine.CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-4, 5, 0});
    line->SetPosition(1, {4, 5, 0});
    // The strip covers y 4.75 to 5.25, and its round caps reach a quarter unit past each end, to x
    // 4.25.
    line->startWidth = line->endWidth = 0.5f;
    line->colorGradient = {{220, 20, 20, 255}, {20, 20, 220, 255}};

    Object* boxObj = engine.CreateObject("Box");
    // With a size of 3 by 2, the box runs from x -1.5 to 1.5 and from y -4 to -2. The outline lies
    // along those edges.
    boxObj->SetPosition({0, -3, 0});
    auto* box = boxObj->AddComponent<ShapeRenderer>();
    box->kind = ShapeRenderer::Kind::kBox;
    box->size = {3, 2};
    box->fillColor = {30, 170, 60, 255};
    box->outlineColor = {20, 20, 20, 255};
    box->outlineWidth = 0.1f;

    auto* label = engine.CreateObject("Label")->AddComponent<SpriteRenderer>();
    label->paint = [](const Painter& p) { p.DrawText("Penstroke", {0, 0}, 1.0f, {0, 0, 0, 255}, true); };
  }

  // Goes through the live camera, so probes keep matching if the view changes.
  Vec2 Px(Vec2 world) const { return WorldToOutput(*camera, kScreen).Apply(world); }
};

TEST(RenderScreenshot, KnownSceneLandsWhereTheWorldSaysAndNowhereElse) {
  KnownScene scene;
  auto renderer = CreateSoftwareRenderer(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->HasFont()) << "DejaVu Sans is part of the build's packages";
  scene.engine.RenderFrame(*renderer);
  renderer->Present();
  Image img = renderer->ReadPixels();
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);

  struct Probe {
    const char* what;
    Vec2 world;
    Color expected;
    int tolerance;
  };
  // The strip probes allow more because its colour changes along its length; the middle is the
  // mean, (220 + 20) / 2 = 120 for red and blue. Flat fills and paper allow only 6. The two cap
  // probes at x 4.15 and 4.4 lie on either side of the cap's end at 4.25.
  const Probe probes[] = {
      {"strip start is red", {-3.5f, 5}, {214, 20, 26, 255}, 30},
      {"strip end is blue", {3.5f, 5}, {26, 20, 214, 255}, 30},
      {"strip middle is the blend", {0, 5}, {120, 20, 120, 255}, 30},
      {"round cap covers past the end", {4.15f, 5}, {20, 20, 220, 255}, 40},
      {"beyond the cap is paper", {4.4f, 5}, kPaper, 6},
      {"above the strip is paper", {0.1f, 5.4f}, kPaper, 6},
      {"below the strip is paper", {0.1f, 4.6f}, kPaper, 6},
      {"box fill", {0.3f, -3.2f}, {30, 170, 60, 255}, 6},
      {"box outline on its edge", {1.5f, -3.3f}, {20, 20, 20, 255}, 40},
      {"right of the box is paper", {1.8f, -3.3f}, kPaper, 6},
      {"under the box is paper", {0.3f, -4.3f}, kPaper, 6},
      {"far corner is paper", {-5, -9}, kPaper, 6},
  };
  for (const Probe& p : probes) {
    Color got = PixelAt(img, scene.Px(p.world));
    EXPECT_LE(ColorDistance(got, p.expected), p.tolerance) << p.what << ": got " << Show(got);
  }

  // The text: plenty of ink inside its line box, none in a band just above or below it.
  auto darkIn = [&](Vec2 worldMin, Vec2 worldMax) {
    // World y points up and pixel y points down, so the lower world corner has the larger pixel y.
    // The loops below therefore sort the bounds themselves.
    Vec2 a = scene.Px(worldMin), b = scene.Px(worldMax);
    int count = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
      for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x)); ++x)
        if (ColorDistance(PixelAt(img, {static_cast<float>(x), static_cast<float>(y)}), {0, 0, 0, 255}) < 150)
          ++count;
    return count;
  };
  EXPECT_GT(darkIn({-3.5f, -0.6f}, {3.5f, 0.6f}), 400);
  // These two bands stay clear of the other dark shapes: the strip starts at 4.75, and the box's
  // outline ends just above -2.
  EXPECT_EQ(darkIn({-5, 0.9f}, {5, 3.5f}), 0);
  EXPECT_EQ(darkIn({-5, -1.8f}, {5, -0.9f}), 0);
  // Bold text wider than 2 units but within the 7 unit band.
  EXPECT_EQ(darkIn({-5.6f, -0.6f}, {-3.6f, 0.6f}), 0);
  // Ink this far left shows that the word spreads out around the centre instead of starting there.
  EXPECT_GT(darkIn({-2.5f, -0.6f}, {-1.0f, 0.6f}), 20);
}

TEST(RenderScreenshot, SortingOrderThenDepthThenCreationDecidesWhatIsOnTop) {
  Engine engine;
  engine.SetScreenSize(kScreen);
  auto* system = engine.AddSystem<RenderSystem>(engine);
  engine.CreateObject("Cam")->AddComponent<Camera>()->backdrop = "plain";
  struct Disc {
    const char* name;
    int order;
    float z;
    Color color;
  };
  // All four discs share one centre, so a pixel there shows only the one drawn last.
  const Disc discs[] = {
      {"top by order", 2, 5, {200, 0, 0, 255}},  // farthest, but the highest order
      {"near", 0, -10, {0, 200, 0, 255}},        // the pen cursor's depth
      {"far", 0, 3, {0, 0, 200, 255}},
      {"later same depth", 0, -10, {200, 200, 0, 255}},
  };
  for (const Disc& d : discs) {
    Object* o = engine.CreateObject(d.name);
    o->SetPosition({0, 0, d.z});
    auto* s = o->AddComponent<ShapeRenderer>();
    s->kind = ShapeRenderer::Kind::kCircle;
    s->radius = 1;
    s->fillColor = d.color;
    s->outlineWidth = 0;
    s->sortingOrder = d.order;
  }
  std::vector<std::string> names;
  // DrawOrder lists from back to front. A lower sortingOrder comes first, then a larger z, then
  // earlier creation. So z 3 precedes the two at -10, those two keep their creation order, and
  // order 2 comes last although its z of 5 is the farthest.
  for (WorldRenderer* r : system->DrawOrder()) names.push_back(r->object().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"far", "near", "later same depth", "top by order"}));

  auto renderer = CreateSoftwareRenderer(540, 960);
  ASSERT_NE(renderer, nullptr);
  engine.RenderFrame(*renderer);
  renderer->Present();
  // The middle of a 540 by 960 output is the world's origin, where the discs lie.
  EXPECT_EQ(PixelAt(renderer->ReadPixels(), {270, 480}), (Color{200, 0, 0, 255}));

  // An inactive object or a disabled renderer draws nothing.
  engine.Find("top by order")->SetActive(false);
  engine.Find("later same depth")->GetComponent<ShapeRenderer>()->SetEnabled(false);
  engine.RenderFrame(*renderer);
  renderer->Present();
  EXPECT_EQ(PixelAt(renderer->ReadPixels(), {270, 480}), (Color{0, 200, 0, 255}));
}

TEST(RenderScreenshot, BackdropsPaintPaperWithGridOrSpace) {
  Engine engine;
  engine.SetScreenSize(kScreen);
  engine.AddSystem<RenderSystem>(engine);
  // The backdrop is left at its default here, and the first render relies on that being the paper
  // with a grid.
  Camera* cam = engine.CreateObject("Cam")->AddComponent<Camera>();
  auto renderer = CreateSoftwareRenderer(540, 960);
  ASSERT_NE(renderer, nullptr);
  auto render = [&] {
    engine.RenderFrame(*renderer);
    renderer->Present();
    return renderer->ReadPixels();
  };
  // Only x is on a line. At y 1.25 the point avoids the horizontal lines, as the second probe
  // confirms.
  Vec2 onLine = WorldToOutput(*cam, kScreen).Apply({1.0f, 1.25f});  // x on a grid line
  Vec2 between = WorldToOutput(*cam, kScreen).Apply({1.25f, 1.25f});
  Image paper = render();
  Color lineColor = PixelAt(paper, onLine), gap = PixelAt(paper, between);
  EXPECT_LE(ColorDistance(gap, kPaper), 3) << Show(gap);
  EXPECT_GT(ColorDistance(lineColor, kPaper), 20) << "a grid line shows: " << Show(lineColor);
  EXPECT_LT(ColorDistance(lineColor, kPaper), 150) << "but faintly: " << Show(lineColor);

  cam->backdrop = "space";
  Image space = render();
  // The pixel that was bare paper now has to be dark and more blue than red.
  Color sky = PixelAt(space, between);
  EXPECT_LT(sky.r + sky.g + sky.b, 3 * 90) << Show(sky);
  EXPECT_GT(sky.b, sky.r);
  int bright = 0;
  // Steps pixel by pixel and adds 1 where red and blue are both above 180, which the dark blue sky
  // is not.
  for (size_t i = 0; i < space.rgba.size(); i += 4) bright += space.rgba[i] > 180 && space.rgba[i + 2] > 180;
  EXPECT_GT(bright, 50) << "stars";
}

TEST(RenderScreenshot, SaveScreenshotWritesThePngOfTheCurrentFrame) {
  KnownScene scene;
  std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "penstroke_shot";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "frame.png").string();
  // A picture left by an earlier run must not pass for this one.
  std::filesystem::remove(path);
  bool overlayRan = false;
  ASSERT_TRUE(SaveScreenshot(scene.engine, path, [&](Renderer& r) {
    overlayRan = true;
    // Covers the top left 20 by 20 pixels, where the probe at (5, 5) looks for it after loading.
    FillRect(r, {0, 0, 20, 20}, {255, 0, 255, 255});  // the GUI pass draws on top
  }));
  EXPECT_TRUE(overlayRan);
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, as PixelAt
  // expects, whatever format the PNG loader chose.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Released before the check below, since a failed ASSERT leaves the test at once.
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  Image img;
  img.width = rgba->w;
  img.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad its rows, so the step between them is pitch rather than width * 4. Image has no
    // padding, so each row is copied on its own.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    img.rgba.insert(img.rgba.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  EXPECT_EQ(img.width, 540);
  EXPECT_EQ(img.height, 960);
  EXPECT_EQ(PixelAt(img, {5, 5}), (Color{255, 0, 255, 255}));
  EXPECT_LE(ColorDistance(PixelAt(img, scene.Px({0.3f, -3.2f})), {30, 170, 60, 255}), 6);
  EXPECT_LE(ColorDistance(PixelAt(img, scene.Px({-3.5f, 5})), {214, 20, 26, 255}), 30);

  // A screen size the rasteriser cannot make fails cleanly.
  scene.engine.SetScreenSize({0, 0});
  EXPECT_FALSE(SaveScreenshot(scene.engine, (dir / "empty.png").string()));
}

TEST(RenderScreenshot, WavyStrokeHasNoHolesOnTheSoftwareRasteriser) {
  // The software rasteriser snaps vertices to whole pixels: a stroke whose triangles meet at a
  // vertex in the middle of another's edge shows pinholes. Every pixel well inside the stroke
  // must be ink, and nothing may be drawn well outside it.
  std::vector<Vec2> pts;
  for (int i = 0; i < 60; ++i) {
    float t = i / 59.0f;
    pts.push_back({78 + 384 * t, 192 - 72 * std::sin(t * 12)});
  }
  // The stroke tapers, so the expected half width below differs from pixel to pixel.
  const float startWidth = 19.2f, endWidth = 4.8f;
  auto renderer = CreateSoftwareRenderer(540, 300);
  ASSERT_NE(renderer, nullptr);
  renderer->Clear({255, 255, 255, 255});
  StrokePolyline(*renderer, pts, startWidth, endWidth, {{0, 0, 0, 255}, {0, 0, 0, 255}});
  renderer->Present();
  Image img = renderer->ReadPixels();
  // The full length lets the width be worked out by distance along the stroke, not by point index.
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += Distance(pts[i], pts[i - 1]);
  int holes = 0, strays = 0, inked = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Distances are measured from the middle of the pixel.
      Vec2 p{x + 0.5f, y + 0.5f};
      float best = 1e9f, along = 0, bestAlong = 0;
      for (size_t i = 1; i < pts.size(); ++i) {
        Vec2 a = pts[i - 1], b = pts[i];
        float len = Distance(a, b);
        // Projects the pixel onto the segment and clamps the result to its ends. The division is
        // sound because neighbouring points are about 6.5 pixels apart in x, so len is never 0.
        float u = Clamp01(Dot(p - a, b - a) / (len * len));
        float d = Distance(p, a + (b - a) * u);
        // Uses the length of the segments already passed, so along must grow only after this
        // comparison.
        if (d < best) best = d, bestAlong = along + u * len;
        along += len;
      }
      float half = LerpF(startWidth, endWidth, bestAlong / total) * 0.5f;
      Color c = PixelAt(img, {static_cast<float>(x), static_cast<float>(y)});
      // Pixels within 1.5 of the border may go either way, because vertices snap to whole pixels.
      // At the thin end the half width is 2.4, so a core of 0.9 is still checked.
      if (best < half - 1.5f) {
        ++inked;
        holes += c.r > 60;
      } else if (best > half + 1.5f) {
        strays += c.r < 250;
      }
    }
  // Makes sure the core wasn't empty, since zero holes would then prove nothing.
  EXPECT_GT(inked, 3000);
  EXPECT_EQ(holes, 0);
  EXPECT_EQ(strays, 0);

  // Upright strokes of one colour: every column and row of their core is ink.
  renderer->Clear({255, 255, 255, 255});
  // Six wide around 100.3 covers x 97.3 to 103.3, so columns 98 to 102 lie fully inside. The other
  // line covers y 147.6 to 153.6, around rows 149 to 152. The loops also stay 10 pixels away from
  // the butt ends.
  DrawLine(*renderer, {100.3f, 40}, {100.3f, 260}, 6, {0, 0, 0, 255}, LineCap::kButt);
  DrawLine(*renderer, {200, 150.6f}, {480, 150.6f}, 6, {0, 0, 0, 255}, LineCap::kButt);
  renderer->Present();
  img = renderer->ReadPixels();
  int seams = 0;
  for (int y = 50; y < 250; ++y)
    for (int x = 98; x <= 102; ++x)
      seams += PixelAt(img, {static_cast<float>(x), static_cast<float>(y)}).r > 60;
  for (int x = 210; x < 470; ++x)
    for (int y = 149; y <= 152; ++y)
      seams += PixelAt(img, {static_cast<float>(x), static_cast<float>(y)}).r > 60;
  EXPECT_EQ(seams, 0);
}

TEST(RenderScreenshot, SpritesDrawUprightAndOutliveTheirRenderer) {
  Engine engine;
  engine.SetScreenSize(kScreen);
  engine.AddSystem<RenderSystem>(engine);
  Camera* cam = engine.CreateObject("Cam")->AddComponent<Camera>();
  cam->backdrop = "plain";
  Object* o = engine.CreateObject("Picture");
  o->SetPosition({-2, 3, 0});
  auto* sprite = o->AddComponent<SpriteRenderer>();
  sprite->size = {2, 2};
  // 2 x 2 pixels: the top row red, the bottom row blue.
  sprite->image = {2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255}};
  bool painted = false;
  sprite->paint = [&](const Painter& local) {
    painted = true;
    // The object is at x -2, so local x 3 becomes world x 1, where the side probe looks.
    local.FillCircle({3, 0}, 0.4f, {0, 160, 0, 255});  // local units: 3 to the right of the object
  };
  // The picture is 2 units high around y 3, so 3.6 falls in the red row and 2.4 in the blue one.
  // Both keep away from the border at 3, where the colours meet.
  Vec2 top = WorldToOutput(*cam, kScreen).Apply({-2, 3.6f});
  Vec2 bottom = WorldToOutput(*cam, kScreen).Apply({-2, 2.4f});
  Vec2 side = WorldToOutput(*cam, kScreen).Apply({1, 3});
  {
    // Lives only inside this block, so it is destroyed while the sprite still exists.
    auto renderer = CreateSoftwareRenderer(540, 960);
    ASSERT_NE(renderer, nullptr);
    engine.RenderFrame(*renderer);
    renderer->Present();
    Image img = renderer->ReadPixels();
    EXPECT_EQ(PixelAt(img, top), (Color{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(img, bottom), (Color{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(img, side), (Color{0, 160, 0, 255}));
    EXPECT_TRUE(painted);
  }
  // The renderer is gone; a new one gets its own texture, and the sprite's end is harmless.
  auto second = CreateSoftwareRenderer(540, 960);
  ASSERT_NE(second, nullptr);
  engine.RenderFrame(*second);
  second->Present();
  EXPECT_EQ(PixelAt(second->ReadPixels(), top), (Color{255, 0, 0, 255}));
  // Again the renderer goes first. The sprite is then destroyed and a frame runs with no renderer
  // left, which must not crash.
  second.reset();
  engine.Destroy(o);
  engine.Frame(1.0f / 60);
}

TEST(RenderScreenshot, NullRendererDrawsNothingButKeepsItsSize) {
  KnownScene scene;
  // Its size differs from the scene's 540 by 960 on purpose: rendering the scene must not change
  // it.
  auto null = CreateNullRenderer({300, 400});
  scene.engine.RenderFrame(*null);
  EXPECT_EQ(null->OutputSize(), (Vec2{300, 400}));
  // With no pixels there is nothing to save, so this reports failure and the name is never used
  // for a file.
  EXPECT_FALSE(null->SavePng("unused.png"));
  EXPECT_EQ(MeasureText(*null, "abc", 20), (Vec2{0, 0}));
}

}  // namespace
}  // namespace ps
