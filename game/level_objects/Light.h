#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "game/level_objects/Trap.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class Ninja;

// A lamp that blinds. A ninja entering a lit lamp's trigger is blinded (MULTI_BLIND on the
// event bus, on the client that owns the ninja) and the lamp goes off for COOL_TIME seconds
// on layer "Ignore"; when it comes back on with a ninja still inside it fires again at once.
// Its state is local to each client. A placing preview (alpha 0.7, timer 0) never lights.
class Light : public Trap {
 public:
  float COOL_TIME = 5.0f;  // seconds off after firing
  float timer = 0.0f;
  engine::Ref<Ninja> onNinja;  // the last ninja that entered and has not left

  bool IsLit() const { return Alpha() >= 1.0f; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Fire(Ninja& ninja);
  void SwitchOn();
  void SetLook(std::string_view sprite, engine::Color color, std::string_view layer);
};

}  // namespace game
