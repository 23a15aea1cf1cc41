/*
 * Prepares an engine for the game: component types, layers, text lookup, resource loaders,
 * templates and the main scene. InstallCore only registers the bootstrap builder; the object
 * itself is built when its template is instantiated, which the main scene's function does. The
 * builder then loads the audio clips through the engine's resource cache, so the clip loader must
 * be set before that scene runs.
 */
#include "game/core/CoreContent.h"

#include <array>

#include "engine/animation/AnimationController.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/LocalizedText.h"
#include "game/core/GameLayers.h"
#include "game/core/Managers.h"
#include "game/core/Map.h"
#include "game/core/SceneNames.h"
#include "platform/localization/Localization.h"

namespace game {
namespace {

// Background music by SettingManager::MusicSort, and the four effects.
constexpr std::array<std::string_view, 4> MUSIC_CLIPS{"Audio/Music/Main", "Audio/Music/Peace", "Audio/Music/Dark",
                                                      "Audio/Music/Speed"};
constexpr std::string_view ATTACK_CLIP = "Audio/Sounds/Attack";
constexpr std::string_view JUMP_CLIP = "Audio/Sounds/Jump";
constexpr std::string_view SLIDE_CLIP = "Audio/Sounds/Slide";
constexpr std::string_view CLICK_CLIP = "Audio/Sounds/Click";

engine::GameObject* BuildBootstrap(engine::Engine& engine) {
  engine::GameObject* root = engine.CreateObject("Managers");
  auto* managers = root->AddComponent<Managers>();
  engine::ResourceCache& resources = engine.Resources();
  // Pushed in table order, so a clip's index in BGM equals its index in MUSIC_CLIPS; reordering
  // the table changes which music plays.
  for (std::string_view path : MUSIC_CLIPS) managers->BGM.push_back(resources.Load<engine::AudioClip>(path));
  managers->Attack = resources.Load<engine::AudioClip>(ATTACK_CLIP);
  managers->Jump = resources.Load<engine::AudioClip>(JUMP_CLIP);
  managers->Slide = resources.Load<engine::AudioClip>(SLIDE_CLIP);
  managers->Click = resources.Load<engine::AudioClip>(CLICK_CLIP);

  // Both audio sources are children of the bootstrap root, each on its own object, so music and
  // effects keep separate settings.
  auto* music = engine.CreateObject("MusicSource", &root->transform())->AddComponent<engine::AudioSource>();
  // Only the music source is set to loop here; the effects source keeps its default.
  music->loop = true;
  engine.CreateObject("SoundSource", &root->transform())->AddComponent<engine::AudioSource>();
  return root;
}

}  // namespace

void InstallCore(engine::Engine& engine) {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  engine::AudioSource::Register(registry);
  engine::Camera::Register(registry);
  engine::RegisterPhysicsComponents(registry);
  Map::Register(registry);
  engine::Animator::Register(registry);
  registry.Register<Managers>("Managers");
  GameLayers::Install();
  // Every LocalizedText shows the game's table.
  engine::LocalizedText::SetLookup([](std::string_view key) { return platform::Localization::Get(key); });

  engine.Resources().SetLoader<engine::AudioClip>(engine::LoadAudioClip);
  engine::RegisterAnimationLoaders(engine.Resources());  // sprites and animation controllers
  // Templates and maps not registered in code come from the asset folder's data files.
  engine::InstallDataTemplates(engine);
  engine.Templates().Register(std::string(BOOTSTRAP_TEMPLATE), BuildBootstrap);
  // The template is named here but instantiated only when the scene's function runs, on the engine
  // passed to it.
  engine.Scenes().Register(std::string(SceneNames::MAIN), [](engine::Engine& e) { e.Instantiate(BOOTSTRAP_TEMPLATE); });
}

}  // namespace game
