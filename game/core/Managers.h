#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IAdManager.h"
#include "game/core/IBackendManager.h"
#include "game/core/SettingManager.h"

namespace game {

class LoadingOverlay;

// The bootstrap: the one long-lived object of the game. It applies the process-wide engine
// settings, creates the three services every scene needs (settings and sound, backend,
// advertising), starts them in that order and survives every scene change. Scenes reach the
// services only through Managers::Instance(), and load scenes through Managers::LoadScene.
class Managers : public engine::Component {
 public:
  // How the backend and advertising managers are made. Their classes live above this
  // library, so the program hands their constructors in; a service without a factory is
  // absent (null) and is left out of the start sequence.
  struct ServiceFactories {
    std::function<std::unique_ptr<IBackendManager>()> backend;
    std::function<std::unique_ptr<IAdManager>()> ad;
  };
  static void SetServiceFactories(ServiceFactories factories);

  // Layer pairs whose collisions are switched off at start-up, in this order.
  static constexpr std::pair<int, int> IGNORED_LAYER_PAIRS[] = {{0, 31}, {0, 8},   {8, 10}, {8, 31},
                                                                {9, 31}, {10, 31}, {11, 31}};

  // The live bootstrap of the running engine; null until the first one has been created.
  static Managers* Instance();
  // The live bootstrap's services, each null without a bootstrap or without that service.
  static SettingManager* CurrentSetting();
  static IBackendManager* CurrentBackend();
  static IAdManager* CurrentAd();

  // The one way game code loads a scene: the loading overlay shows, the frame is drawn with
  // it, then the scene changes; the overlay goes once the new scene has started. False (with a
  // log line) for an unknown scene or while another load is pending. Without a bootstrap the
  // scene is loaded plainly, at the end of the frame.
  static bool LoadScene(std::string_view scene);

  std::vector<std::shared_ptr<engine::AudioClip>> BGM;  // indexed by SettingManager::MusicSort
  std::shared_ptr<engine::AudioClip> Attack, Jump, Slide, Click;

  std::unique_ptr<SettingManager> Setting;
  std::unique_ptr<IBackendManager> Backend;
  std::unique_ptr<IAdManager> Ad;
  std::vector<IGameManager*> _managers;  // the start sequence: Setting, Backend, Ad
  engine::Ref<LoadingOverlay> Loading;   // its child canvas with the busy indicator over every scene

  void Awake() override;
  void OnDestroy() override;

  void InitSettingManager();
  void InitBackendManager();
  void InitAdManager();
  engine::Routine StartupManagers();
};

}  // namespace game
