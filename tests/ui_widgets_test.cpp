/*
 * Drives the widgets with pointer frames and checks the events, values and positions that result.
 * The fixtures override Build, which runs inside the scene load, so Rebuild replaces the widgets
 * and the pointers to them, while lists such as the recorded events live in the fixture and must
 * be cleared by the test. A call to Press, Move, Release or Idle is one engine frame, so what a
 * test reads afterwards is the state at the end of that frame. Sliders and fields need no canvas
 * and are tested on a bare engine.
 */
#include <map>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/ui/ui_fields.h"
#include "ui_fixture.h"

namespace ps::testing {
namespace {

// Records whether the button's press binding had already run when its frame update ran.
class PressWatcher : public Component {
  PS_COMPONENT(PressWatcher)
 public:
  const bool* pressed = nullptr;
  std::vector<bool> seenInUpdate;
  // Reads through the pointer without a check, so it must be set before the first frame runs.
  void Update() override { seenInUpdate.push_back(*pressed); }
};

class ButtonTest : public UiFixture {
 public:
  void Build() override {
    Object* o = Widget("Button", {0, 0}, {300, 150});
    o->AddComponent<UiImage>();
    button = o->AddComponent<Button>();
    button->onPress.push_back([this] { events.push_back("press"); });
    button->onRelease.push_back([this] { events.push_back("release"); });
    button->onClick.push_back([this] { events.push_back("click"); });
    // Cached for the current screen size; a test that resized the window would have to ask again.
    centre = ScreenCentre(o);
  }
  Button* button = nullptr;
  Vec2 centre;
  std::vector<std::string> events;
};

TEST_F(ButtonTest, PressBindingRunsBeforeComponentsUpdateInThePressFrame) {
  bool pressed = false;
  button->onPress.push_back([&] { pressed = true; });
  auto* watcher = canvas->AddComponent<PressWatcher>();
  watcher->pressed = &pressed;
  Idle();
  Press(centre);
  // One entry from the idle frame and one from the press frame. The second must be true already,
  // so the binding ran earlier in that same frame.
  ASSERT_EQ(watcher->seenInUpdate.size(), 2u);
  EXPECT_FALSE(watcher->seenInUpdate[0]);
  EXPECT_TRUE(watcher->seenInUpdate[1]);
  EXPECT_TRUE(button->Pressed());
  EXPECT_EQ(events, std::vector<std::string>{"press"});
}

TEST_F(ButtonTest, ReleaseFiresReleaseThenClickOnlyOverTheButton) {
  struct Case {
    const char* name;
    Vec2 releaseOffset;
    std::vector<std::string> expected;
  };
  // The button reaches 150 pixels sideways and 75 up and down from its centre, so (40, 10) is
  // still over it and (0, 600) is far off. Releasing elsewhere still reports the release, but no
  // click.
  const Case cases[] = {
      {"over", {40, 10}, {"press", "release", "click"}},
      {"elsewhere", {0, 600}, {"press", "release"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    Press(centre);
    Release(centre + c.releaseOffset);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(button->Pressed());
  }
}

TEST_F(ButtonTest, PressAndReleaseInOneFrameClicks) {
  InputFrame f;
  // A quick tap can start and end between two frames, and the held flag then stays false. The full
  // sequence must come out all the same.
  f.pointerPressed = f.pointerReleased = true;
  f.pointerPosition = centre;
  Step(f);
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(ButtonTest, DisabledHiddenOrCoveredButtonsIgnoreThePointer) {
  struct Case {
    const char* name;
    std::function<void(ButtonTest&)> arrange;
  };
  // The backdrop covers the button because it is created later on the same canvas, and the panel
  // because its canvas has the higher sort order. Neither has a button of its own; an image is
  // enough to stop the pointer.
  const Case cases[] = {
      {"disabled", [](ButtonTest& t) { t.button->SetEnabled(false); }},
      {"inactive", [](ButtonTest& t) { t.button->object().SetActive(false); }},
      {"covered by a backdrop",
       [](ButtonTest& t) {
         t.Widget("Backdrop", {0, 0}, {1080, 1920})->AddComponent<UiImage>();
       }},
      {"under another canvas on top",
       [](ButtonTest& t) {
         Object* top = t.engine.CreateObject("Top");
         top->AddComponent<Canvas>()->sortOrder = 1;
         t.Widget("Panel", {0, 0}, {600, 600}, top)->AddComponent<UiImage>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case disables, hides or covers the button, so the next one needs a new scene.
    Rebuild();
    events.clear();
    c.arrange(*this);
    Press(centre);
    Release(centre);
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(ButtonTest, ABindingThatOpensASceneAtOnceEndsTheEventsSafely) {
  struct Case {
    const char* name;
    bool onPress;
    std::vector<std::string> expected;
  };
  // The binding that records the name was added in Build, ahead of the one that opens the scene,
  // so the name is already in the list. What would follow must not come: no release after the
  // first case, no click after the second.
  for (const Case& c : {Case{"press", true, {"press"}}, Case{"release", false, {"press", "release"}}}) {
    SCOPED_TRACE(c.name);
    Rebuild();
    events.clear();
    // Inside a list of the button itself: the scene and the button are gone when it returns.
    (c.onPress ? button->onPress : button->onRelease).push_back([this] {
      engine.LoadCustomSceneNow(2, "next", [](Engine&) {});
    });
    Press(centre);
    // In the press case this lands in the new, empty scene. The button pointer is dangling by then
    // and must not be used before the next Rebuild.
    Release(centre);
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(engine.ActiveSceneName(), "next");
  }
}

TEST_F(ButtonTest, AChildImageAndALabelPassThePressToTheButton) {
  Object* icon = Widget("Icon", {0, 0}, {80, 80}, &button->object());
  // The image lies on top of the button and takes the hit, yet has no button itself, so the press
  // has to pass to its parent.
  icon->AddComponent<UiImage>();
  icon->AddComponent<TextLabel>()->SetText("Go");
  Press(ScreenCentre(icon));
  Release(ScreenCentre(icon));
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
}

// A horizontal scroll view of three pages with a scrollbar and a button on the middle page.
class ScrollTest : public UiFixture {
 public:
  void Build() override {
    Object* view = Widget("View", {0, 0}, {1080, 600});
    scroll = view->AddComponent<ScrollRect>();
    content = Widget("Content", {0, 0}, {1080, 600}, view);
    // The pages are all created at the same spot; the scroll view sets them one view width, 1080,
    // apart. The button needs pages[1], so it comes after this loop.
    for (int i = 0; i < 3; ++i)
      pages.push_back(Widget("Page" + std::to_string(i), {0, 0}, {800, 500}, content));
    Object* buttonObject = Widget("LevelButton", {0, 0}, {200, 200}, pages[1]);
    buttonObject->AddComponent<UiImage>();
    button = buttonObject->AddComponent<Button>();
    button->onClick.push_back([this] { ++clicks; });
    button->onPress.push_back([this] { ++presses; });
    bar = Widget("Bar", {0, -400}, {600, 30})->AddComponent<Scrollbar>();
    scroll->SetScrollbar(bar);
  }
  ScrollRect* scroll = nullptr;
  Object* content = nullptr;
  std::vector<Object*> pages;
  Scrollbar* bar = nullptr;
  Button* button = nullptr;
  int clicks = 0, presses = 0;
};

TEST_F(ScrollTest, DraggingMovesContentAndTheScrollbarFollows) {
  Vec2 start = ScreenCentre(&scroll->object()) + Vec2{300, 0};
  Press(start);
  Move(start - Vec2{270, 0});  // a quarter page of the two-page range to the left
  // Three pages less the one in view leave 2 * 1080 = 2160 pixels to scroll, so 270 pixels are
  // 0.125 of the range.
  EXPECT_NEAR(bar->Value(), 270.0f / 2160.0f, 1e-5f);
  EXPECT_NEAR(ScreenCentre(pages[0]).x, 540.0f - 270.0f, 1e-3f);
  Move(start + Vec2{500, 0});  // past the first page: clamped
  EXPECT_EQ(bar->Value(), 0.0f);
  Move(start - Vec2{5000, 0});  // past the last
  EXPECT_EQ(bar->Value(), 1.0f);
  Release(start - Vec2{5000, 0});
  Idle();
  EXPECT_EQ(bar->Value(), 1.0f) << "no inertia or snapping after release";
}

TEST_F(ScrollTest, SettingTheScrollbarMovesTheContent) {
  struct Case {
    float value;
    int pageInView;
    float expected;
  };
  // The value times 2160 is the distance scrolled: 0.5 gives 1080 and brings page 1 to the middle.
  // The 7.0 is clamped to 1.0 and shows the last page.
  for (const Case& c : {Case{0.5f, 1, 0.5f}, Case{1.0f, 2, 1.0f}, Case{0.0f, 0, 0.0f}, Case{7.0f, 2, 1.0f}}) {
    SCOPED_TRACE(c.value);
    bar->SetValue(c.value);
    EXPECT_EQ(bar->Value(), c.expected);
    EXPECT_EQ(scroll->NormalizedPosition(), c.expected);
    EXPECT_NEAR(ScreenCentre(pages[c.pageInView]).x, 540.0f, 1e-3f);
  }
}

TEST_F(ScrollTest, ASwipeStartedOnAButtonScrollsAndDoesNotClick) {
  // Brings the middle page into view, so that its button can be pressed.
  bar->SetValue(0.5f);
  Vec2 start = ScreenCentre(&button->object());
  Press(start);
  EXPECT_EQ(presses, 1);
  Move(start - Vec2{10, 0});  // within the drag threshold: nothing moves yet
  EXPECT_EQ(bar->Value(), 0.5f);
  Move(start - Vec2{216, 0});
  // The distance counts from the press, including the part within the threshold: 0.5 + 216 / 2160
  // = 0.6.
  EXPECT_NEAR(bar->Value(), 0.6f, 1e-5f);
  Release(start - Vec2{216, 0});
  // The button moved along with the pointer and is still beneath it at the release, so it is the
  // drag that suppresses the click.
  EXPECT_EQ(clicks, 0);
  // A tap without a swipe still clicks.
  Vec2 here = ScreenCentre(&button->object());
  // The position was read again because the swipe carried the button 216 pixels to the left.
  Press(here);
  Release(here);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, PagesKeepTheirScaleAndSitOnePageWidthApart) {
  pages[2]->SetLocalScale({0.6f, 0.6f, 1.0f});
  bar->SetValue(1.0f);
  // A frame passes so that the scroll view can lay out its pages, which must not reset the scale
  // set above.
  Idle();
  EXPECT_EQ(pages[2]->LocalScale().x, 0.6f);
  EXPECT_NEAR(ScreenCentre(pages[1]).x, 540.0f - 1080.0f, 1e-3f);
  std::optional<UiRect> r = ScreenRect(pages[2]);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->size.x, 800.0f * 0.6f, 1e-3f);
}

TEST(Slider, ValueStaysInsideTheRange) {
  Engine engine;
  Object* o = engine.CreateObject("Bar");
  auto* s = o->AddComponent<Slider>();
  s->SetRange(0, 100);
  struct Case {
    float set, expected;
  };
  for (Case c : {Case{50, 50}, Case{150, 100}, Case{-5, 0}, Case{100, 100}, Case{99.8f, 99.8f}}) {
    s->SetValue(c.set);
    EXPECT_EQ(s->Value(), c.expected) << c.set;
  }
  // The value is still 99.8 from the last case, so the new maximum brings it down to 50.
  s->SetRange(0, 50);
  EXPECT_EQ(s->Value(), 50.0f) << "a narrower range clamps the value";
  // With the limits in the wrong order, the lower number becomes the minimum, and the value 50 is
  // raised to 60.
  s->SetRange(80, 60);
  EXPECT_EQ(s->MinValue(), 60.0f);
  EXPECT_EQ(s->Value(), 60.0f);
}

class JoystickTest : public UiFixture {
 public:
  void Build() override {
    stick = Widget("Joystick", {-300, -600}, {300, 300})->AddComponent<Joystick>();
    centre = ScreenCentre(&stick->object());
  }
  Joystick* stick = nullptr;
  Vec2 centre;
};

TEST_F(JoystickTest, DragGivesADirectionInRangeAndZeroAfterRelease) {
  struct Case {
    const char* name;
    Vec2 offset;  // from the centre, screen px (base radius 150)
    Vec2 expected;
  };
  // Offsets are divided by the radius: 75 / 150 = 0.5. Beyond the radius the length is held at 1
  // and the direction kept, which gives 0.7071 on both axes for the diagonal.
  const Case cases[] = {
      {"half right", {75, 0}, {0.5f, 0}},
      {"far right", {900, 0}, {1, 0}},
      {"far down-left", {-600, -600}, {-0.70710677f, -0.70710677f}},
      {"up a little", {0, 30}, {0, 0.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press(centre);
    EXPECT_EQ(stick->Direction(), Vec2{});
    Move(centre + c.offset);
    Vec2 d = stick->Direction();
    EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(d.y, c.expected.y, 1e-5f);
    EXPECT_LE(d.Length(), 1.0f + 1e-6f);
    Release(centre + c.offset);
    EXPECT_EQ(stick->Direction(), Vec2{});
  }
}

TEST_F(JoystickTest, DeadZoneSnapAndScriptedDirection) {
  stick->deadZone = 0.3f;
  Press(centre);
  // 30 / 150 = 0.2 lies below the dead zone of 0.3.
  Move(centre + Vec2{30, 0});
  EXPECT_EQ(stick->Direction(), Vec2{}) << "inside the dead zone";
  stick->snap = true;
  Move(centre + Vec2{120, 40});
  EXPECT_EQ(stick->Direction(), (Vec2{1, 0}));
  Move(centre + Vec2{-100, 90});
  // Snapping makes both axes full, so this direction is longer than 1, unlike a free drag.
  EXPECT_EQ(stick->Direction(), (Vec2{-1, 1}));
  Release(centre);

  stick->SetScriptedDirection(Vec2{3, -0.5f});
  Idle();
  // A scripted direction is clamped by axis and not by length: 3 becomes 1 and -0.5 stays.
  EXPECT_EQ(stick->Direction(), (Vec2{1, -0.5f}));
  EXPECT_EQ(FirstActiveJoystick(engine), stick);
  stick->SetScriptedDirection(std::nullopt);
  EXPECT_EQ(stick->Direction(), Vec2{});
  stick->object().SetActive(false);
  EXPECT_EQ(FirstActiveJoystick(engine), nullptr);
}

TEST_F(UiFixture, AnimatorPlaysStatesByNameAndKeepsTheRunningOne) {
  Object* o = Widget("Panel", {0, 0}, {400, 400});
  auto* anim = o->AddComponent<Animator>();
  Idle();
  anim->Play("claim_pen");
  // 30 frames are half a second, which leaves room above the 0.4 checked below.
  for (int i = 0; i < 30; ++i) Idle();
  float running = anim->StateTime();
  EXPECT_GT(running, 0.4f);
  anim->Play("claim_pen");
  EXPECT_EQ(anim->StateTime(), running) << "asking for the running state lets it continue";
  EXPECT_GT(anim->Effect().glow, 0.0f);
  anim->Play("wobble");
  EXPECT_EQ(anim->CurrentState(), "wobble");
  EXPECT_EQ(anim->StateTime(), 0.0f);
  anim->SetEnabled(false);
  // A disabled animator must return the neutral effect even though a state was playing.
  UiEffect off = anim->Effect();
  EXPECT_EQ(off.glow, 0.0f);
  EXPECT_EQ(off.rotation, 0.0f);
  EXPECT_EQ(off.scale, (Vec2{1, 1}));
}

// Sets and reads fields by name, as a level file and a dump would.
class MapVisitor : public FieldVisitor {
 public:
  std::map<std::string, std::string> strings;
  std::map<std::string, float> floats;
  // False copies the fields into the maps; true copies map entries into the fields.
  bool write = false;
  void Field(const char*, int&) override {}
  void Field(const char* n, float& v) override { Visit(floats, n, v); }
  void Field(const char*, bool&) override {}
  void Field(const char* n, std::string& v) override { Visit(strings, n, v); }

 private:
  template <class M, class T>
  void Visit(M& map, const char* n, T& v) {
    // When writing, a field with no entry in the map keeps its value, so one visitor can serve
    // several components.
    if (!write)
      map[n] = v;
    else if (auto it = map.find(n); it != map.end())
      v = it->second;
  }
};

TEST(UiFields, SceneDataSetsWidgetFieldsByName) {
  Engine engine;
  Object* o = engine.CreateObject("W");
  auto* label = o->AddComponent<TextLabel>();
  auto* slider = o->AddComponent<Slider>();
  auto* image = o->AddComponent<UiImage>();
  MapVisitor v;
  v.write = true;
  v.strings = {{"text", "Level 7"}, {"align", "right"}, {"color", "#FF000080"}, {"shape", "star"}};
  // The value exceeds the maximum given in the same pass and must end up as 100.
  v.floats = {{"maxValue", 100}, {"value", 250}};
  label->DescribeFields(v);
  slider->DescribeFields(v);
  image->DescribeFields(v);
  EXPECT_EQ(label->Text(), "Level 7");
  EXPECT_EQ(label->align, HAlign::kRight);
  // The last two digits are the alpha: hexadecimal 80 is 128.
  EXPECT_EQ(label->color, (Color{255, 0, 0, 128}));
  EXPECT_EQ(image->shape, UiImage::Shape::kStar);
  EXPECT_EQ(slider->Value(), 100.0f);
  MapVisitor read;
  label->DescribeFields(read);
  EXPECT_EQ(read.strings["text"], "Level 7");
  EXPECT_EQ(read.strings["align"], "right");
  // Known contents show that a failed parse leaves the colour untouched. The first text has five
  // digits, the second has letters that are not hexadecimal.
  Color c{1, 2, 3, 4};
  EXPECT_FALSE(ParseHexColor("#12345", &c));
  EXPECT_FALSE(ParseHexColor("#GG0000", &c));
  EXPECT_EQ(c, (Color{1, 2, 3, 4}));
}

}  // namespace
}  // namespace ps::testing
