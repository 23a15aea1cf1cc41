/*
 * Turns a spinner picture every frame and tracks which spinners are enabled, across the whole
 * process. Build leaves the object inactive; activating it runs OnEnable, which lists it, and
 * deactivating it runs OnDisable, which takes it out. AnotherShown reads that list, so a caller
 * can hold back its own circle when one is already up.
 */
#include "game/core/LoadingCircle.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace game {
namespace {

// Every circle on screen, in any engine; kept by OnEnable and OnDisable (which also runs
// before destruction), so it changes only when a circle appears or goes.
std::vector<engine::Ref<LoadingCircle>>& Shown() {
  static std::vector<engine::Ref<LoadingCircle>> shown;
  return shown;
}

}  // namespace

engine::GameObject* LoadingCircle::Build(engine::GameObject& canvas) {
  engine::Image* spinner = engine::ui::CreateImage(canvas, "LoadingCircle", {{0.5f, 0.5f}, {}, {SIZE, SIZE}},
                                                   engine::Color::White(), "ui/spinner.png");
  spinner->raycastTarget = false;
  spinner->gameObject().AddComponent<LoadingCircle>();
  spinner->gameObject().SetActive(false);
  return &spinner->gameObject();
}

bool LoadingCircle::AnotherShown(const LoadingCircle& own) {
  return std::any_of(Shown().begin(), Shown().end(), [&own](const engine::Ref<LoadingCircle>& entry) {
    const LoadingCircle* circle = entry.Get();
    // The list spans engines, so the engine is compared as well; an entry whose circle is gone
    // yields null and does not count.
    return circle != nullptr && circle != &own && &circle->GetEngine() == &own.GetEngine();
  });
}

void LoadingCircle::Awake() { rect = GetComponent<engine::RectTransform>(); }

void LoadingCircle::OnEnable() { Shown().emplace_back(this); }

void LoadingCircle::OnDisable() {
  // Entries whose circle no longer exists go too, so dead references do not pile up.
  std::erase_if(Shown(), [this](const engine::Ref<LoadingCircle>& entry) { return entry.Get() == this || !entry; });
}

void LoadingCircle::Update() {
  if (engine::RectTransform* own = rect.Get()) {
    engine::Transform& turned = own->transform();
    // Scaling by frame time keeps the speed independent of the frame rate: 200 degrees per second
    // over 0.02 s turns it 4 degrees.
    turned.SetLocalRotation(turned.LocalRotation() + rotateSpeed * engine::Time::DeltaTime());
  }
}

void LoadingCircle::Register(engine::ComponentRegistry& registry) {
  registry.Register<LoadingCircle>("LoadingCircle", [](engine::FieldList<LoadingCircle>& fields) {
    fields.Add("rotateSpeed", &LoadingCircle::rotateSpeed);
  });
}

}  // namespace game
