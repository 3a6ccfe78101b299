// The frame contract of the engine core, driven frame by frame.
#include "platform/engine.h"

#include <gtest/gtest.h>

namespace ps {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Records every lifecycle call into a shared journal.
class Probe : public Component {
  PS_COMPONENT(Probe)
 public:
  Probe(std::vector<std::string>* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  void Awake() override { journal_->push_back(id_ + ".awake"); }
  void Start() override { journal_->push_back(id_ + ".start"); }
  void Update() override {
    ++updates;
    journal_->push_back(id_ + ".update");
    // The hook runs after the counter and the journal entry, so inside it `updates` already
    // includes the current call: 1 means the first update.
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override { journal_->push_back(id_ + ".destroy"); }
  int updates = 0;
  std::function<void()> onUpdate;

 private:
  std::vector<std::string>* journal_;
  std::string id_;
};

class EngineTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the engine: OnDestroy writes to it
  // Declared after the journal because members are destroyed in reverse order. Swapped, the
  // probes' OnDestroy would write into a vector that is already gone.
  Engine engine;

  Probe* AddProbe(Object* o, const std::string& id) { return o->AddComponent<Probe>(&journal, id); }
  void Open(const SceneBuilder& build) { engine.LoadCustomSceneNow(1, "test", build); }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  std::vector<std::string> Only(const std::string& suffix) const {
    std::vector<std::string> out;
    // Keeps the journal's order. The size test comes first because the subtraction is unsigned and
    // would wrap for an entry shorter than the suffix.
    for (const auto& j : journal)
      if (j.size() >= suffix.size() && j.compare(j.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(j);
    return out;
  }
};

TEST_F(EngineTest, AwakeWaitsForSceneDataThenStartsPrecedeUpdatesInCreationOrder) {
  Open([&](Engine& e) {
    Object* parent = e.CreateObject("Parent");
    AddProbe(parent, "p");
    Object* child = e.CreateObject("Child", parent);
    AddProbe(child, "c");
    AddProbe(e.CreateObject("Sibling"), "s");
    journal.push_back("built");
  });
  ASSERT_EQ(journal.front(), "built");  // Awake runs once the builder has filled the scene
  Frames(1);
  EXPECT_EQ(Only(".start"), (std::vector<std::string>{"p.start", "c.start", "s.start"}));
  EXPECT_EQ(Only(".update"), (std::vector<std::string>{"p.update", "c.update", "s.update"}));
  // The two lists above fix the order inside each group, so p.update is the earliest update and
  // s.start the latest start. Comparing these two positions shows that all three starts came
  // before any update.
  auto firstUpdate = std::find(journal.begin(), journal.end(), "p.update");
  auto lastStart = std::find(journal.begin(), journal.end(), "s.start");
  EXPECT_LT(lastStart, firstUpdate);
}

TEST_F(EngineTest, ComponentDisabledDuringFrameGetsNoFurtherUpdates) {
  Probe* a = nullptr;
  Probe* b = nullptr;
  Open([&](Engine& e) {
    a = AddProbe(e.CreateObject("A"), "a");
    b = AddProbe(e.CreateObject("B"), "b");
  });
  // Probe a was created first and updates first, so its hook reaches b before b has had its turn.
  a->onUpdate = [&] { b->SetEnabled(false); };
  Frames(3);
  EXPECT_EQ(a->updates, 3);
  EXPECT_EQ(b->updates, 0);  // disabled before its first update, in the same frame
}

TEST_F(EngineTest, InactiveObjectsGetNothingAndAreNotFound) {
  Probe* p = nullptr;
  Object* o = nullptr;
  Open([&](Engine& e) {
    o = e.CreateObject("Hidden");
    o->SetActive(false);
    p = AddProbe(o, "h");
    o->SetTag("Box");
  });
  Frames(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(engine.Find("Hidden"), nullptr);
  EXPECT_TRUE(engine.FindAllWithTag("Box").empty());
  EXPECT_EQ(engine.FindComponent<Probe>(), nullptr);
  o->SetActive(true);
  Frames(1);
  // Awake was held back, not dropped: once the object is active, all three calls arrive by the end
  // of a single frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"h.awake", "h.start", "h.update"}));
  EXPECT_EQ(engine.FindComponent<Probe>(), p);
}

TEST_F(EngineTest, DestroyIsDeferredToFrameEndAndHandlesReadNone) {
  Object* doomed = nullptr;
  Object* child = nullptr;
  Open([&](Engine& e) {
    doomed = e.CreateObject("Doomed");
    child = e.CreateObject("Child", doomed);
    AddProbe(child, "c");
    AddProbe(e.CreateObject("Killer"), "k");
  });
  ObjectRef ref(doomed), childRef(child);
  Ref<Probe> probe(child->GetComponent<Probe>());
  engine.FindComponent<Probe>();
  bool seenDuringFrame = false;
  static_cast<Probe*>(engine.Find("Killer")->Components()[0].get())->onUpdate = [&] {
    // In the second frame the handle is already empty, so the hook returns here and passes nothing
    // more to Destroy.
    if (!ref) return;
    engine.Destroy(ref.Get());
    engine.Destroy(ref.Get());  // a second destroy is harmless
    seenDuringFrame = engine.Find("Doomed") != nullptr;
  };
  Frames(1);
  EXPECT_TRUE(seenDuringFrame);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probe);
  EXPECT_EQ(engine.Find("Doomed"), nullptr);
  // One entry despite two Destroy calls: the child went with its parent, its OnDestroy ran once,
  // and the killer's probe lives on.
  EXPECT_EQ(Only(".destroy"), (std::vector<std::string>{"c.destroy"}));
  Frames(1);
  engine.Destroy(nullptr);
}

TEST_F(EngineTest, SceneLoadEndsEverythingButKeptObjects) {
  engine.RegisterScene(2, "Second", [&](Engine& e) { AddProbe(e.CreateObject("New"), "n"); });
  ObjectRef kept, lost;
  Open([&](Engine& e) {
    Object* k = e.CreateObject("Kept");
    // Just the parent is marked. Its child has to survive with it, which the lookup of KeptChild
    // checks at the end.
    e.KeepAcrossLoads(k);
    AddProbe(e.CreateObject("KeptChild", k), "kc");
    kept = k;
    lost = e.CreateObject("Lost");
  });
  Frames(1);
  engine.LoadScene("Second");
  EXPECT_TRUE(lost);  // the load happens at the end of the frame
  Frames(1);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(lost);
  EXPECT_EQ(engine.ActiveSceneIndex(), 2);
  EXPECT_NE(engine.Find("KeptChild"), nullptr);
  EXPECT_NE(engine.Find("New"), nullptr);
}

TEST_F(EngineTest, UnknownSceneLogsAndStays) {
  Open([&](Engine& e) { e.CreateObject("Here"); });
  engine.LoadScene(77);
  engine.LoadScene("Nowhere");
  Frames(2);
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  EXPECT_NE(engine.Find("Here"), nullptr);
  ASSERT_EQ(engine.log().Lines().size(), 2u);
  EXPECT_EQ(engine.log().Lines()[0].level, Log::Level::kError);
}

TEST_F(EngineTest, BackgroundLoadCompletesAFrameLater) {
  engine.RegisterScene(3, "Menu", [](Engine& e) { e.CreateObject("MenuRoot"); });
  Open([](Engine&) {});
  engine.LoadSceneInBackground("Menu");
  // The first frame still ends in scene 1 and the second brings the menu, whereas a plain
  // LoadScene switches by the end of the first.
  Frames(1);
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  Frames(1);
  EXPECT_EQ(engine.ActiveSceneName(), "Menu");
}

// A sequence of `wait` seconds started at frame 0 resumes at the first frame at or past it.
TEST_F(EngineTest, SequenceResumesInFirstFrameAtOrPastItsWait) {
  Probe* p = nullptr;
  Open([&](Engine& e) { p = AddProbe(e.CreateObject("Timer"), "t"); });
  std::vector<int> resumedAt;
  p->onUpdate = [&] {
    // Without this test each of the 30 updates would start another sequence. Frame 15 comes too
    // early to resume, as 15/60 = 0.25 s.
    if (p->updates == 1)
      p->StartSequence(Sequence{}.Wait(0.26f).Then([&] { resumedAt.push_back(engine.FrameCount()); }));
  };
  Frames(30);
  ASSERT_EQ(resumedAt.size(), 1u);
  // Frame 16 is the first whose game time (16/60 = 0.2667 s) reaches 0.26 s.
  EXPECT_EQ(resumedAt[0], 16);
}

TEST_F(EngineTest, SequencesRunSideBySideAndSurviveDisabling) {
  Probe* p = nullptr;
  Open([&](Engine& e) { p = AddProbe(e.CreateObject("Timer"), "t"); });
  std::vector<std::string> order;
  p->StartSequence(Sequence{}.Wait(0.5f).Then([&] { order.push_back("long"); }));
  p->StartSequence(
      Sequence{}.Then([&] { order.push_back("now"); }).Wait(0.1f).Then([&] { order.push_back("short"); }));
  EXPECT_EQ(order, (std::vector<std::string>{"now"}));  // leading actions run at once
  // Disabling the component stops its updates but not its sequences. The 40 frames run up to 39/60
  // = 0.65 s, enough for both waits, and the short one ends first although it was started second.
  p->SetEnabled(false);
  Frames(40);
  EXPECT_EQ(order, (std::vector<std::string>{"now", "short", "long"}));
}

TEST_F(EngineTest, SequencesPauseWhileInactiveAndEndWithTheirObject) {
  Object* o = nullptr;
  Probe* p = nullptr;
  Open([&](Engine& e) {
    o = e.CreateObject("Owner");
    p = AddProbe(o, "o");
  });
  int fired = 0;
  p->StartSequence(Sequence{}.Wait(0.1f).Then([&] { ++fired; }));
  o->SetActive(false);
  Frames(30);
  EXPECT_EQ(fired, 0);
  o->SetActive(true);
  // One frame is enough because game time went on during the 30 inactive frames, about 0.5 s
  // against a wait of 0.1 s. The wait does not begin anew when the object becomes active.
  Frames(1);
  EXPECT_EQ(fired, 1);
  p->StartSequence(Sequence{}.Wait(0.1f).Then([&] { ++fired; }));
  // The object goes at the end of the next frame, well before the new 0.1 s wait is over, so the
  // action is dropped with it.
  engine.Destroy(o);
  Frames(30);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(engine.RunningSequences(), 0u);
}

TEST_F(EngineTest, TimeScaleZeroHoldsGameTimeAndSequences) {
  Probe* p = nullptr;
  Open([&](Engine& e) { p = AddProbe(e.CreateObject("Timer"), "t"); });
  Frames(1);
  int fired = 0;
  p->StartSequence(Sequence{}.Wait(0.2f).Then([&] { ++fired; }));
  float before = engine.Time();
  engine.SetTimeScale(0.0f);
  Frames(60);
  EXPECT_EQ(engine.Time(), before);
  EXPECT_EQ(engine.DeltaTime(), 0.0f);
  EXPECT_EQ(fired, 0);
  engine.SetTimeScale(1.0f);
  // 13 frames give 13/60 = 0.217 s, just past the wait. 12 would land on 0.2 s itself, where float
  // rounding decides.
  Frames(13);
  EXPECT_EQ(fired, 1);
}

TEST_F(EngineTest, LongFrameIsNotCapped) {
  Probe* p = nullptr;
  Open([&](Engine& e) { p = AddProbe(e.CreateObject("Timer"), "t"); });
  // Uses up frame 0, which leaves game time at 0, so the next frame moves the clock by its full 5
  // s.
  Frames(1);
  int fired = 0;
  p->StartSequence(Sequence{}.Wait(3.0f).Then([&] { ++fired; }));
  engine.Frame(5.0f);
  EXPECT_FLOAT_EQ(engine.DeltaTime(), 5.0f);
  EXPECT_NEAR(engine.Time(), 5.0f, 1e-5);  // frame 0 is at time 0; this frame lasts 5 s
  EXPECT_EQ(fired, 1);
}

TEST_F(EngineTest, WorldTransformFollowsParents) {
  Object* parent = nullptr;
  Object* child = nullptr;
  Open([&](Engine& e) {
    parent = e.CreateObject("P");
    child = e.CreateObject("C", parent);
  });
  parent->SetLocalPosition({1, 2, 3});
  parent->SetLocalRotation(90);
  parent->SetLocalScale({2, 2, 1});
  child->SetLocalPosition({1, 0, 1});
  // Scale, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90 degrees to (0,
  // 2) and moves by (1, 2) to (1, 4). In z, where the scale is 1, the offsets add up to 4.
  Vec3 w = child->Position();
  EXPECT_NEAR(w.x, 1.0f, 1e-5);
  EXPECT_NEAR(w.y, 4.0f, 1e-5);
  EXPECT_NEAR(w.z, 4.0f, 1e-5);
  // A world position takes the same steps backwards: less the parent's place it is (-4, 0), turned
  // back (0, 4), halved (0, 2), which becomes the local x and y.
  child->SetPosition({-3, 2, 0});
  EXPECT_NEAR(child->Position().x, -3.0f, 1e-5);
  EXPECT_NEAR(child->Position().y, 2.0f, 1e-5);
  EXPECT_EQ(engine.FindPath("P/C"), child);
  EXPECT_EQ(child->Path(), "P/C");
}

TEST(RandomTest, SeededSourceRepeatsAndStaysInRange) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    // The upper bound is excluded, so Range(1, 3) yields 1 or 2. Both sources draw once per round,
    // which keeps them in step.
    int v = a.Range(1, 3);
    EXPECT_EQ(v, b.Range(1, 3));
    EXPECT_TRUE(v == 1 || v == 2);
  }
}

}  // namespace
}  // namespace ps
