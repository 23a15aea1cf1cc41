/*
 * Builds the opening scene and passes control to the main one. BuildBootScene lays out the
 * bootstrap, camera and circle, then adds the BootLoader, whose Start asks for the next scene.
 */
#include "game/screens/main/BootScene.h"

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/core/CameraHelper.h"
#include "game/core/CoreContent.h"
#include "game/core/LoadingCircle.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/screens/main/MainSceneBuild.h"

namespace game {

// The frame with the circle reaches the screen before the main screen is built.
void BootLoader::Start() { Managers::LoadScene(SceneNames::MAIN); }

void BootLoader::Register(engine::ComponentRegistry& registry) { registry.Register<BootLoader>("BootLoader"); }

void BuildBootScene(engine::Engine& engine) {
  engine.Instantiate(BOOTSTRAP_TEMPLATE);
  BuildMenuCamera(engine);
  // Without a canvas only the circle is skipped; the loader below is still created, so the game
  // moves on.
  if (engine::GameObject* canvas = BuildMenuCanvas(engine, "BootCanvas"))
    LoadingCircle::Build(*canvas)->SetActive(true);
  engine.CreateObject("BootLoader")->AddComponent<BootLoader>();
}

}  // namespace game
