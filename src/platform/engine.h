// The engine: owns the objects of the running scene, runs the frame contract, keeps game time,
// loads scenes, and hosts the systems (physics, UI, audio, rendering) that plug into a frame.
//
// One frame, in order: input and UI pointer events; physics in fixed 1/60 s steps with contacts
// delivered after each step; start calls; frame updates; timed sequences; deferred destroys and
// the requested scene load; rendering and the GUI pass. Everything runs on one thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/sequence.h"

namespace ps {

class Camera;
class Renderer;

// A part of the engine that joins the frame at fixed points. Systems outlive scenes.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnSceneUnloaded() {}    // the old scene's objects are gone
  virtual void OnSceneLoading() {}     // before the new scene is built (fresh physics world)
  virtual void InputPhase() {}         // step 1: widgets receive pointer events
  virtual void PhysicsPhase(float) {}  // step 2: given this frame's duration
  virtual void AfterFrame() {}         // after step 6: audio follows its sources
  virtual void Render(Renderer&) {}    // step 7, in the order systems were added
};

using SceneBuilder = std::function<void(Engine&)>;
// A template builds an object tree on demand as a child of `parent` (or a root when null).
using Template = std::function<Object*(Engine&, Object* parent)>;

struct SceneInfo {
  int index = -1;
  std::string name;
  SceneBuilder build;
};

class Engine {
 public:
  static constexpr float kFixedStep = 1.0f / 60.0f;
  static constexpr int kMaxStepsPerFrame = 4;

  explicit Engine(std::unique_ptr<PreferenceStore> prefs = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- objects ---
  Object* CreateObject(std::string name, Object* parent = nullptr);
  Object* Instantiate(const std::string& templateName, Object* parent = nullptr);
  // Deferred to the end of the frame; destroying what is already going does nothing.
  void Destroy(Object* object);
  void KeepAcrossLoads(Object* object);
  Object* Find(std::string_view name) const;                        // first active object in creation order
  Object* FindAnywhere(std::string_view name) const;                // inactive ones too (scene builders)
  Object* FindPath(std::string_view path) const;                    // "MainUI/Star3", inactive ones too
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;  // active objects only
  template <class T>
  T* FindComponent() const;  // first component of that type on an active object
  const std::vector<Object*>& Roots() const { return roots_; }
  // All live objects, parents before children (creation order).
  void ForEachObject(const std::function<void(Object&)>& fn) const;

  // Awake calls of components created inside a build scope wait until it closes, so that
  // scene data can fill their fields first.
  class BuildScope {
   public:
    explicit BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }
    ~BuildScope() {
      if (--engine_.buildDepth_ == 0) engine_.FlushAwake();
    }

   private:
    Engine& engine_;
  };

  // --- templates ---
  void RegisterTemplate(std::string name, Template t) { templates_[std::move(name)] = std::move(t); }
  bool HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }

  // --- scenes ---
  void RegisterScene(int index, std::string name, SceneBuilder build);
  const SceneInfo* FindScene(int index) const;
  const SceneInfo* FindScene(const std::string& name) const;
  // Opens a scene at the end of this frame. An unknown scene logs an error and changes nothing.
  void LoadScene(int index);
  void LoadScene(const std::string& name);
  // Opens a named scene in the background: it replaces the current one a frame later.
  void LoadSceneInBackground(const std::string& name);
  void LoadSceneInBackground(int index);
  // Opens a scene right now (start-up, tests). Returns false for an unknown scene.
  bool LoadSceneNow(int index);
  bool LoadSceneNow(const std::string& name);
  // Builds a one-off scene under the given index and name (level files, test fixtures).
  void LoadCustomSceneNow(int index, std::string name, const SceneBuilder& build);
  int ActiveSceneIndex() const { return sceneIndex_; }
  const std::string& ActiveSceneName() const { return sceneName_; }
  bool SceneLoadPending() const { return pendingLoad_.has_value(); }

  // --- time ---
  // Runs one frame whose duration (before the time scale) is `duration` seconds.
  void Frame(float duration);
  float Time() const { return static_cast<float>(time_); }
  double TimeExact() const { return time_; }
  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int FrameCount() const { return frameCount_; }

  // --- timed sequences ---
  void StartSequence(Component& owner, Sequence sequence);
  size_t RunningSequences() const { return sequences_.size(); }

  // --- services ---
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Log& log() { return log_; }
  const Log& log() const { return log_; }
  Random& random() { return random_; }
  PreferenceStore& prefs() { return *prefs_; }
  void SetPrefs(std::unique_ptr<PreferenceStore> prefs) { prefs_ = std::move(prefs); }
  Camera* MainCamera() const;
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size) { screenSize_ = size; }
  // Links the game asked to open, in order (the platform opener also sees them).
  std::vector<std::string>& openedLinks() { return openedLinks_; }
  std::function<void(const std::string&)> linkOpener;

  // --- systems ---
  template <class T, class... Args>
  T* AddSystem(Args&&... args);
  template <class T>
  T* GetSystem() const;
  void RenderFrame(Renderer& renderer);
  void RunGuiPass(Gui& gui);

  // --- contacts (called by physics after a step) ---
  enum class ContactKind { kTriggerEnter, kTriggerExit, kCollisionEnter, kCollisionExit };
  void DeliverContact(Object* receiver, ContactKind kind, const Contact& contact);

  // Called by Component/Object; not for game code.
  void RegisterComponent(Component* c);
  void OnActivated(Object* object);
  void OnEnabledChanged(Component* c);

 private:
  struct RunningSequence {
    ObjectRef owner;
    Sequence sequence;
    size_t step = 0;
    double waitEnd = 0.0;
    bool waiting = false;
    int waitFrame = 0;  // a wait never ends in the frame that began it
  };
  struct PendingLoad {
    std::optional<int> index;
    std::string name;
    int framesLeft = 0;
  };

  void RunStarts();
  void RunUpdates();
  void RunSequences();
  // Runs steps of `s` until a wait that has not ended; true when the sequence is finished.
  bool Advance(RunningSequence& s);
  void FlushDestroyed();
  void DestroyNow(Object* object);
  void DoSceneLoad(const PendingLoad& load);
  void BuildScene(int index, const std::string& name, const SceneBuilder& build);
  void FlushAwake();
  void Awake(Component* c);
  void RequestLoad(PendingLoad load);

  std::vector<std::unique_ptr<Object>> objects_;  // creation order
  std::vector<Object*> roots_;
  std::vector<Component*> components_;  // creation order; null once destroyed
  std::vector<Component*> awakeQueue_;
  std::vector<Object*> destroyQueue_;
  int buildDepth_ = 0;
  uint64_t nextOrder_ = 1;

  std::map<std::string, Template> templates_;
  std::vector<SceneInfo> scenes_;
  std::optional<PendingLoad> pendingLoad_;
  int sceneIndex_ = -1;
  std::string sceneName_;

  double time_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  int targetFrameRate_ = -1;
  int frameCount_ = 0;
  bool firstFrame_ = true;
  bool inFrame_ = false;

  std::vector<std::unique_ptr<RunningSequence>> sequences_;
  Input input_;
  Log log_;
  Random random_;
  std::unique_ptr<PreferenceStore> prefs_;
  Vec2 screenSize_{1080.0f, 1920.0f};
  std::vector<std::string> openedLinks_;

  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
};

template <class T>
T* Engine::FindComponent() const {
  for (Component* c : components_)
    if (c && !c->object().DestroyPending() && c->object().ActiveInHierarchy())
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <class T, class... Args>
T* Engine::AddSystem(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  systems_.emplace_back(std::type_index(typeid(T)), std::move(owned));
  return raw;
}

template <class T>
T* Engine::GetSystem() const {
  for (const auto& [type, system] : systems_)
    if (auto* t = dynamic_cast<T*>(system.get())) return t;
  return nullptr;
}

}  // namespace ps
