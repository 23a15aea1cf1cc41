#include "game/core/LoadingCircle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

void LoadingCircle::Awake() { rect = GetComponent<engine::RectTransform>(); }

void LoadingCircle::Update() {
  if (engine::RectTransform* own = rect.Get()) {
    engine::Transform& turned = own->transform();
    turned.SetLocalRotation(turned.LocalRotation() + rotateSpeed * engine::Time::DeltaTime());
  }
}

void LoadingCircle::Register(engine::ComponentRegistry& registry) {
  registry.Register<LoadingCircle>("LoadingCircle", [](engine::FieldList<LoadingCircle>& fields) {
    fields.Add("rotateSpeed", &LoadingCircle::rotateSpeed);
  });
}

}  // namespace game
