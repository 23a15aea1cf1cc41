/*
 * Runs the frame loop and owns the game objects from creation to release. Each frame advances the
 * clock, runs posted work and fixed steps, then starts, updates, rendering, deferred destruction
 * and at last a requested scene change. Callbacks may create, disable or destroy things at nearly
 * any point, so lists are swapped out, copied or walked by index, and removal from the update list
 * leaves null slots. Awake is held back while a template or scene is being built, and destruction
 * marks a whole subtree before its callbacks run.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"

namespace engine {
namespace {
// Several engines can be alive at once. RunFrame, LoadSceneNow and the destructor make their own
// engine current and put the former one back afterwards.
Engine* currentEngine = nullptr;

// Engines alive in this process, oldest first; when the current one goes, the newest
// remaining one becomes current.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}

// Objects created by Start create more objects whose Start must also run before Update; a
// chain longer than this is a bug in the game, not something to loop on forever.
constexpr int MAX_START_ROUNDS = 64;
}  // namespace

// Destroy flags each object of a subtree, so looking at the component's own object is enough; no
// walk up the parents is needed.
bool Engine::IsLeaving(const Component& component) {
  return component.destroyRequested_ || component.gameObject_->destroyRequested_;
}

namespace detail {
WaitClock CurrentWaitClock() { return Engine::Current().Routines().WaitClockNow(); }
}  // namespace detail

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.randomSeed) {
  LiveEngines().push_back(this);
  currentEngine = this;
}

Engine::~Engine() {
  Engine* outer = currentEngine;
  // OnDisable and OnDestroy run below and may ask for Engine::Current(), which has to be the
  // engine that is going away.
  currentEngine = this;
  shuttingDown_ = true;
  // Destroy everything, roots first so each subtree goes with its callbacks.
  while (!objects_.empty()) {
    GameObject* root = nullptr;
    // DestroyNow removes a whole subtree and reorders objects_, so the search starts over after
    // each root.
    for (const auto& object : objects_) {
      if (object->transform().Parent() == nullptr) {
        root = object.get();
        break;
      }
    }
    DestroyNow(root != nullptr ? root : objects_.back().get());
  }
  std::erase(LiveEngines(), this);
  currentEngine = outer != this ? outer : (LiveEngines().empty() ? nullptr : LiveEngines().back());
}

Engine& Engine::Current() { return *currentEngine; }
Engine* Engine::CurrentOrNull() { return currentEngine; }

SettingsStore& Engine::Settings() {
  // Created on first use, so an engine that never asks for settings builds no store.
  if (!settings_) {
    settings_ = std::make_unique<SettingsStore>(options_.settingsFile.empty() ? SettingsStore::DefaultFile()
                                                                              : options_.settingsFile);
  }
  return *settings_;
}

void Engine::RunFrame(float realDeltaSeconds) {
  Engine* outer = currentEngine;
  currentEngine = this;

  // A long stall is cut to maximumDeltaTime and a negative delta becomes 0. With a maximum of 0.1,
  // a 0.5 s stall advances the game by 0.1 s.
  const float unscaled = std::clamp(realDeltaSeconds, 0.0f, clock_.maximumDeltaTime);
  clock_.frameCount += 1;
  clock_.unscaledDeltaTime = unscaled;
  clock_.deltaTime = unscaled * clock_.timeScale;
  clock_.unscaledTime += unscaled;
  clock_.time += clock_.deltaTime;

  input_.BeginFrame();
  ForEachModule([](EngineModule& module) { module.BeginFrame(); });
  DrainPosted();

  RunFixedSteps();

  // Needed even after RunFixedSteps: a short frame may run no fixed step, and a step's own
  // callbacks may enable new components.
  RunPendingStarts();
  CallUpdates(&Component::Update);
  routines_.Resume(RoutinePhase::Frame);
  CallUpdates(&Component::LateUpdate);
  ForEachModule([](EngineModule& module) { module.Render(); });
  routines_.Resume(RoutinePhase::EndOfFrame);
  // Comes after every update, render and routine pass, so pointers to objects destroyed with
  // Destroy during the frame stay usable until here.
  ProcessDestroys();
  if (!requestedScene_.empty()) {
    // The request is cleared before the change, so a LoadScene call made while the new scene wakes
    // up is kept for the next frame.
    const std::string name = std::exchange(requestedScene_, {});
    ChangeScene(name);
  }
  currentEngine = outer;
}

void Engine::RunFixedSteps() {
  clock_.fixedAccumulator += static_cast<double>(clock_.deltaTime);
  const double step = clock_.fixedDeltaTime;
  // The time a fixed step consumes is its own; a tiny epsilon keeps 0.02 s frames from
  // alternating between zero and two steps because of rounding.
  while (step > 0.0 && clock_.fixedAccumulator + 1e-9 >= step) {
    // With a step of 0.02 and a delta of 0.05, two steps run and 0.01 stays for the next frame,
    // giving a stepBlend of 0.5.
    clock_.fixedAccumulator -= step;
    clock_.inFixedStep = true;
    clock_.fixedTime += step;
    clock_.fixedStepCount += 1;
    RunPendingStarts();
    CallUpdates(&Component::FixedUpdate);
    ForEachModule([this](EngineModule& module) { module.FixedStep(clock_.fixedDeltaTime); });
    routines_.NoteFixedStepDone();
    routines_.Resume(RoutinePhase::FixedStep);
    clock_.inFixedStep = false;
  }
  // The epsilon may let a step run on slightly too little time, which leaves a tiny negative rest.
  if (clock_.fixedAccumulator < 0.0) clock_.fixedAccumulator = 0.0;
  clock_.stepBlend = step > 0.0 ? static_cast<float>(std::min(clock_.fixedAccumulator / step, 1.0)) : 1.0f;
}

void Engine::DrainPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    // The lock covers only the swap. Work that calls Post itself therefore does not block on the
    // mutex, and its new item runs in the next frame.
    work.swap(posted_);
  }
  for (auto& item : work) item();
}

void Engine::Post(std::function<void()> work) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
}

// ---------------------------------------------------------------------------------------
// Updates and starts

void Engine::RegisterUpdates(Component* component) {
  if (component->updateSlot_ != SIZE_MAX) return;
  component->updateSlot_ = updates_.size();
  updates_.push_back(component);
}

void Engine::UnregisterUpdates(Component* component) {
  if (component->updateSlot_ == SIZE_MAX) return;
  // The slot is emptied rather than erased, because CallUpdates may be walking the list by index
  // right now.
  updates_[component->updateSlot_] = nullptr;
  component->updateSlot_ = SIZE_MAX;
  updatesNeedCompact_ = true;
}

void Engine::CompactUpdates() {
  if (!updatesNeedCompact_) return;
  updatesNeedCompact_ = false;
  std::size_t write = 0;
  for (Component* component : updates_) {
    if (component == nullptr) continue;
    // Order is kept while live entries slide down: [A, null, B] becomes [A, B] and B's slot
    // changes from 2 to 1. The stored slot must follow, or UnregisterUpdates would clear another
    // component's entry.
    component->updateSlot_ = write;
    updates_[write++] = component;
  }
  updates_.resize(write);
}

void Engine::CallUpdates(void (Component::*callback)()) {
  CompactUpdates();
  // Components enabled during this pass join from the next pass; disabled ones leave a
  // null slot, so indices stay valid while callbacks change the list.
  const std::size_t count = updates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = updates_[i];
    // A component that is registered but has not had its Start is passed over until
    // RunPendingStarts has reached it.
    if (component == nullptr || !component->started_ || IsLeaving(*component)) continue;
    (component->*callback)();
  }
  CompactUpdates();
}

void Engine::QueueStart(Component* component) { pendingStarts_.emplace_back(component); }

void Engine::RunPendingStarts() {
  // Whatever is still queued after the last round stays in pendingStarts_ for the next call.
  for (int round = 0; round < MAX_START_ROUNDS && !pendingStarts_.empty(); ++round) {
    std::vector<Ref<Component>> batch;
    // Start may queue more components, so the batch is taken out first and the new ones form the
    // next round.
    batch.swap(pendingStarts_);
    for (const Ref<Component>& ref : batch) {
      Component* component = ref.Get();
      // A component disabled before its turn is dropped here; Sync queues it again when it is
      // enabled, as started_ is still false. Switching off and on before Start can queue it twice,
      // and started_ stops the second call.
      if (component == nullptr || component->started_ || !component->running_ || IsLeaving(*component)) continue;
      component->started_ = true;
      component->Start();
    }
  }
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* created = object.get();
  // The object remembers its index so FreeObject can remove it without a search.
  created->storageSlot_ = objects_.size();
  // A child takes its parent's scene, so one created under a persistent object also survives scene
  // changes.
  created->scene_ = parent != nullptr ? parent->gameObject().scene_ : activeScene_;
  objects_.push_back(std::move(object));
  if (parent != nullptr) created->transform().SetParent(parent, false);
  if (constructionDepth_ > 0) constructed_.emplace_back(created);
  return created;
}

void Engine::EndConstruction() {
  if (constructionDepth_ == 0) return;
  // Constructions nest, for instance when a scene builder calls Instantiate; only the outermost
  // end wakes the objects.
  if (--constructionDepth_ > 0) return;
  std::vector<Ref<GameObject>> built;
  // Awake may build further objects, which opens a construction of its own, so constructed_ has to
  // be empty by then.
  built.swap(constructed_);
  // Creation order puts parents before children, so a parent's Awake runs first.
  for (const Ref<GameObject>& ref : built) {
    if (GameObject* object = ref.Get()) {
      // The size is read on each turn because Awake may add components to the same object.
      for (std::size_t i = 0; i < object->components_.size(); ++i) object->components_[i]->Sync();
    }
  }
}

GameObject* Engine::Instantiate(std::string_view path, Vec3 position, float rotationDegrees, Transform* parent) {
  const TemplateBuilder* builder = templates_.Find(path);
  if (builder == nullptr) {
    if (!templates_.LastFindReported()) Log::Error("Unknown template '" + std::string(path) + "'");
    return nullptr;
  }
  BeginConstruction();
  GameObject* root = (*builder)(*this);
  if (root != nullptr) {
    if (parent != nullptr) root->transform().SetParent(parent, false);
    // Placed before EndConstruction, so Awake already sees the final position and rotation.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotationDegrees);
  } else {
    Log::Error("Template '" + std::string(path) + "' built no object");
  }
  EndConstruction();
  return root;
}

void Engine::Destroy(GameObject* object) {
  if (object == nullptr || object->destroyRequested_) return;
  // The object and its children are out of the game at once (no more Start or updates);
  // their memory goes at the end of the frame.
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* member : subtree) {
    member->destroyRequested_ = true;
    for (auto& component : member->components_) routines_.StopAll(component.get());
  }
  // Only the top object is queued, since DestroyNow collects the subtree again.
  pendingDestroyObjects_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (component == nullptr || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  routines_.StopAll(component);
  pendingDestroyComponents_.emplace_back(component);
}

void Engine::ProcessDestroys() {
  // OnDestroy may destroy more; keep going until nothing is pending.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    std::vector<Ref<Component>> components;
    // Swapped out because OnDisable and OnDestroy may queue more; the outer loop picks those up.
    components.swap(pendingDestroyComponents_);
    for (const Ref<Component>& ref : components) {
      if (Component* component = ref.Get()) DestroyComponentNow(component);
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(pendingDestroyObjects_);
    for (const Ref<GameObject>& ref : objects) {
      if (GameObject* object = ref.Get()) DestroyNow(object);
    }
  }
}

void Engine::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  for (Transform* child : object->transform().Children()) CollectSubtree(&child->gameObject(), out);
}

void Engine::DestroyNow(GameObject* object) {
  if (object->destroyed_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // Marked before any callback, so Sync does nothing for these objects and a nested DestroyNow on
  // one of them returns at once.
  for (GameObject* member : subtree) member->destroyed_ = true;
  // OnDisable for the whole subtree first, then OnDestroy, so a parent's OnDestroy still
  // sees its children (inactive) and nothing runs on a half-freed tree.
  for (GameObject* member : subtree) {
    for (auto& component : member->components_) {
      routines_.StopAll(component.get());
      if (component->running_) {
        component->running_ = false;
        UnregisterUpdates(component.get());
        component->OnDisable();
      }
    }
  }
  for (GameObject* member : subtree) {
    for (auto& component : member->components_) {
      // OnDestroy is paired with Awake: a component that never woke gets neither. The flag is set
      // before the call so the callback cannot be entered twice.
      if (component->awoken_ && !component->destroyed_) {
        component->destroyed_ = true;
        component->OnDestroy();
      }
      component->destroyed_ = true;
      routines_.StopAll(component.get());
    }
  }
  object->transform().DetachFromParent();
  // Children are freed before their parent so no transform points at freed memory.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) FreeObject(*it);
}

void Engine::FreeObject(GameObject* object) {
  const std::size_t slot = object->storageSlot_;
  // Children go first (see DestroyNow), so only the link to a living parent remains.
  object->transform().DetachFromParent();
  // A child still attached at this point becomes a root instead of keeping a pointer to freed
  // memory.
  for (Transform* child : object->transform().children_) child->parent_ = nullptr;
  object->transform().children_.clear();
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  // The last object fills the gap: freeing slot 1 of 4 moves the object from slot 3 to slot 1.
  // Removal is quick, but objects_ does not stay in creation order.
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->storageSlot_ = slot;
  }
  objects_.pop_back();
  // Released only now, when objects_ and the slot numbers are consistent again.
  owned.reset();
}

void Engine::DestroyComponentNow(Component* component) {
  if (component->destroyed_) return;
  GameObject& owner = component->gameObject();
  routines_.StopAll(component);
  if (component->running_) {
    component->running_ = false;
    UnregisterUpdates(component);
    component->OnDisable();
  }
  if (component->awoken_) {
    component->destroyed_ = true;
    component->OnDestroy();
  }
  component->destroyed_ = true;
  routines_.StopAll(component);
  auto& list = owner.components_;
  // Looked up after the callbacks, which may have changed the list. The erase frees the component,
  // so it must not be touched afterwards.
  auto it = std::find_if(list.begin(), list.end(), [component](const auto& c) { return c.get() == component; });
  if (it != list.end()) list.erase(it);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  // Scenes are unloaded by root, so the mark goes on the whole tree even when a child was passed
  // in.
  GameObject* root = &object->transform().Root().gameObject();
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* member : subtree) member->scene_ = PERSISTENT_SCENE;
}

GameObject* Engine::Find(std::string_view path, bool includeInactive) const {
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  // "Hud/Panel/Title" looks for a root "Hud" and then for "Panel/Title" below it. Without a slash
  // the whole path is the root name.
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& object : objects_) {
    if (object->destroyed_ || object->transform().Parent() != nullptr || object->Name() != rootName) continue;
    GameObject* found = object.get();
    if (slash != std::string_view::npos) {
      Transform* child = object->transform().Find(path.substr(slash + 1));
      found = child != nullptr ? &child->gameObject() : nullptr;
    }
    // When a root has the right name but lacks the child or is inactive, the search goes on, since
    // several roots may share a name.
    if (found != nullptr && (includeInactive || found->ActiveInHierarchy())) return found;
  }
  return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (!object->destroyed_ && object->transform().Parent() == nullptr) roots.push_back(object.get());
  }
  return roots;
}

// ---------------------------------------------------------------------------------------
// Scenes and modules

bool Engine::LoadScene(std::string_view name) {
  if (!scenes_.Contains(name)) {
    Log::Error("Scene '" + std::string(name) + "' does not exist");
    return false;
  }
  // Only noted here; RunFrame makes the change at the end of the frame, and a later request in the
  // same frame replaces this one.
  requestedScene_ = std::string(name);
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  if (!scenes_.Contains(name)) {
    Log::Error("Scene '" + std::string(name) + "' does not exist");
    return false;
  }
  Engine* outer = currentEngine;
  currentEngine = this;
  // Takes effect before returning, so pointers to objects of the old scene are invalid afterwards.
  ChangeScene(std::string(name));
  currentEngine = outer;
  return true;
}

void Engine::ChangeScene(const std::string& name) {
  const SceneBuilder* builder = scenes_.Find(name);
  if (builder == nullptr) return;
  // Unload: every root of the old scene goes, with its callbacks; persistent ones stay.
  for (;;) {
    GameObject* doomed = nullptr;
    // Searched from the front each time, because DestroyNow reorders objects_ and its callbacks
    // may create or destroy others.
    for (const auto& object : objects_) {
      if (!object->destroyed_ && object->scene_ != PERSISTENT_SCENE && object->transform().Parent() == nullptr) {
        doomed = object.get();
        break;
      }
    }
    if (doomed == nullptr) break;
    DestroyNow(doomed);
  }
  // Clears what was queued before or during the unload, persistent objects included, so modules
  // hear of the unload after those are gone.
  ProcessDestroys();
  ForEachModule([](EngineModule& module) { module.OnSceneUnloaded(); });

  // Set before the builder runs, because CreateObject stamps new root objects with activeScene_.
  activeScene_ = nextSceneId_++;
  activeSceneName_ = name;
  Log::Debug("Scene loaded: " + name);
  // The whole scene is built before the first Awake, so Awake can find objects that the builder
  // creates later.
  BeginConstruction();
  (*builder)(*this);
  EndConstruction();
}

void Engine::AddModule(EngineModule* module) {
  // Adding a module twice has no effect. The engine keeps a plain pointer and does not own the
  // module, so it must be removed before it is freed.
  if (std::find(modules_.begin(), modules_.end(), module) == modules_.end()) modules_.push_back(module);
}

void Engine::RemoveModule(EngineModule* module) { std::erase(modules_, module); }

void Engine::ForEachModule(const std::function<void(EngineModule&)>& call) {
  // A module may add or remove modules from its hook (a component it creates can need one):
  // walk a copy, skip the ones removed meanwhile; ones added join from the next pass.
  const std::vector<EngineModule*> current = modules_;
  for (EngineModule* module : current) {
    if (std::find(modules_.begin(), modules_.end(), module) != modules_.end()) call(*module);
  }
}

void Engine::SetApplicationPaused(bool paused) {
  if (applicationPaused_ == paused) return;
  applicationPaused_ = paused;
  CompactUpdates();
  const std::size_t count = updates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Unlike CallUpdates, this also reaches running components whose Start is still pending.
    if (Component* component = updates_[i]) component->OnApplicationPause(paused);
  }
  CompactUpdates();
}

}  // namespace engine
