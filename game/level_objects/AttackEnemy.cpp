/*
 * Counts a pause down every frame and, once it has run out, creates a projectile at the side of
 * the box collider and sends it the way the sprite faces. Start measures the collider once, so a
 * later change of its size does not move the launch point. Attack draws the next pause itself, so
 * a call from elsewhere also restarts the countdown that Update runs.
 */
#include "game/level_objects/AttackEnemy.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level_objects/Sword.h"

namespace game {

void AttackEnemy::Start() {
  if (const engine::BoxCollider2D* box = GetComponent<engine::BoxCollider2D>()) {
    halfWidth = box->Bounds().Size().x * 0.5f;
  } else {
    engine::Log::Error("AttackEnemy on '" + gameObject().Name() +
                       "': the object has no BoxCollider2D; swords start at its centre");
  }
  if (!animator) animator = GetComponent<engine::Animator>();
}

void AttackEnemy::Update() {
  // The timer keeps its value while stopped, so the rest of the pause runs once the flag is
  // cleared.
  if (isStopped) return;
  timer -= engine::Time::DeltaTime();
  if (timer < 0.0f) Attack();
}

float AttackEnemy::Facing() const {
  const engine::SpriteRenderer* renderer = GetComponent<engine::SpriteRenderer>();
  return renderer != nullptr && renderer->flipX ? 1.0f : -1.0f;
}

void AttackEnemy::Attack() {
  if (engine::Animator* playing = animator.Get()) playing->SetTrigger(ATTACK_TRIGGER);
  const float facing = Facing();
  // Drawn before the steps that can fail, so a bad template is tried again after a pause, not on
  // the next frame.
  timer = NextPause();
  const engine::Vec3 position = transform().Position() + engine::Vec3{facing * halfWidth, 0.0f, 0.0f};
  engine::GameObject* thrown = GetEngine().Instantiate(Weapon, position);
  if (thrown == nullptr) {
    engine::Log::Error("AttackEnemy on '" + gameObject().Name() + "': cannot create the projectile '" + Weapon + "'");
    return;
  }
  Sword* sword = thrown->GetComponent<Sword>();
  if (sword == nullptr) {
    engine::Log::Error("AttackEnemy on '" + gameObject().Name() + "': the projectile '" + Weapon + "' has no Sword");
    // Without a Sword nothing here would give the object its speed, so it is not left behind.
    engine::Destroy(thrown);
    return;
  }
  sword->Velocity = facing * Velocity;
  const engine::Vec2 scale = thrown->transform().LocalScale();
  // The x scale is mirrored only when facing right: a scale of 2 becomes -2 there and stays 2 when
  // facing left.
  thrown->transform().SetLocalScale({-(facing * scale.x), scale.y});
}

float AttackEnemy::NextPause() {
  // Bounds given the wrong way round still mean the range between them.
  std::uniform_real_distribution<float> pause(std::min(randomMin, randomMax), std::max(randomMin, randomMax));
  return pause(GetEngine().Random());
}

void AttackEnemy::Register(engine::ComponentRegistry& registry) {
  registry.Register<AttackEnemy>("AttackEnemy", [](engine::FieldList<AttackEnemy>& fields) {
    fields.Add("Weapon", &AttackEnemy::Weapon);
    fields.Add("Velocity", &AttackEnemy::Velocity);
    fields.Add("randomMin", &AttackEnemy::randomMin);
    fields.Add("randomMax", &AttackEnemy::randomMax);
    fields.Add("isStopped", &AttackEnemy::isStopped);
    fields.Add("timer", &AttackEnemy::timer);
  });
}

}  // namespace game
