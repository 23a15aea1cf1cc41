/*
 * Blinks a warning together with a flame sprite at the side the fire will come from, then creates
 * the moving flame and schedules its removal. Awake resolves the two warning sprites, and the
 * routine picks one by direction. The same direction decides the start point and the sign of the
 * speed. Removal runs as a routine on the flame itself, so it does not depend on this attack,
 * which hides right after the launch.
 */
#include "game/matches/SuddenFireAttack.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ResourcePaths.h"
#include "game/level_objects/Fire.h"
#include "game/matches/StrikeObjects.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/ValueConversion.h"

namespace game {
namespace {

void SetShown(engine::SpriteRenderer* flame, bool shown) {
  if (flame != nullptr) flame->gameObject().SetActive(shown);
}

void ToggleAlpha(engine::SpriteRenderer* sprite, float lit) {
  // The exact comparison with zero works because the unlit state is written as exactly 0.0f. Any
  // other alpha, even a partial one, counts as lit and goes to zero first.
  if (sprite != nullptr) sprite->color.a = sprite->color.a == 0.0f ? lit : 0.0f;
}

// Runs on the flame itself (so it ends with it): removes it after `seconds`, for everyone
// when it is networked.
engine::Routine RemoveAfter(engine::GameObject& flame, float seconds) {
  // The flame is held by plain reference across this wait, which is valid only because the routine
  // ends with the flame.
  co_await engine::WaitForSeconds{seconds};
  platform::multiplayer::MultiplayerService& service = platform::multiplayer::MultiplayerService::Of(flame.GetEngine());
  // The room is checked after the wait, since it may have been left in the meantime; the flame is
  // then destroyed locally.
  if (service.InRoom() && flame.GetComponent<platform::multiplayer::NetworkView>() != nullptr) {
    service.Destroy(&flame);
  } else {
    flame.GetEngine().Destroy(&flame);
  }
}

}  // namespace

engine::Ref<engine::SpriteRenderer> SuddenFireAttack::FindFlame(const std::string& path) const {
  engine::Transform* found = path.empty() ? nullptr : transform().Find(path);
  engine::SpriteRenderer* sprite =
      found != nullptr ? found->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
  // A missing child and a child without a SpriteRenderer both end here, and the caller gets an
  // empty reference that the routine skips.
  if (sprite == nullptr) {
    engine::Log::Error("SuddenFireAttack on '" + gameObject().Name() + "': no SpriteRenderer at '" + path +
                       "'; that side shows no warning flame");
  }
  return sprite;
}

void SuddenFireAttack::Awake() {
  SuddenAttack::Awake();
  if (!LeftFire) LeftFire = FindFlame(LeftFirePath);
  if (!RightFire) RightFire = FindFlame(RightFirePath);
}

engine::Routine SuddenFireAttack::OperateRoutine(bool isLeft) {
  const float y = transform().Position().y;
  SetShown(LeftFire.Get(), false);
  SetShown(RightFire.Get(), false);
  engine::SpriteRenderer* shown = isLeft ? RightFire.Get() : LeftFire.Get();
  if (shown != nullptr) {
    const float z = shown->transform().Position().z;
    // Only x comes from the end of the area: y follows this object as read at the start of the
    // routine, and z keeps the sprite's own depth.
    shown->transform().SetPosition({isLeft ? StartPostion.x : EndPosition.x, y, z});
    SetShown(shown, true);
  }

  // The bound is inclusive, so there are CYCLE + 1 toggles. An even number of them leaves a sprite
  // lit or unlit as it began, an odd number the other way round.
  for (int step = 0; step <= CYCLE; ++step) {
    ToggleAlpha(spriteRenderer.Get(), WARNING_ALPHA);
    ToggleAlpha(LeftFire.Get(), FLAME_ALPHA);
    ToggleAlpha(RightFire.Get(), FLAME_ALPHA);
    co_await engine::WaitForSeconds{BLINK_INTERVAL};
  }
  co_await engine::WaitForSeconds{STRIKE_DELAY};

  const float speed = isLeft ? FireSpeed : -FireSpeed;
  // With StartPostion.x at -5, EndPosition.x at 5 and the default offsetX of 0.5, a rightward
  // flame starts at -5.5 and a leftward one at 5.5.
  const engine::Vec3 start{isLeft ? StartPostion.x - offsetX : EndPosition.x + offsetX, y, 0.0f};
  engine::GameObject* flame =
      CreateStrikeObject(GetEngine(), ResourcePaths::ENEMY_FIRE, start, {platform::multiplayer::ToValue(speed)});
  // A networked flame takes its speed from the instantiation data; a local copy is told here.
  if (flame != nullptr && !platform::multiplayer::MultiplayerService::Of(GetEngine()).InRoom()) {
    if (Fire* fire = flame->GetComponent<Fire>()) {
      fire->SetVelocity({speed, 0.0f});
    } else {
      engine::Log::Error("SuddenFireAttack on '" + gameObject().Name() + "': the flame template has no Fire");
    }
  }
  // Its creator removes the flame once it has crossed the area and gone offsetX beyond the far end.
  if (flame != nullptr && FireSpeed > 0.0f) {
    // The offset counts twice, once before the near end and once past the far one. With ends 10
    // units apart and the defaults, 10 + 2 * 0.5 = 11 units at 4 units per second give 2.75
    // seconds.
    const float distance = std::fabs(EndPosition.x - StartPostion.x) + 2.0f * offsetX;
    if (engine::Component* carrier = flame->GetComponent<Fire>()) {
      carrier->StartRoutine(RemoveAfter(*flame, distance / FireSpeed));
    }
  }
  Hide();
}

void SuddenFireAttack::Register(engine::ComponentRegistry& registry) {
  registry.Register<SuddenFireAttack>("SuddenFireAttack", [](engine::FieldList<SuddenFireAttack>& fields) {
    AddCommonFields(fields);
    fields.Add("LeftFirePath", &SuddenFireAttack::LeftFirePath)
        .Add("RightFirePath", &SuddenFireAttack::RightFirePath)
        .Add("FireSpeed", &SuddenFireAttack::FireSpeed)
        .Add("offsetX", &SuddenFireAttack::offsetX);
  });
}

}  // namespace game
