#pragma once

#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataLoader.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Managers.h"
#include "game/core/ResourcePaths.h"
#include "game/level_objects/LevelObjectsContent.h"
#include "platform/multiplayer/Register.h"

namespace game::testing {

// What the trap templates under assets/Traps need: the components in the global registry, the
// game's layer collisions and the asset folder's data files.
inline void InstallTrapContent(engine::Engine& engine) {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterRenderComponents(registry);
  platform::multiplayer::Register(registry);
  InstallLevelObjects(engine);
  for (const auto& [a, b] : Managers::IGNORED_LAYER_PAIRS) engine::Layers::IgnoreLayerCollision(a, b);
  engine::InstallDataTemplates(engine, {.assetDirectory = {}, .components = nullptr, .mapRootComponent = ""});
}

// The trap template "Traps/<id>" built locally at `position`; null when it cannot be built.
inline engine::GameObject* MakeTrap(engine::Engine& engine, std::string_view id, engine::Vec2 position) {
  return engine.Instantiate(ResourcePaths::Trap(id), {position.x, position.y, 0.0f});
}

inline float AlphaOf(const engine::GameObject& trap) {
  const auto* renderer = trap.GetComponent<engine::SpriteRenderer>();
  return renderer != nullptr ? renderer->color.a : -1.0f;
}
inline void SetAlpha(engine::GameObject& trap, float alpha) {
  trap.GetComponent<engine::SpriteRenderer>()->color.a = alpha;
}

// Objects named `name` among the scene's roots.
inline int CountRoots(engine::Engine& engine, std::string_view name) {
  int count = 0;
  for (engine::GameObject* root : engine.RootObjects()) count += root->Name() == name && !root->IsDestroying() ? 1 : 0;
  return count;
}

}  // namespace game::testing
