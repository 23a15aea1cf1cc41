#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Time.h"

namespace engine {

class SettingsStore;

struct EngineOptions {
  static constexpr std::uint32_t DEFAULT_RANDOM_SEED = 20261223u;
  std::filesystem::path settingsFile;  // empty: the user's data folder
  bool headless = true;                // no window or sound device
  // Seed of the game's random numbers (Engine::Random): the same seed and the same input give the
  // same run, which recorded runs rely on.
  std::uint32_t randomSeed = DEFAULT_RANDOM_SEED;
};

// The world and its frame loop. One frame runs, in order:
//   1. input, then queued service callbacks (Post)
//   2. zero or more fixed steps of 0.02 s game time: pending Start, FixedUpdate, the modules'
//      physics step (contact callbacks are delivered there), fixed-step routines
//   3. pending Start, Update
//   4. routines waiting for a frame, seconds or a condition
//   5. LateUpdate
//   6. render: objects the physics step moved are drawn between their last two steps, by how
//      far the frame has got towards the next step (Clock::stepBlend, Transform's step origin)
//   7. end-of-frame routines
//   8. deferred destroys
//   9. a requested scene change
// Frame time is clamped to Clock::maximumDeltaTime so a stall cannot explode the fixed steps.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});

  // The game's random numbers (random pauses, chosen places), seeded from the options. Game code
  // draws from here rather than from a generator of its own, so a run can be replayed.
  std::mt19937& Random() { return random_; }
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine running the current frame (or the one constructed last, between frames).
  static Engine& Current();
  static Engine* CurrentOrNull();

  void RunFrame(float realDeltaSeconds);

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  InputState& Input() { return input_; }
  RoutineScheduler& Routines() { return routines_; }
  SceneRegistry& Scenes() { return scenes_; }
  TemplateRegistry& Templates() { return templates_; }
  ResourceCache& Resources() { return resources_; }
  SettingsStore& Settings();
  const EngineOptions& Options() const { return options_; }

  // Objects.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Builds a template's object tree and places it; null (with a log line) for an unknown path.
  GameObject* Instantiate(std::string_view path, Vec3 position = {}, float rotationDegrees = 0.0f,
                          Transform* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  // An active object by name or by path from a root ("Managers/MusicSource").
  GameObject* Find(std::string_view path, bool includeInactive = false) const;
  std::vector<GameObject*> RootObjects() const;
  std::size_t ObjectCount() const { return objects_.size(); }

  // Groups object creation so every object of a template or scene exists before the first
  // Awake of any of them runs. Nested groups activate when the outermost one ends.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

  // Scenes. LoadScene is carried out at the end of the frame; an unknown name is refused.
  bool LoadScene(std::string_view name);
  const std::string& ActiveSceneName() const { return activeSceneName_; }
  SceneId ActiveScene() const { return activeScene_; }
  // Loads the scene at once (used to start a program in its first scene).
  bool LoadSceneNow(std::string_view name);

  void AddModule(EngineModule* module);
  void RemoveModule(EngineModule* module);
  // The engine's own module of type T, created (and added) on first use; it lives until the
  // engine is gone, after every object.
  template <class T>
  T& OwnedModule() {
    if (T* existing = GetSingleton<T>()) return *existing;
    auto created = std::make_unique<T>(*this);
    T* module = created.get();
    ownedModules_.push_back(std::move(created));
    SetSingleton<T>(module);
    AddModule(module);
    return *module;
  }
  template <class T>
  T* FindOwnedModule() const {
    return GetSingleton<T>();
  }

  // Queues work for the main thread; safe from any thread. Runs at the start of a frame.
  void Post(std::function<void()> work);

  // Application pause (window minimised / focus lost) and resume.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return applicationPaused_; }

  // Frame-scoped singletons of the game (e.g. its bootstrap), cleared with the engine.
  template <class T>
  T* GetSingleton() const {
    auto it = singletons_.find(std::type_index(typeid(T)));
    return it == singletons_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  void SetSingleton(T* value) {
    singletons_[std::type_index(typeid(T))] = value;
  }

 private:
  // Calls `call` on each module registered when the walk began and still registered.
  void ForEachModule(const std::function<void(EngineModule&)>& call);
  friend class Component;
  friend class GameObject;

  // True once Destroy was called on the component or its object.
  static bool IsLeaving(const Component& component);
  void RegisterUpdates(Component* component);
  void UnregisterUpdates(Component* component);
  void QueueStart(Component* component);
  void RunPendingStarts();
  void RunFixedSteps();
  void CallUpdates(void (Component::*callback)());
  void CompactUpdates();
  void ProcessDestroys();
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
  void FreeObject(GameObject* object);
  void ChangeScene(const std::string& name);
  void DrainPosted();

  EngineOptions options_;
  std::mt19937 random_;  // after options_, which seeds it
  Clock clock_;
  InputState input_;
  RoutineScheduler routines_{clock_};
  SceneRegistry scenes_;
  TemplateRegistry templates_;
  ResourceCache resources_;
  std::unique_ptr<SettingsStore> settings_;
  std::vector<EngineModule*> modules_;
  std::vector<std::unique_ptr<EngineModule>> ownedModules_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> updates_;
  bool updatesNeedCompact_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  std::vector<Ref<GameObject>> constructed_;
  int constructionDepth_ = 0;

  std::string activeSceneName_;
  SceneId activeScene_ = 0;
  SceneId nextSceneId_ = 1;
  std::string requestedScene_;
  bool applicationPaused_ = false;
  bool shuttingDown_ = false;

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::map<std::type_index, void*> singletons_;
};

// Free-function forms used by game code.
inline void Destroy(GameObject* object) {
  if (object != nullptr) object->GetEngine().Destroy(object);
}
inline void Destroy(Component* component) {
  if (component != nullptr) component->GetEngine().Destroy(component);
}

}  // namespace engine
