// The mode cards of the home screen with their star locks, the pen shop, and the title spin,
// played through the real screens with a finger and their buttons.
#include "menus/mode_select.h"
#include "menus/pen_shop.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text_label.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

bool Shown(Object* o) {
  return o && o->ActiveSelf();
}

// The middle of the card in front, on both the home's mode pager and the shop's pen pager.
constexpr Vec2 kCardCentre{540.0f, 1020.0f};
constexpr float kCardSpacing = 700.0f;  // pixels from one card to the next at 1080 x 1920

// `n` stars for each of the given levels of a mode.
void Stars(std::map<std::string, int>& prefs, int mode, int first, int last, int n) {
  // Both ends are included, and a level already in the map is overwritten. Mode 1 and level 10
  // give the key M1StarLevel10.
  for (int level = first; level <= last; ++level)
    prefs["M" + std::to_string(mode) + "StarLevel" + std::to_string(level)] = n;
}

// Shared by the home and shop tests, whose pagers have the same card size and spacing and so
// answer to the same finger movement.
class CardsTest : public GameTest {
 protected:
  // A finger on the card in front moved `dx` pixels in `steps` frames; lifted unless told.
  void Swipe(float dx, bool lift = true, int steps = 8) {
    // The finger rests one frame before it moves, then travels in equal parts: -700 pixels in 8
    // steps is 87.5 to the left per frame, ending exactly at `dx`. After the lift, 120 frames let
    // the pager settle on a card. With `lift` false the finger stays down and the caller must
    // release it.
    PressScreen(kCardCentre);
    Step();
    for (int i = 1; i <= steps; ++i) {
      MoveScreen(kCardCentre + Vec2{dx * static_cast<float>(i) / static_cast<float>(steps), 0.0f});
      Step();
    }
    if (!lift) return;
    Release();
    Step(120);
  }
  // Cards are the children of the pager's object, in page order: 0 basic, 1 wood, 2 water, 3
  // space.
  Object* Card(int i) { return E().FindComponent<SelectMode>()->object().Child(i); }
  bool CardButtonOn(int i) { return Card(i)->GetComponent<Button>()->Enabled(); }
};

class ModeSelectTest : public CardsTest {};

// Each row is a star total on one side of a threshold, read back from the counter, the lock and
// its button.
TEST_F(ModeSelectTest, LocksCountTheStarsOfTheEarlierModes) {
  struct Case {
    const char* name;
    std::map<std::string, int> prefs;
    const char* card;
    const char* counter;
    bool openable;  // the lock's button and animation are on
    bool lockShown;
  };
  std::map<std::string, int> basic29, basic30, basic45, withLevel90, wood, water, flagged2, flagged3;
  // Nine levels with 3 stars and one with 2 make 29, one short of the 30 that the wood card asks
  // for.
  Stars(basic29, 1, 1, 9, 3), Stars(basic29, 1, 10, 10, 2);
  Stars(basic30, 1, 1, 10, 3);
  Stars(basic45, 1, 1, 15, 3);
  withLevel90 = basic29, Stars(withLevel90, 1, 90, 90, 3);
  // 87 basic stars; wood level 20 and every space level are not counted.
  Stars(wood, 1, 1, 29, 3), Stars(wood, 2, 20, 20, 3), Stars(wood, 4, 1, 20, 3);
  // Starts from the 87 basic stars of `wood` and adds 19 wood levels with 3 stars, which is 57,
  // and one water star: 145. Water level 20 and the space stars in the map must not raise that.
  water = wood, Stars(water, 2, 1, 19, 3), Stars(water, 3, 1, 1, 1), Stars(water, 3, 20, 20, 3);
  flagged2["UnlockMode2"] = 1;
  // 45 stars from the first 15 levels and 45 from levels 16 to 30 reach the 90 of the water card.
  flagged3 = basic45, Stars(flagged3, 1, 16, 30, 3), flagged3["UnlockMode3"] = 1;
  // The two flagged rows show that a stored flag wins over the count: the lock is hidden and its
  // button and animation stay off, whether the counter reads 0/30 or 90/90.
  const std::vector<Case> cases = {
      {"29 basic stars", basic29, "Card Wood", "29/30", false, true},
      {"30 basic stars", basic30, "Card Wood", "30/30", true, true},
      {"45 basic stars", basic45, "Card Wood", "45/30", true, true},
      {"30 basic and 0 wood", basic30, "Card Water", "30/90", false, true},
      {"basic level 90 is not counted", withLevel90, "Card Wood", "29/30", false, true},
      {"wood level 20 is not counted", wood, "Card Water", "87/90", false, true},
      {"space stars are never counted", water, "Card Space", "145/150", false, true},
      {"stored flag, no stars", flagged2, "Card Wood", "0/30", false, false},
      {"stored flag above the threshold", flagged3, "Card Water", "90/90", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.prefs);
    OpenScene("Home");
    Step(2);
    auto* lock = Get<StarUnlockMode>(c.card);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->show.Get()->Text(), c.counter);
    EXPECT_EQ(lock->lockObj.Get()->GetComponent<Button>()->Enabled(), c.openable);
    EXPECT_EQ(lock->anim.Get()->Enabled(), c.openable);
    EXPECT_EQ(Shown(lock->lockObj.Get()), c.lockShown);
    // The message is logged exactly once per visit when the stored flag opens mode 2, and not at
    // all otherwise, even when there are enough stars.
    EXPECT_EQ(E().log().Count("Mo khoa mode 2"), c.prefs.count("UnlockMode2") ? 1 : 0);
    engine.reset();
  }
}

TEST_F(ModeSelectTest, SwipingToALockedCardShowsItsNameButKeepsItShut) {
  Boot();
  OpenScene("Home");
  Step(5);
  auto* select = E().FindComponent<SelectMode>();
  ASSERT_EQ(select->modeNumber, 0);
  EXPECT_TRUE(CardButtonOn(0));
  Swipe(-kCardSpacing);
  ASSERT_EQ(select->modeNumber, 1);
  EXPECT_TRUE(Shown(Find("Card Wood Caption")));
  for (const char* other : {"Card Basic Caption", "Card Water Caption", "Card Space Caption"})
    EXPECT_FALSE(Shown(Find(other))) << other;
  // No card takes taps now: the wood card in front is locked, and the basic card, though open, is
  // no longer in front.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(CardButtonOn(i)) << "card " << i;
  Click("Card Wood Lock");  // not openable yet: its button is off
  Step(3);
  EXPECT_EQ(Pref("UnlockMode2"), 0);
  EXPECT_EQ(E().ActiveSceneName(), "Home");

  Swipe(kCardSpacing);
  ASSERT_EQ(select->modeNumber, 0);
  EXPECT_TRUE(CardButtonOn(0));
  EXPECT_TRUE(Shown(Find("Card Basic Caption")));
  Click("Card Basic");
  Step(3);
  EXPECT_EQ(E().ActiveSceneName(), "Basic Mode");
}

TEST_F(ModeSelectTest, TappingAnOpenableLockUnlocksTheModeForGood) {
  std::map<std::string, int> prefs;
  // Exactly 30 stars, the lowest total at which the lock can be tapped.
  Stars(prefs, 1, 1, 10, 3);
  Boot(prefs);
  OpenScene("Home");
  Step(5);
  Click("ButtonNext");
  Step(100);
  ASSERT_EQ(E().FindComponent<SelectMode>()->modeNumber, 1);
  Click("Card Wood Lock");
  EXPECT_EQ(Pref("UnlockMode2"), 1);
  EXPECT_EQ(Pref("UnlockMode3"), 0);
  // The lock's tap stores the flag; the card's own button is checked a frame later.
  Step();
  EXPECT_TRUE(CardButtonOn(1)) << "an open card in front takes taps";
  Click("Card Wood");
  Step(3);
  EXPECT_EQ(E().ActiveSceneName(), "Collect Wood");

  // The same engine goes back to Home, so the hidden lock comes from the flag stored by the tap.
  OpenScene("Home");
  Step(2);
  EXPECT_FALSE(Shown(Find("Card Wood Lock"))) << "stays open at the next visit";
  EXPECT_TRUE(E().log().Contains("Mo khoa mode 2"));
}

TEST_F(ModeSelectTest, NextAndBackStopAtTheOuterCards) {
  Boot();
  OpenScene("Home");
  Step(5);
  auto* select = E().FindComponent<SelectMode>();
  Click("ButtonBack");
  EXPECT_EQ(select->modeNumber, 0);
  // With no card to go to, the tap must not start a button glide.
  EXPECT_FALSE(select->useButton);
  // The last 3 is a tap on the outermost card, which leaves the number where it is.
  for (int expected : {1, 2, 3, 3}) {
    Click("ButtonNext");
    EXPECT_EQ(select->modeNumber, expected);
    Step(150);  // a tap while the cards still glide would snap from where they are
  }
  EXPECT_NEAR(select->scrollbar.Get()->Value(), 1.0f, 1e-4f);
  EXPECT_TRUE(Shown(Find("Card Space Caption")));
}

class ShopTest : public CardsTest {
 protected:
  // The way through Home is needed because that screen writes the defaults, among them Pen0 as 1,
  // which makes pen 0 owned.
  void OpenShop(const std::map<std::string, int>& prefs = {}) {
    Boot(prefs);
    OpenScene("Home");  // the first-run defaults
    Step(2);
    OpenScene("Shop");
    Step(5);
  }
  PenShop& Shop() { return *E().FindComponent<PenShop>(); }
  // Which of buy, select and in use shows for the card in front.
  std::string Offer() {
    // The words are joined, so two buttons showing at once give a text such as "buy select " and
    // fail the exact comparisons.
    std::string s;
    if (Shown(Shop().unlockPen.Get())) s += "buy ";
    if (Shown(Shop().selectPen.Get())) s += "select ";
    if (Shown(Shop().selectedPen.Get())) s += "in use ";
    return s;
  }
};

TEST_F(ShopTest, AFreshInstallUsesPenZero) {
  OpenShop();
  EXPECT_EQ(Shop().penNumber, 0);
  EXPECT_EQ(Offer(), "in use ");
  EXPECT_EQ(Pref("Pen0"), 1);
  EXPECT_EQ(Find("Coin Label")->GetComponent<TextLabel>()->Text(), "0");
  Swipe(-kCardSpacing);
  EXPECT_EQ(Shop().penNumber, 1);
  EXPECT_EQ(Offer(), "buy ");
}

TEST_F(ShopTest, BuyingCostsThreeThousandAndNeedsThemAll) {
  struct Case {
    const char* name;
    std::map<std::string, int> prefs;
    bool bought;
    int coinsAfter;
  };
  // The rows sit at the edge of the price: 3000 leaves 0, and 2999 buys nothing. In the last row
  // Pen1 holds 2, which does not count as owned, so the purchase goes through and leaves 10000 -
  // 3000 = 7000.
  const Case cases[] = {
      {"exactly 3000", {{"Coin", 3000}, {"PenLoad", 7}}, true, 0},
      {"2999", {{"Coin", 2999}, {"PenLoad", 7}}, false, 2999},
      {"a stored 2 is not owned", {{"Coin", 10000}, {"PenLoad", 7}, {"Pen1", 2}}, true, 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenShop(c.prefs);
    Swipe(-kCardSpacing);
    ASSERT_EQ(Shop().penNumber, 1);
    ASSERT_EQ(Offer(), "buy ");
    Click("ButtonBuy");
    EXPECT_EQ(Pref("Coin"), c.coinsAfter);
    EXPECT_EQ(Find("Coin Label")->GetComponent<TextLabel>()->Text(), std::to_string(c.coinsAfter));
    // A purchase also resets PenLoad to 0; a refused one leaves the 7 alone.
    EXPECT_EQ(Pref("PenLoad"), c.bought ? 0 : 7);
    EXPECT_EQ(Pref("Pen1") == 1, c.bought);
    EXPECT_EQ(Offer(), c.bought ? "select " : "buy ") << "a bought pen is not put in use";
    EXPECT_EQ(Pref("Pen"), 0);
    if (c.bought) {
      Click("ButtonSelect");
      EXPECT_EQ(Pref("Pen"), 1);
      EXPECT_EQ(Offer(), "in use ");
      // Going back to card 0 shows that only one pen is in use at a time, and that owning a pen
      // outlasts its use.
      Swipe(kCardSpacing);
      EXPECT_EQ(Offer(), "select ") << "pen 0 is owned but no longer in use";
    }
    engine.reset();
  }
}

TEST_F(ShopTest, WhileDraggingTheCardUnderTheScrollGrowsButTheOfferWaitsForTheRelease) {
  OpenShop();
  Step(60);
  const float before = Shop().object().Child(1)->LocalScale().x;
  // The finger has covered a full card spacing but is still down, so scale and offer can be
  // checked apart.
  Swipe(-kCardSpacing, /*lift=*/false);
  EXPECT_GT(Shop().object().Child(1)->LocalScale().x, before) << "card 1 grows under the finger";
  EXPECT_EQ(Shop().penNumber, 0);
  EXPECT_EQ(Offer(), "in use ") << "the buttons still offer card 0";
  Release();
  Step();
  EXPECT_EQ(Shop().penNumber, 1);
  EXPECT_EQ(Offer(), "buy ");
}

TEST_F(ShopTest, HomeIsOneTapAway) {
  OpenShop({{"Music", 1}});
  EXPECT_FALSE(Shown(E().FindComponent<ShopControl>()->musicON.Get()));
  EXPECT_TRUE(Shown(E().FindComponent<ShopControl>()->audioEffectsON.Get()));
  Click("ButtonHome");
  Step(3);
  EXPECT_EQ(E().ActiveSceneName(), "Home");
}

class TitleTest : public GameTest {};

// Both directions are played, since the angle must keep its sign: 90 degrees a second for 3
// seconds gives 270, and -90 gives -270, not wrapped to a positive angle.
TEST_F(TitleTest, SpinsForItsTimeThenShowsTheStartButton) {
  struct Case {
    float speed;
    float turned;
  };
  for (const Case& c : {Case{90.0f, 270.0f}, Case{-90.0f, -270.0f}}) {
    SCOPED_TRACE(c.speed);
    Boot();
    OpenScene("Title");
    auto* game = E().FindComponent<StartGame>();
    ASSERT_NE(game, nullptr);
    // The time and speed are set before the first Step, so the whole spin runs with them.
    game->timeStopRotate = 3.0f;
    game->rotateSpeed = c.speed;
    Object& spinner = game->object();
    Object* start = game->start_button.Get();
    Object* loading = game->temp_box.Get();
    ASSERT_FALSE(Shown(start));
    // Negative means not seen yet, so only the first frame with the button shown is recorded.
    float shownAt = -1.0f;
    while (E().Time() < 5.0f) {
      Step();
      if (shownAt < 0 && Shown(start)) {
        shownAt = E().Time();
        EXPECT_FALSE(Shown(loading));
      }
      // Checked only up to 2.9 seconds, a little before the stop at 3, so that frame rounding
      // cannot decide the result.
      if (E().Time() < 2.9f) {
        EXPECT_TRUE(game->Enabled());
      }
    }
    EXPECT_FALSE(game->Enabled());
    // The spin may end up to one frame early or late, so the tolerance is the angle turned in one
    // frame.
    EXPECT_NEAR(spinner.LocalRotation(), c.turned, std::abs(c.speed) * kFrame + 1e-3f);
    // The button appears 0.2 seconds after the spin's 3 seconds are over.
    EXPECT_NEAR(shownAt, 3.2f, kFrame + 1e-4f);
    Click("ButtonStart");
    Step(3);
    EXPECT_EQ(E().ActiveSceneName(), "Home");
    engine.reset();
  }
}

}  // namespace
}  // namespace ps::testing
