/*
 * Shows a busy circle above the scenes and changes scenes behind it. LoadScene records the name in
 * pendingScene_, then starts a routine that lets the frame be drawn, asks the engine for the
 * change and clears the name. Visibility is worked out afresh in Refresh from the pending name,
 * the backend's busy flag and the other circles.
 */
#include "game/core/LoadingOverlay.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/IBackendManager.h"
#include "game/core/LoadingCircle.h"
#include "game/core/Managers.h"

namespace game {

LoadingOverlay* LoadingOverlay::Create(engine::GameObject& owner) {
  engine::Canvas* canvas = engine::ui::CreateCanvas(owner.GetEngine(), "LoadingOverlay", SORTING_ORDER);
  engine::GameObject& root = canvas->gameObject();
  root.transform().SetParent(&owner.transform(), false);
  auto* overlay = root.AddComponent<LoadingOverlay>();
  overlay->Circle = LoadingCircle::Build(root)->GetComponent<LoadingCircle>();
  return overlay;
}

bool LoadingOverlay::Shown() const {
  const LoadingCircle* circle = Circle.Get();
  return circle != nullptr && circle->gameObject().ActiveInHierarchy();
}

bool LoadingOverlay::LoadScene(std::string_view scene) {
  if (!GetEngine().Scenes().Contains(scene)) {
    engine::Log::Error("Loading: there is no scene '" + std::string(scene) + "' to load");
    return false;
  }
  // A second request is turned away, not queued, because pendingScene_ holds a single name.
  if (LoadPending()) {
    engine::Log::Debug("Loading: '" + std::string(scene) + "' refused, '" + pendingScene_ + "' is loading");
    return false;
  }
  pendingScene_ = std::string(scene);
  Refresh();  // at once, so the frame being made shows it whatever has updated already
  // The routine takes the name by value, so its copy outlives the clearing of pendingScene_.
  StartRoutine(LoadAfterThisFrame(pendingScene_));
  return true;
}

engine::Routine LoadingOverlay::LoadAfterThisFrame(std::string scene) {
  co_await engine::WaitForEndOfFrame{};  // this frame has been drawn with the circle
  if (GetEngine().LoadScene(scene)) {
    // The scene changes at the end of this frame; the next one starts its objects before Update.
    co_await engine::NextFrame{};
  }
  // Reached also when the engine declines the load; a name left set would block every later
  // LoadScene.
  pendingScene_.clear();
  Refresh();
}

void LoadingOverlay::LateUpdate() { Refresh(); }

void LoadingOverlay::Refresh() {
  LoadingCircle* circle = Circle.Get();
  if (circle == nullptr) return;
  const Managers* managers = Managers::Instance();
  const bool busy = managers != nullptr && managers->Backend && managers->Backend->IsLoading();
  // Passing the own circle leaves it out of the search; otherwise it would find itself and switch
  // off again on the next refresh.
  circle->gameObject().SetActive((LoadPending() || busy) && !LoadingCircle::AnotherShown(*circle));
}

}  // namespace game
