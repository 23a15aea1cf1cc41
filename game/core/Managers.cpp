/*
 * Sets up the game's long-lived object and gives static access to its services. The program hands
 * in factories first; Awake then registers the instance, creates the services and the loading
 * overlay, and starts a routine that calls Startup on each service and polls until all report
 * Started. The static accessors go through the current engine's singleton, so they return null
 * when there is no engine or no bootstrap.
 */
#include "game/core/Managers.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Layers.h"
#include "game/core/LoadingOverlay.h"

namespace game {
namespace {
// Built on the first call, so it is ready however early SetServiceFactories runs. Awake reads it
// once, so factories set after that do not reach the live bootstrap.
Managers::ServiceFactories& Factories() {
  static Managers::ServiceFactories factories;
  return factories;
}
}  // namespace

void Managers::SetServiceFactories(ServiceFactories factories) { Factories() = std::move(factories); }

Managers* Managers::Instance() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetSingleton<Managers>() : nullptr;
}

SettingManager* Managers::CurrentSetting() {
  Managers* managers = Instance();
  return managers != nullptr ? managers->Setting.get() : nullptr;
}

IBackendManager* Managers::CurrentBackend() {
  Managers* managers = Instance();
  return managers != nullptr ? managers->Backend.get() : nullptr;
}

IAdManager* Managers::CurrentAd() {
  Managers* managers = Instance();
  return managers != nullptr ? managers->Ad.get() : nullptr;
}

bool Managers::LoadScene(std::string_view scene) {
  if (Managers* managers = Instance(); managers != nullptr) {
    if (LoadingOverlay* overlay = managers->Loading.Get()) return overlay->LoadScene(scene);
  }
  return engine::Engine::Current().LoadScene(scene);
}

void Managers::Awake() {
  // A bootstrap placed in a scene entered later removes itself; the first one stays.
  if (Instance() != nullptr) {
    // Returning here keeps the duplicate from creating a second set of services.
    engine::Destroy(&gameObject());
    return;
  }
  engine::Application::SetTargetFrameRate(60);
  engine::Screen::SetSleepTimeout(engine::Screen::NEVER_SLEEP);
  for (const auto& [a, b] : IGNORED_LAYER_PAIRS) engine::Layers::IgnoreLayerCollision(a, b, true);

  // Registered before the services start, because SettingManager::Startup finds its audio sources
  // and clips through Instance().
  GetEngine().SetSingleton<Managers>(this);
  InitSettingManager();
  InitBackendManager();
  InitAdManager();
  Loading = LoadingOverlay::Create(gameObject());
  StartRoutine("StartupManagers", StartupManagers());
  GetEngine().DontDestroyOnLoad(&gameObject());
}

void Managers::OnDestroy() {
  // A duplicate that removed itself in Awake was never registered, so its destruction must not
  // clear the live instance.
  if (Instance() == this) GetEngine().SetSingleton<Managers>(nullptr);
}

void Managers::InitSettingManager() {
  Setting = std::make_unique<SettingManager>();
  // The list only borrows the pointer; the unique_ptr member owns the service. The order of the
  // Init calls in Awake is the order of start-up.
  _managers.push_back(Setting.get());
}

void Managers::InitBackendManager() {
  if (!Factories().backend) {
    engine::Log::Debug("Managers: this program has no backend manager");
    return;
  }
  Backend = Factories().backend();
  // A factory may return null; leaving it out keeps null pointers from the start-up loops.
  if (Backend) _managers.push_back(Backend.get());
}

void Managers::InitAdManager() {
  if (!Factories().ad) {
    engine::Log::Debug("Managers: this program has no advertising manager");
    return;
  }
  Ad = Factories().ad();
  if (Ad) _managers.push_back(Ad.get());
}

engine::Routine Managers::StartupManagers() {
  for (IGameManager* manager : _managers) manager->Startup();
  co_await engine::NextFrame{};

  const std::size_t numModules = _managers.size();
  std::size_t numReady = 0;
  while (numReady < numModules) {
    const std::size_t lastReady = numReady;
    // Counted anew on each frame, and logged only when the count rises: with two of three services
    // started, it logs 2/3 once.
    numReady = 0;
    for (IGameManager* manager : _managers) {
      if (manager->status() == ManagerStatus::Started) ++numReady;
    }
    if (numReady > lastReady) {
      engine::Log::Debug("Progress: " + std::to_string(numReady) + "/" + std::to_string(numModules));
    }
    co_await engine::NextFrame{};
  }
  engine::Log::Debug("All managers started up");
}

}  // namespace game
