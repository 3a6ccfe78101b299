// The home screen's first-run defaults, the sound switches of every scene and the rating prompt
// of the levels, played through the real screens and their buttons.
#include "level/ui_control.h"
#include "menus/home_ui.h"
#include "platform/audio/audio_source.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

// The box rests on a shelf inside the goal: the level wins by itself after the countdown.
constexpr const char* kSelfWinningLevel = R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -8.5], "shape": {"type": "box", "size": [11, 1]}},
  {"name": "Shelf", "tag": "Wall", "layer": 9, "position": [0, -4.2], "shape": {"type": "box", "size": [3, 0.4]}},
  {"template": "box", "name": "Box", "position": [0, -3.6], "size": [0.8, 0.8]},
  {"template": "target", "position": [0, -3.2], "size": [2.6, 1.8]}]})";

// A level whose box stays where it starts until something happens: nothing to win.
constexpr const char* kQuietLevel = R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -8.5], "shape": {"type": "box", "size": [11, 1]}},
  {"template": "box", "name": "Box", "position": [-4, -7.6], "size": [0.8, 0.8]},
  {"template": "target", "position": [4, -7], "size": [2, 2]}]})";

// A null object counts as not shown, so the result of a lookup can go straight in. The flag read
// is the object's own, not the combined state of its parents.
bool Shown(Object* o) {
  return o && o->ActiveSelf();
}

class HomeTest : public GameTest {
 protected:
  // The lookup runs again on each call, so after a scene change a test reaches the component of
  // the scene now open. EXPECT stands here because a gtest ASSERT can only be used in a function
  // returning void.
  SetupAudio& Audio() {
    auto* audio = E().FindComponent<SetupAudio>();
    EXPECT_NE(audio, nullptr);
    return *audio;
  }
};

// Each row boots with its own stored preferences, visits the home screen and compares the keys
// afterwards.
TEST_F(HomeTest, FirstRunDefaultsFillOnlyWhatIsUnset) {
  struct Case {
    const char* name;
    std::map<std::string, int> stored;
    std::map<std::string, int> expected;
  };
  // In the second row the unlock counts 12 and 4, ClaimPen 3 and Pen 2 survive, while the absent
  // CW and WM counts become 1. Pen0 is stored as 0 and still ends at 1, so for that key a stored
  // zero is filled in like an absent one.
  const Case cases[] = {
      {"fresh store",
       {},
       {{"SceneUnlockedBM", 1},
        {"SceneUnlockedCW", 1},
        {"SceneUnlockedWM", 1},
        {"SceneUnlockedSM", 1},
        {"ClaimPen", 1},
        {"Pen0", 1},
        {"Pen", 0}}},
      {"stored progress",
       {{"SceneUnlockedBM", 12}, {"SceneUnlockedSM", 4}, {"ClaimPen", 3}, {"Pen0", 0}, {"Pen", 2}},
       {{"SceneUnlockedBM", 12},
        {"SceneUnlockedCW", 1},
        {"SceneUnlockedWM", 1},
        {"SceneUnlockedSM", 4},
        {"ClaimPen", 3},
        {"Pen0", 1},
        {"Pen", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.stored);
    OpenScene("Home");
    Step(2);
    for (const auto& [key, value] : c.expected) EXPECT_EQ(Pref(key), value) << key;
    // Drops this row's engine, so the next row starts from its own Boot and nothing carries over.
    engine.reset();
  }
}

// Runs every pair of switch values against every scene, 24 boots in all, because each scene brings
// its own holders and indicators.
TEST_F(HomeTest, IndicatorsAndSoundHoldersFollowTheStoredSwitchesInEveryScene) {
  struct Case {
    int music, effects;  // stored; 0 (or absent) is on
  };
  // The pair 7 and -2 pins down that any non-zero value means off, not just the 1 that the switch
  // itself stores.
  const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {7, -2}};
  const std::vector<std::string> scenes = {"Title", "Home", "Basic Mode", "Space Mode", "Shop", "level"};
  for (const Case& c : cases) {
    for (const std::string& scene : scenes) {
      SCOPED_TRACE(scene + " with Music " + std::to_string(c.music) + ", AudioEffects " +
                   std::to_string(c.effects));
      Boot({{"Music", c.music}, {"AudioEffects", c.effects}});
      if (scene == "level")
        OpenLevel(kQuietLevel);
      else
        OpenScene(scene);
      Step(2);
      SetupAudio& a = Audio();
      const bool musicOn = c.music == 0, effectsOn = c.effects == 0;
      EXPECT_EQ(Shown(a.music.Get()), musicOn);
      EXPECT_EQ(Shown(a.audioEffects.Get()), effectsOn);
      // The title and the level-select screens have no switches of their own.
      if (scene == "Home" || scene == "Shop" || scene == "level") {
        // The ON and OFF indicators must be opposites: exactly one of each pair is shown. With
        // Music 1 and AudioEffects 0 that is musicOFF and audioEffectsON.
        EXPECT_EQ(Shown(a.musicON.Get()), musicOn);
        EXPECT_EQ(Shown(a.musicOFF.Get()), !musicOn);
        EXPECT_EQ(Shown(a.audioEffectsON.Get()), effectsOn);
        EXPECT_EQ(Shown(a.audioEffectsOFF.Get()), !effectsOn);
      }
      // Every sound source of the scene sits under one of the two holders.
      E().ForEachObject([&](Object& o) {
        if (!o.GetComponent<AudioSource>()) return;
        bool held = false;
        // The climb starts at the source's own object, so a source placed directly on a holder
        // counts as held. A source outside both holders would not be silenced by either switch.
        for (Object* p = &o; p; p = p->Parent()) held |= p == a.music.Get() || p == a.audioEffects.Get();
        EXPECT_TRUE(held) << o.Name() << " is outside the sound holders";
        // The check uses the state in the hierarchy, since switching off a holder leaves the own
        // flags of its children untouched. A source that is inactive for whatever reason must not
        // be playing.
        if (!o.ActiveInHierarchy()) {
          EXPECT_FALSE(o.GetComponent<AudioSource>()->IsPlaying()) << o.Name();
        }
      });
      engine.reset();
    }
  }
}

// One switch is on and the other off in both rounds, so indicators wired to the wrong key would
// show up. With Music 0, AudioEffects is 1: only the music indicator is lit.
TEST_F(HomeTest, TheHomeIndicatorsShowWhatIsOn) {
  for (int music : {0, 1}) {
    Boot({{"Music", music}, {"AudioEffects", 1 - music}});
    OpenScene("Home");
    Step(2);
    auto* home = E().FindComponent<HomeUI>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Shown(home->musicON.Get()), music == 0);
    EXPECT_EQ(Shown(home->audioEffectsON.Get()), music == 1);
    engine.reset();
  }
}

// Carries one engine through Home, Shop and a level without booting again, so the stored
// preference is what links the scenes.
TEST_F(HomeTest, MusicSwitchedOffStaysOffInTheNextScene) {
  Boot();
  OpenScene("Home");
  Step(2);
  ASSERT_TRUE(Shown(Audio().music.Get()));
  Click("ButtonMusicOn");  // tapping the lit switch turns the music off
  EXPECT_EQ(Pref("Music"), 1);
  EXPECT_FALSE(Shown(Audio().music.Get()));
  EXPECT_TRUE(Shown(Find("ButtonMusicOff")));
  EXPECT_FALSE(Shown(Find("ButtonMusicOn")));
  EXPECT_EQ(Pref("AudioEffects"), 0) << "the other switch is untouched";

  Click("ButtonShop");
  Step(3);
  ASSERT_EQ(E().ActiveSceneName(), "Shop");
  EXPECT_FALSE(Shown(Audio().music.Get()));
  EXPECT_TRUE(Shown(Audio().audioEffects.Get()));

  OpenLevel(kQuietLevel);
  Step(2);
  EXPECT_FALSE(Shown(Audio().music.Get()));
  // In the level the settings are opened first, then the unlit switch is tapped. That stores 0
  // again and brings the music holder back at once, without a scene change.
  Click("ButtonSetting");
  Click("ButtonMusicOff");
  EXPECT_EQ(Pref("Music"), 0);
  EXPECT_TRUE(Shown(Audio().music.Get()));
}

class RatePromptTest : public GameTest {
 protected:
  Object* Panel() { return Find("Rate Panel"); }
  UIControl& Hud() { return *Get<UIControl>("MainUI"); }
  // Returns the growth of tempCount over one stroke, so strokes drawn earlier in the same level do
  // not matter: 1 if the stroke started, 0 if drawing was blocked.
  int StrokesAfterDrawing() {
    int before = Hud().tempCount;
    DrawStroke({{-2, 2}, {-1, 2}, {0, 2}, {1, 2}});
    Step(2);
    return Hud().tempCount - before;
  }
};

// The panel depends on both stored values: ShowRate must be exactly 5 and Rate must be 0. A count
// of 6 shows nothing, so the test is for equality and not for a minimum.
TEST_F(RatePromptTest, ThePanelComesUpOnlyAtTheFifthCountedWinBeforeRating) {
  struct Case {
    int showRate, rate;
    bool panel;
  };
  const Case cases[] = {{0, 0, false}, {4, 0, false}, {5, 0, true}, {6, 0, false}, {5, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("ShowRate " + std::to_string(c.showRate) + ", Rate " + std::to_string(c.rate));
    Boot({{"ShowRate", c.showRate}, {"Rate", c.rate}});
    OpenLevel(kQuietLevel);
    Step(2);
    EXPECT_EQ(Shown(Panel()), c.panel);
    // The panel and the drawing lock go together; a panel without the lock would let taps on it
    // draw lines.
    EXPECT_EQ(Hud().stopDrawLine, c.panel);
    EXPECT_EQ(StrokesAfterDrawing(), c.panel ? 0 : 1) << "no stroke starts while the panel is up";
    engine.reset();
  }
}

TEST_F(RatePromptTest, RatingOpensTheStorePageAndEndsThePromptsForGood) {
  Boot({{"ShowRate", 5}});
  OpenLevel(kQuietLevel);
  Step(2);
  ASSERT_TRUE(Shown(Panel()));
  Click("ButtonRate");
  // Comparing the whole list also proves that one tap opens the page once.
  EXPECT_EQ(E().openedLinks(), std::vector<std::string>{Svc().settings().storeUrl});
  EXPECT_EQ(Pref("Rate"), 1);
  EXPECT_FALSE(Shown(Panel()));
  Step(10);  // drawing is allowed again a tenth of a second later
  EXPECT_FALSE(Hud().stopDrawLine);
  EXPECT_EQ(StrokesAfterDrawing(), 1);
  // There is no new Boot here, so Rate is still 1 from the tap above and has to hold the panel
  // back.
  OpenLevel(kQuietLevel);
  Step(2);
  EXPECT_FALSE(Shown(Panel())) << "the counter still says 5, but the player has rated";
}

TEST_F(RatePromptTest, AfterLaterThePanelReturnsFiveWinsOn) {
  Boot({{"ShowRate", 5}});
  OpenLevel(kQuietLevel);
  Step(2);
  ASSERT_TRUE(Shown(Panel()));
  Click("ButtonNoRate");
  // Later resets the counter but leaves Rate at 0, which is what allows the panel to return.
  EXPECT_EQ(Pref("ShowRate"), 0);
  EXPECT_EQ(Pref("Rate"), 0);
  EXPECT_FALSE(Shown(Panel()));
  EXPECT_TRUE(E().openedLinks().empty());
  Step(10);
  EXPECT_EQ(StrokesAfterDrawing(), 1);

  // The counter runs from 0 to 5 over these rounds. Round five opens with 4 stored, so the panel
  // is still hidden, and its win stores the 5 that the next level start reacts to.
  for (int win = 1; win <= 5; ++win) {
    SCOPED_TRACE("win " + std::to_string(win));
    OpenLevel(kSelfWinningLevel);
    Step(2);
    EXPECT_FALSE(Shown(Panel()));
    // The limit of 600 frames, ten seconds of play, turns a level that never wins into a failure
    // instead of an endless loop.
    int frames = 0;
    while (!Shown(Find("Win Panel")) && frames < 600) Step(), ++frames;
    ASSERT_TRUE(Shown(Find("Win Panel"))) << "the level was not won";
    Step(2);
    EXPECT_EQ(Pref("ShowRate"), win);
  }
  OpenLevel(kQuietLevel);
  Step(2);
  EXPECT_TRUE(Shown(Panel()));
  // Left unanswered, it asks again at the next level start.
  OpenLevel(kQuietLevel);
  Step(2);
  EXPECT_TRUE(Shown(Panel()));
}

}  // namespace
}  // namespace ps::testing
