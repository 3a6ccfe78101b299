/*
 * Keeps the object trees, the flat component list and the scene list, and drives them through each
 * frame. Lifecycle calls hang on flags set on components and objects, which the loops test before
 * calling into game code. Destroys and scene loads requested during a frame are queued and carried
 * out near its end, so the passes before that can hold plain pointers. Building a scene or
 * template holds back Awake calls until the outermost build scope closes. Sequences share the
 * engine's scaled clock and frame counter.
 */
#include "platform/engine.h"

#include <algorithm>
#include <unordered_set>

#include "platform/camera.h"

namespace ps {

Engine::Engine(std::unique_ptr<PreferenceStore> prefs) : prefs_(std::move(prefs)) {
  // Without a store, preferences live in memory, so prefs() has an object to return.
  if (!prefs_) prefs_ = std::make_unique<MemoryStore>();
}

Engine::~Engine() {
  // Components first (they may release physics bodies), then the systems that own worlds.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
    for (auto& c : (*it)->components_)
      if (!c->destroyed_) {
        // Set before the callback, so code that OnDestroy calls already sees the component as
        // destroyed.
        c->destroyed_ = true;
        c->OnDestroy();
      }
  // The lists that refer to objects are emptied first. The objects then go newest first, so one
  // created under a parent is deleted before that parent.
  sequences_.clear();
  roots_.clear();
  components_.clear();
  while (!objects_.empty()) objects_.pop_back();
  systems_.clear();
}

// ---------------------------------------------------------------- objects

Object* Engine::CreateObject(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object* o = objects_.back().get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  return o;
}

Object* Engine::Instantiate(const std::string& templateName, Object* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    log_.Error("Unknown template '" + templateName + "'");
    return nullptr;
  }
  // Holds back Awake while the template fills its tree. If this is the outermost scope, the new
  // components on active objects awake before the caller receives the pointer; inside a scene
  // build they wait for the whole scene.
  BuildScope scope(*this);
  return it->second(*this, parent);
}

void Engine::Destroy(Object* object) {
  // The pending flag keeps an object from being queued twice.
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyQueue_.push_back(object);
}

// Marks the topmost ancestor, because BuildScene tests the keep flag on roots only; the whole tree
// therefore survives with it. The object must not be null.
void Engine::KeepAcrossLoads(Object* object) {
  while (object->parent_) object = object->parent_;
  object->keep_ = true;
}

Object* Engine::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->name_ == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

Object* Engine::FindAnywhere(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->name_ == name) return o.get();
  return nullptr;
}

// For "MainUI/Star3" the head is "MainUI", matched against the roots; the loop then looks up
// "Star3" as a child and stops, as no slash is left. A path without a slash returns the root
// itself. Only the first root with a matching name is followed.
Object* Engine::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  Object* cur = nullptr;
  for (Object* r : roots_)
    if (r->name_ == head) {
      cur = r;
      break;
    }
  while (cur && slash != std::string_view::npos) {
    path = path.substr(slash + 1);
    slash = path.find('/');
    cur = cur->FindChild(path.substr(0, slash));
  }
  return cur;
}

std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (o->tag_ == tag && o->ActiveInHierarchy()) out.push_back(o.get());
  return out;
}

void Engine::ForEachObject(const std::function<void(Object&)>& fn) const {
  // Depth-first from the roots gives parents before children and siblings in order.
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // The children are read after the callback returns, so any it adds to this object are visited
    // too. The callback must not delete the object.
    fn(*o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
}

Camera* Engine::MainCamera() const {
  return FindComponent<Camera>();
}

// ---------------------------------------------------------------- components

void Engine::RegisterComponent(Component* c) {
  c->order_ = nextOrder_++;
  components_.push_back(c);
  // A component on an inactive object stays unawoken here; OnActivated picks it up later.
  if (c->object_->ActiveInHierarchy()) Awake(c);
}

void Engine::Awake(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  if (buildDepth_ > 0) {
    awakeQueue_.push_back(c);
    return;
  }
  // Set before the call, so activating the object from within Awake cannot awake the component
  // twice.
  c->awoken_ = true;
  c->Awake();
}

void Engine::FlushAwake() {
  // Taking the queue out first lets an Awake callback instantiate templates, which fill and flush
  // the member queue while this loop runs. Components on inactive objects are dropped here and
  // awake on activation.
  auto queue = std::move(awakeQueue_);
  awakeQueue_.clear();
  for (Component* c : queue)
    if (!c->awoken_ && !c->destroyed_ && c->object_->ActiveInHierarchy()) {
      c->awoken_ = true;
      c->Awake();
    }
}

void Engine::OnActivated(Object* object) {
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // An inactive object hides its whole subtree, so nothing below it awakes.
    if (!o->active_) continue;
    for (auto& c : o->components_) Awake(c.get());
    for (Object* child : o->children_) stack.push_back(child);
  }
}

void Engine::OnEnabledChanged(Component* c) {
  if (c->object_->ActiveInHierarchy()) c->OnEnabledChanged();
}

void Engine::DeliverContact(Object* receiver, ContactKind kind, const Contact& contact) {
  if (!receiver || receiver->destroyPending_ || !receiver->ActiveInHierarchy()) return;
  // Index loop: a callback may add components to the receiver.
  for (size_t i = 0; i < receiver->components_.size(); ++i) {
    // Components are held by pointer, so this one stays valid if the vector grows. The size is
    // read again each turn, so a component added by a callback gets the same contact.
    Component* c = receiver->components_[i].get();
    if (c->destroyed_) continue;
    switch (kind) {
      case ContactKind::kTriggerEnter:
        c->OnTriggerEnter(contact);
        break;
      case ContactKind::kTriggerExit:
        c->OnTriggerExit(contact);
        break;
      case ContactKind::kCollisionEnter:
        c->OnCollisionEnter(contact);
        break;
      case ContactKind::kCollisionExit:
        c->OnCollisionExit(contact);
        break;
    }
  }
}

// ---------------------------------------------------------------- frame

void Engine::Frame(float duration) {
  unscaledDeltaTime_ = duration;
  deltaTime_ = duration * timeScale_;
  // The clock stays at 0 through the first frame although deltaTime_ is set: with frames of 0.02 s
  // at scale 1, the second frame runs at time 0.02.
  if (firstFrame_)
    firstFrame_ = false;
  else
    time_ += deltaTime_;

  // Advance reads this to tell a wait begun inside a frame from one begun between frames.
  inFrame_ = true;
  for (auto& [type, s] : systems_) s->InputPhase();
  for (auto& [type, s] : systems_) s->PhysicsPhase(deltaTime_);
  RunStarts();
  RunUpdates();
  RunSequences();
  FlushDestroyed();
  if (pendingLoad_) {
    // A normal load has 0 frames left and happens in the frame that requested it. A background
    // load requested during frame 5 counts down from 1 at the end of that frame and is built at
    // the end of frame 6.
    if (pendingLoad_->framesLeft > 0) {
      --pendingLoad_->framesLeft;
    } else {
      // The request is copied and cleared before building, so a load requested by the new scene's
      // own code is kept for the next frame.
      PendingLoad load = *pendingLoad_;
      pendingLoad_.reset();
      DoSceneLoad(load);
    }
  }
  for (auto& [type, s] : systems_) s->AfterFrame();
  inFrame_ = false;
  ++frameCount_;
}

void Engine::RunStarts() {
  // The size is read each turn, so a component created by another's Start can start in the same
  // pass and be updated this frame.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || c->started_ || !c->enabled_ || c->destroyed_ || !c->awoken_) continue;
    if (!c->object_->ActiveInHierarchy()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Engine::RunUpdates() {
  // The count is fixed up front: components created during an Update wait for the next frame,
  // where RunStarts reaches them first.
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->enabled_ || c->destroyed_) continue;
    if (!c->object_->ActiveInHierarchy()) continue;
    c->Update();
  }
}

void Engine::RenderFrame(Renderer& renderer) {
  for (auto& [type, s] : systems_) s->Render(renderer);
}

void Engine::RunGuiPass(Gui& gui) {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->object_->ActiveInHierarchy()) c->OnGui(gui);
  }
}

// ---------------------------------------------------------------- sequences

void Engine::StartSequence(Component& owner, Sequence sequence) {
  auto running = std::make_unique<RunningSequence>();
  // The owner is the object, not the component, so disabling the component does not stop its
  // sequence.
  running->owner = &owner.object();
  running->sequence = std::move(sequence);
  // The first steps run at once, inside the caller; only a sequence that stops at a wait is
  // stored.
  if (!Advance(*running)) sequences_.push_back(std::move(running));
}

bool Engine::Advance(RunningSequence& s) {
  const auto& steps = s.sequence.Steps();
  while (s.step < steps.size()) {
    const Sequence::Step& step = steps[s.step];
    switch (step.kind) {
      case Sequence::Kind::kAction:
        ++s.step;
        step.action();
        break;
      case Sequence::Kind::kWait:
        // The first visit records the end time and later visits test it. The clock is scaled, so a
        // time scale of 0 holds waits open.
        if (!s.waiting) {
          s.waiting = true;
          s.waitEnd = time_ + step.seconds;
          // A wait begun inside a frame cannot end in that same frame.
          s.waitFrame = inFrame_ ? frameCount_ : frameCount_ - 1;
          return false;
        }
        // A zero-second wait begun inside frame 5 has waitFrame 5 and ends in frame 6 at the
        // earliest. Begun between frames, when the counter already reads 6, it also gets 5 and may
        // end in frame 6.
        if (frameCount_ <= s.waitFrame || time_ < s.waitEnd) return false;
        s.waiting = false;
        ++s.step;
        break;
      case Sequence::Kind::kWaitUntil:
        // A condition that already holds costs no frame; otherwise it is tested again on the next
        // pass.
        if (!step.condition()) return false;
        ++s.step;
        break;
    }
  }
  return true;
}

void Engine::RunSequences() {
  // Index loop with pointers that stay put: an action may start further sequences.
  for (size_t i = 0; i < sequences_.size(); ++i) {
    RunningSequence* s = sequences_[i].get();
    Object* owner = s->owner.Get();
    if (!owner || owner->destroyPending_) {
      // Moves to the end to mark the sequence as finished; erasing it here would shift the entries
      // still to be visited.
      s->step = s->sequence.Steps().size();
      continue;
    }
    // The clock keeps running meanwhile, so a wait may be over as soon as the owner is active
    // again.
    if (!owner->ActiveInHierarchy()) continue;  // paused while inactive
    Advance(*s);
  }
  std::erase_if(sequences_, [](const std::unique_ptr<RunningSequence>& s) {
    return s->step >= s->sequence.Steps().size() || !s->owner.Get();
  });
}

// ---------------------------------------------------------------- destroy

void Engine::FlushDestroyed() {
  // Repeats because an OnDestroy callback may queue further objects.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (Object* o : queue) DestroyNow(o);
  }
}

void Engine::DestroyNow(Object* object) {
  // Collect the subtree, parents first.
  std::vector<Object*> doomed;
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Marks every descendant too, so a Destroy call on one of them from a callback is ignored.
    o->destroyPending_ = true;
    doomed.push_back(o);
    for (Object* child : o->children_) stack.push_back(child);
  }
  // All callbacks run before anything in the subtree is unlinked or deleted, so they can still
  // reach its other objects.
  for (Object* o : doomed)
    for (auto& c : o->components_)
      if (!c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
  if (Object* p = object->parent_)
    std::erase(p->children_, object);
  else
    std::erase(roots_, object);
  std::unordered_set<Object*> set(doomed.begin(), doomed.end());
  // The engine's own lists hold plain pointers, so they are purged before the objects are deleted.
  std::erase_if(components_, [&](Component* c) { return set.count(c->object_) > 0; });
  std::erase_if(awakeQueue_, [&](Component* c) { return set.count(c->object_) > 0; });
  std::erase_if(destroyQueue_, [&](Object* o) { return set.count(o) > 0; });
  // Children are deleted before their parents: a collider may need its parent's body.
  std::vector<std::unique_ptr<Object>> owned;
  std::erase_if(objects_, [&](std::unique_ptr<Object>& o) {
    if (!set.count(o.get())) return false;
    owned.push_back(std::move(o));
    return true;
  });
  while (!owned.empty()) owned.pop_back();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int index, std::string name, SceneBuilder build) {
  // Registering an index again replaces its scene. This changes the vector, so pointers from
  // FindScene do not outlast it.
  std::erase_if(scenes_, [&](const SceneInfo& s) { return s.index == index; });
  scenes_.push_back({index, std::move(name), std::move(build)});
}

const SceneInfo* Engine::FindScene(int index) const {
  for (const auto& s : scenes_)
    if (s.index == index) return &s;
  return nullptr;
}

const SceneInfo* Engine::FindScene(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

void Engine::RequestLoad(PendingLoad load) {
  // An index takes precedence over a name. Checking now means an unknown scene leaves an earlier
  // pending request in place, while a known one replaces it.
  const SceneInfo* info = load.index ? FindScene(*load.index) : FindScene(load.name);
  if (!info) {
    log_.Error("Scene " + (load.index ? std::to_string(*load.index) : "'" + load.name + "'") +
               " is not in the build; staying on the current scene");
    return;
  }
  pendingLoad_ = load;
}

void Engine::LoadScene(int index) {
  RequestLoad({index, "", 0});
}
void Engine::LoadScene(const std::string& name) {
  RequestLoad({std::nullopt, name, 0});
}
void Engine::LoadSceneInBackground(const std::string& name) {
  RequestLoad({std::nullopt, name, 1});
}
void Engine::LoadSceneInBackground(int index) {
  RequestLoad({index, "", 1});
}

bool Engine::LoadSceneNow(int index) {
  const SceneInfo* info = FindScene(index);
  if (!info) {
    log_.Error("Scene " + std::to_string(index) + " is not in the build");
    return false;
  }
  // Copied because the builder may register scenes, which would invalidate the pointer.
  SceneInfo copy = *info;
  BuildScene(copy.index, copy.name, copy.build);
  return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
  const SceneInfo* info = FindScene(name);
  if (!info) {
    log_.Error("Scene '" + name + "' is not in the build");
    return false;
  }
  SceneInfo copy = *info;
  BuildScene(copy.index, copy.name, copy.build);
  return true;
}

void Engine::LoadCustomSceneNow(int index, std::string name, const SceneBuilder& build) {
  BuildScene(index, std::move(name), build);
}

void Engine::DoSceneLoad(const PendingLoad& load) {
  const SceneInfo* info = load.index ? FindScene(*load.index) : FindScene(load.name);
  if (!info) return;
  SceneInfo copy = *info;  // the builder may register scenes
  BuildScene(copy.index, copy.name, copy.build);
}

void Engine::BuildScene(int index, const std::string& name, const SceneBuilder& build) {
  // Queued destroys finish first, so the roots gathered below are ones that remain.
  FlushDestroyed();
  // Gathered into a separate list because DestroyNow removes each root from roots_.
  std::vector<Object*> old;
  for (Object* r : roots_)
    if (!r->keep_) old.push_back(r);
  for (Object* r : old) DestroyNow(r);
  for (auto& [type, s] : systems_) s->OnSceneUnloaded();
  // Index and name change between the two system notifications, so OnSceneLoading already sees the
  // new scene's.
  sceneIndex_ = index;
  sceneName_ = name;
  for (auto& [type, s] : systems_) s->OnSceneLoading();
  // The scope closes on return, after the builder has filled in fields, and the queued Awake calls
  // run then.
  BuildScope scope(*this);
  if (build) build(*this);
}

}  // namespace ps
