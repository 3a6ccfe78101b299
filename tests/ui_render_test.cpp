/*
 * Renders small UI scenes off screen and judges them by their pixels. Draw clears the surface to
 * white and returns the image; DarkPixels and At then read it in screen coordinates, so that a
 * drawing can be compared with the rect the layout reports. Press and Release change the state
 * between two drawings. The immediate-mode test bypasses Draw and hands the renderer to RunGui
 * itself.
 */
#include "platform/render/sdl_renderer.h"
#include "platform/ui/icons.h"
#include "ui_fixture.h"

namespace ps::testing {
namespace {

// Draws the UI with SDL's software rasteriser on a surface of the engine's screen size.
class UiPixels : public UiFixture {
 public:
  void SetUp() override {
    engine.SetScreenSize({270, 480});  // a quarter of the reference: canvas factor 0.25
    UiFixture::SetUp();
    // The surface must be as large as the engine's screen; otherwise pixel positions would not
    // match ScreenRect.
    renderer = CreateSoftwareRenderer(270, 480);
    ASSERT_TRUE(renderer);
  }
  Image Draw() {
    renderer->Clear(kWhite);
    engine.RenderFrame(*renderer);
    return renderer->ReadPixels();
  }
  // Pixels inside / outside `r` (screen px, origin bottom-left) that are much darker than white;
  // `r` grows by the 1-pixel anti-aliasing fringe of the edges.
  static std::pair<int, int> DarkPixels(const Image& img, UiRect r) {
    // Moving the corner by 1.5 and adding 3 to the size widens the rect by 1.5 pixels on all four
    // sides.
    r.min -= Vec2{1.5f, 1.5f};
    r.size += Vec2{3, 3};
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        // Pixels whose channels average above 128 count as light, so faint edge pixels are
        // ignored.
        if (p[0] + p[1] + p[2] > 3 * 128) continue;
        // Image rows run downwards and screen y upwards: in a 480-pixel image, row 0 has its
        // centre at y = 479.5.
        Vec2 screen{x + 0.5f, img.height - y - 0.5f};
        (r.Contains(screen) ? inside : outside) += 1;
      }
    return {inside, outside};
  }
  static Color At(const Image& img, Vec2 screen) {
    int x = static_cast<int>(screen.x), y = img.height - 1 - static_cast<int>(screen.y);
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(UiPixels, ALabelDrawsItsTextInItsRectAndNothingWhenSwitchedOff) {
  ASSERT_TRUE(renderer->HasFont()) << "DejaVu Sans is part of the desktop stack";
  Object* o = Widget("Label", {0, 200}, {800, 240});
  auto* label = o->AddComponent<TextLabel>();
  label->SetText("Level 12");
  label->fontSize = 160;
  label->color = kBlack;
  UiRect rect = *ScreenRect(o);

  auto [inside, outside] = DarkPixels(Draw(), rect);
  EXPECT_GT(inside, 200) << "glyph pixels in the label's rect";
  EXPECT_EQ(outside, 0);

  label->SetText("1");
  auto [one, oneOutside] = DarkPixels(Draw(), rect);
  EXPECT_GT(one, 20);
  EXPECT_LT(one, inside / 2) << "the drawing follows the text";

  label->SetEnabled(false);
  EXPECT_EQ(DarkPixels(Draw(), rect).first, 0);
  EXPECT_EQ(label->Text(), "1") << "hidden, not emptied";
}

TEST_F(UiPixels, AHeldButtonDrawsDarker) {
  Object* o = Widget("Button", {0, 0}, {400, 200});
  o->AddComponent<UiImage>()->color = {240, 200, 40, 255};
  o->AddComponent<Button>();
  Vec2 c = ScreenCentre(o);
  Color idle = At(Draw(), c);
  EXPECT_EQ(idle, (Color{240, 200, 40, 255}));
  // No frame follows until the release, so the button is still held when the next drawing is made.
  Press(c);
  Color held = At(Draw(), c);
  EXPECT_LT(held.r + held.g + held.b, idle.r + idle.g + idle.b - 60);
  Release(c);
  EXPECT_EQ(At(Draw(), c), idle);
}

TEST_F(UiPixels, AnAnimatorEffectChangesTheDrawingNotTheLayout) {
  Object* o = Widget("Lock", {0, 0}, {400, 400});
  o->AddComponent<UiImage>()->color = kBlack;
  auto* anim = o->AddComponent<Animator>();
  // The function ignores the time, so the full scale applies as soon as the state plays and no
  // frame has to pass.
  anim->AddState("grow", [](float) {
    UiEffect e;
    e.scale = {1.5f, 1.5f};
    return e;
  });
  UiRect rect = *ScreenRect(o);
  auto [before, beforeOutside] = DarkPixels(Draw(), rect);
  EXPECT_EQ(beforeOutside, 0);
  anim->Play("grow");
  auto [after, afterOutside] = DarkPixels(Draw(), rect);
  // A scale of 1.5 covers 2.25 times the area, so the part outside the old rect is larger than the
  // old drawing; half of it is a generous lower bound.
  EXPECT_GT(afterOutside, before / 2);
  EXPECT_EQ(ScreenRect(o)->size.x, rect.size.x);
}

TEST_F(UiPixels, EveryIconDrawsInsideItsSquareOnly) {
  const Icon icons[] = {Icon::kCoin,  Icon::kLock,  Icon::kArrowLeft, Icon::kArrowRight, Icon::kHome,
                        Icon::kRetry, Icon::kPause, Icon::kSoundOn,   Icon::kSoundOff,   Icon::kStar};
  Object* o = Widget("Icon", {0, 0}, {600, 400});  // not square: the icon keeps to the centred square
  auto* image = o->AddComponent<UiImage>();
  image->shape = UiImage::Shape::kCustom;
  image->color = kBlack;
  UiRect wide = *ScreenRect(o);
  // The square's side is the height of the rect: 600 by 400 units are 150 by 100 pixels, leaving
  // 25 pixels free on either side.
  UiRect square{{wide.Centre().x - wide.size.y * 0.5f, wide.min.y}, {wide.size.y, wide.size.y}};
  for (Icon icon : icons) {
    SCOPED_TRACE(static_cast<int>(icon));
    image->painter = IconPainter(icon);
    auto [inside, outside] = DarkPixels(Draw(), square);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
  }
}

// Draws a solid red image as an immediate-mode button near the top-left corner.
class PromoButton : public Component {
  PS_COMPONENT(PromoButton)
 public:
  Image image{2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}};
  void OnGui(Gui& gui) override { gui.Button({10, 20, 60, 40}, image); }
};

TEST_F(UiPixels, GuiButtonDrawsItsImageInTopLeftOriginPixels) {
  canvas->AddComponent<PromoButton>();
  Idle();
  renderer->Clear(kWhite);
  ui->RunGui(renderer.get());
  Image img = renderer->ReadPixels();
  // GUI (x 10..70, y 20..60 from the top) is screen y 420..460 from the bottom of 480.
  EXPECT_EQ(At(img, {40, 440}), (Color{255, 0, 0, 255}));
  // An unflipped y would put the button here, and the next point lies 10 pixels beyond its right
  // edge.
  EXPECT_EQ(At(img, {40, 40}), kWhite);
  EXPECT_EQ(At(img, {80, 440}), kWhite);
}

}  // namespace
}  // namespace ps::testing
