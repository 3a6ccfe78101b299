/*
 * Checks where UI rects land on the screen and whether pointer input finds them there. Widgets are
 * placed in canvas units from the canvas centre, while ScreenRect and ScreenCentre answer in
 * screen pixels from the bottom left, so the expected numbers carry the canvas factor and margins.
 * GuiUser works in pixels from the top left instead, and its test calls RunGui after each input
 * frame so that the button sees press and release in turn.
 */
#include "platform/camera.h"
#include "platform/render/image.h"
#include "ui_fixture.h"

namespace ps::testing {
namespace {

TEST_F(UiFixture, CanvasFitsTheReferenceIntoAnyWindowCentred) {
  Object* corner = Widget("TopRight", {-20, -20}, {200, 100});
  auto* rt = corner->GetComponent<RectTransform>();
  rt->anchor = {1, 1};
  rt->pivot = {1, 1};
  struct Case {
    Vec2 screen;
    UiRect expected;  // of the top-right widget
  };
  // The factor is the smaller of width / 1080 and height / 1920. In the narrow window the canvas
  // is 960 high, which leaves (1920 - 960) / 2 = 480 below it, and 1800 * 0.5 = 900 is added to
  // that.
  const Case cases[] = {
      {{1080, 1920}, {{860, 1800}, {200, 100}}},
      {{540, 1920}, {{430, 480 + 900}, {100, 50}}},     // narrow: factor 0.5, centred vertically
      {{2160, 1920}, {{540 + 860, 1800}, {200, 100}}},  // wide: factor 1, centred horizontally
  };
  for (const Case& c : cases) {
    engine.SetScreenSize(c.screen);
    std::optional<UiRect> r = ScreenRect(corner);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->min.x, c.expected.min.x, 1e-3f) << c.screen.x;
    EXPECT_NEAR(r->min.y, c.expected.min.y, 1e-3f) << c.screen.x;
    EXPECT_NEAR(r->size.x, c.expected.size.x, 1e-3f) << c.screen.x;
    EXPECT_NEAR(r->size.y, c.expected.size.y, 1e-3f) << c.screen.x;
  }
}

TEST_F(UiFixture, LocalScaleShrinksARectAboutItsPivotWithItsChildren) {
  Object* panel = Widget("Panel", {0, 0}, {400, 400});
  Object* child = Widget("Child", {100, 0}, {100, 100}, panel);
  panel->SetLocalScale({0.8f, 0.8f, 1});
  std::optional<UiRect> p = ScreenRect(panel), c = ScreenRect(child);
  ASSERT_TRUE(p && c);
  EXPECT_NEAR(p->size.x, 320.0f, 1e-3f);
  EXPECT_NEAR(p->Centre().x, 540.0f, 1e-3f);
  EXPECT_NEAR(c->size.x, 80.0f, 1e-3f);
  EXPECT_NEAR(c->Centre().x, 540.0f + 80.0f, 1e-3f);
  Object* fill = engine.CreateObject("Fill", panel);
  auto* rt = fill->AddComponent<RectTransform>();
  // With stretch on, size is added to the parent's size: 400 - 40 = 360, times the panel's scale
  // 0.8 gives 288.
  rt->stretch = true;
  rt->size = {-40, -40};
  std::optional<UiRect> f = ScreenRect(fill);
  ASSERT_TRUE(f);
  EXPECT_NEAR(f->size.x, 320.0f - 32.0f, 1e-3f);
}

TEST_F(UiFixture, ClicksLandOnButtonsAtTheirScreenCentreInAScaledWindow) {
  engine.SetScreenSize({720, 1280});
  Object* o = Widget("ButtonNext", {300, -700}, {240, 140});
  o->AddComponent<UiImage>();
  int clicks = 0;
  o->AddComponent<Button>()->onClick.push_back([&] { ++clicks; });
  Vec2 c = ScreenCentre(o);
  // The factor is 720 / 1080 = 2/3, so the centre is at x = 360 + 200 = 560.
  EXPECT_NEAR(c.x, 360.0f + 300.0f * (720.0f / 1080.0f), 1e-3f);
  Press(c);
  Release(c);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui->HitTest({5, 5}), nullptr);
}

TEST(UiLayout, WorldObjectsCentreThroughTheCamera) {
  Engine engine;
  engine.CreateObject("Camera")->AddComponent<Camera>();
  Object* thing = engine.CreateObject("Thing");
  thing->SetPosition({0, 0, 0});
  EXPECT_EQ(ScreenCentre(thing), (Vec2{540, 960}));
  EXPECT_FALSE(ScreenRect(thing));
}

// Draws a promotion-style button and reports clicks.
class GuiUser : public Component {
  PS_COMPONENT(GuiUser)
 public:
  Image image{2, 2, std::vector<uint8_t>(16, 255)};
  int clicks = 0;
  void OnGui(Gui& gui) override {
    Vec2 s = gui.ScreenSize();
    if (gui.Button({10, s.y - 110, 100, 100}, image)) ++clicks;  // bottom-left corner
  }
};

TEST_F(UiFixture, GuiButtonReportsAClickInsideItsTopLeftOriginRect) {
  auto* user = canvas->AddComponent<GuiUser>();
  Idle();
  // The last case presses where the button would be if y were not flipped: 1810..1910 from the
  // bottom.
  struct Case {
    Vec2 press, release;
    int clicks;
  };
  // Screen px with the origin bottom-left: the button covers x 10..110, y 10..110.
  for (Case c : {Case{{50, 50}, {60, 60}, 1}, Case{{50, 50}, {300, 300}, 0}, Case{{300, 300}, {50, 50}, 0},
                 Case{{50, 1850}, {50, 1850}, 0}}) {
    user->clicks = 0;
    Press(c.press);
    ui->RunGui(nullptr);
    Release(c.release);
    ui->RunGui(nullptr);
    // A further frame without input must not count the same click twice.
    Idle();
    ui->RunGui(nullptr);
    EXPECT_EQ(user->clicks, c.clicks) << c.press.x << "," << c.press.y << " -> " << c.release.x;
  }
}

}  // namespace
}  // namespace ps::testing
