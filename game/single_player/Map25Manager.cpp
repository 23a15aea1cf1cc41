/*
 * Runs two independent loops on the manager, one for the boss and one for the sudden attacks, and
 * lets quest reports cut into the first. Awake resolves the parts, Start hides them and starts the
 * loops, so every part must be found or set by then. The loops and OnQuest share `energy`, which
 * decides the fever pace, and the boss's active state, layer and `isDissolving` flag, which tell
 * whether a hit has already sent it away. References are read again after each wait, because an
 * object may be gone by the time a routine resumes.
 */
#include "game/single_player/Map25Manager.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/CircleBar.h"
#include "game/core/GameLayers.h"
#include "game/level_objects/AttackEnemy.h"
#include "game/level_objects/DissolveEffect.h"
#include "game/level_objects/HazardsContent.h"
#include "game/level_objects/QuestObserver.h"
#include "game/level_objects/SuccessObserver.h"
#include "game/matches/SuddenAttack.h"
#include "game/matches/SuddenFireAttack.h"

namespace game {

namespace {
// The dissolve a hit starts runs under this name, which lets Appear stop it without touching the
// boss loop.
constexpr const char* DISSOLVE_ROUTINE = "Dissolve";
}  // namespace

void Map25Manager::Awake() { FindParts(); }

// Fills in only what code has not set already. A missing part is logged and left null or empty,
// and the later methods test for that, so the rest of the fight still runs.
void Map25Manager::FindParts() {
  const std::string where = "Map25Manager on '" + gameObject().Name() + "': ";
  if (!boss) {
    if (engine::Transform* found = FindNear(transform(), bossPath)) boss = &found->gameObject();
  }
  if (!boss) {
    engine::Log::Error(where + "no boss at '" + bossPath + "'; the boss never shows");
  } else {
    if (BossAttack() == nullptr) engine::Log::Error(where + "the boss '" + boss->Name() + "' has no AttackEnemy");
    if (BossDissolve() == nullptr) engine::Log::Error(where + "the boss '" + boss->Name() + "' has no DissolveEffect");
  }
  if (suddenAttacks.empty()) {
    if (engine::Transform* group = FindNear(transform(), suddenAttacksPath)) {
      for (engine::Transform* child : group->Children()) {
        if (SuddenAttack* attack = child->gameObject().GetComponent<SuddenAttack>()) {
          // The order of the children becomes the order of the list, from which Start numbers the
          // attacks. A child left out here takes no number.
          suddenAttacks.emplace_back(attack);
        } else {
          engine::Log::Error(where + "'" + child->gameObject().Name() + "' under '" + suddenAttacksPath +
                             "' has no SuddenAttack; it is left out");
        }
      }
    } else {
      engine::Log::Error(where + "no sudden attacks at '" + suddenAttacksPath + "'; none are launched");
    }
  }
  if (Points.empty()) {
    if (engine::Transform* group = FindNear(transform(), pointsPath)) {
      for (engine::Transform* child : group->Children()) Points.emplace_back(&child->gameObject());
    }
    if (Points.empty())
      engine::Log::Error(where + "no appearance points under '" + pointsPath + "'; the boss never shows");
  }
  if (!energyBar && !energyBarPath.empty()) {
    engine::Transform* found = FindNear(transform(), energyBarPath);
    if (found != nullptr) energyBar = found->gameObject().GetComponent<EnergyBar>();
    if (!energyBar) engine::Log::Error(where + "no EnergyBar at '" + energyBarPath + "'");
  }
  if (!message && !messagePath.empty()) {
    if (engine::Transform* found = FindNear(transform(), messagePath)) message = &found->gameObject();
    if (!message) engine::Log::Error(where + "no message object at '" + messagePath + "'");
  }
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  // Start repeats the test before it starts AttackRoutine, whose endless loop has no other pause
  // than these times.
  if (!(normalCoolTime > 0.0f) || !(feverCoolTime > 0.0f)) {
    engine::Log::Error(where + "normalCoolTime and feverCoolTime must be above 0 seconds, not " +
                       std::to_string(normalCoolTime) + " and " + std::to_string(feverCoolTime) +
                       "; no sudden attack is launched");
  }
}

AttackEnemy* Map25Manager::BossAttack() const {
  engine::GameObject* target = boss.Get();
  return target != nullptr ? target->GetComponent<AttackEnemy>() : nullptr;
}

DissolveEffect* Map25Manager::BossDissolve() const {
  engine::GameObject* target = boss.Get();
  return target != nullptr ? target->GetComponent<DissolveEffect>() : nullptr;
}

void Map25Manager::Start() {
  // Inactive is what LaunchSuddenAttack takes as idle, so all attacks must be switched off before
  // the first launch. A reference that is gone is skipped, but the others keep their places as
  // numbers.
  for (std::size_t i = 0; i < suddenAttacks.size(); ++i) {
    if (SuddenAttack* attack = suddenAttacks[i].Get()) {
      attack->index = static_cast<int>(i);
      attack->gameObject().SetActive(false);
    }
  }
  // Only this manager makes the boss attack; it starts hidden.
  if (AttackEnemy* attack = BossAttack()) attack->isStopped = true;
  // BossRoutine runs on the manager and not on the boss, so it can go on timing while the boss is
  // inactive.
  if (engine::GameObject* target = boss.Get()) target->SetActive(false);
  if (engine::GameObject* shown = message.Get()) shown->SetActive(false);
  if (EnergyBar* bar = energyBar.Get())
    bar->UpdateEnergy(std::clamp(static_cast<float>(energy) / FULL_ENERGY, 0.0f, 1.0f));

  StartRoutine(BossRoutine());
  if (normalCoolTime > 0.0f && feverCoolTime > 0.0f) StartRoutine(AttackRoutine());
  // The listener holds `this`, so OnDestroy has to remove it. `listening_` is set only here, and a
  // manager destroyed before Start therefore removes nothing.
  QuestObserver::OnQuest().Add(this, [this](std::uint8_t id, const Achiever& data) { OnQuest(id, data); });
  listening_ = true;
}

void Map25Manager::OnDestroy() {
  if (listening_) QuestObserver::OnQuest().Remove(this);
  listening_ = false;
}

engine::Routine Map25Manager::BossRoutine() {
  co_await engine::WaitForSeconds{FIRST_APPEARANCE_DELAY};
  while (boss && !Points.empty()) {
    Appear();
    co_await engine::WaitForSeconds{APPEAR_TIME};
    if (!boss) break;
    DissolveEffect* dissolve = BossDissolve();
    // The flag stays of use after a hit because the boss remains active until its dissolve is
    // over. Without a DissolveEffect there is no flag to ask, and the boss attacks.
    if (AttackEnemy* attack = BossAttack(); attack != nullptr && (dissolve == nullptr || !dissolve->isDissolving)) {
      attack->Attack();
    }
    co_await engine::WaitForSeconds{IsFever() ? FEVER_AFTER_ATTACK_TIME : AFTER_ATTACK_TIME};
    if (!boss) break;
    // It dissolves away before it is hidden for HIDDEN_TIME, so a dissolve never ends on the
    // boss's next appearance.
    if (boss->ActiveSelf()) co_await DissolveRoutine();
    co_await engine::WaitForSeconds{HIDDEN_TIME};
  }
}

// Needs a boss and at least one point, which BossRoutine checks just before the call: with no
// points, `size() - 1` would wrap around to a huge upper bound.
void Map25Manager::Appear() {
  std::uniform_int_distribution<std::size_t> pick(0, Points.size() - 1);
  const std::size_t index = pick(GetEngine().Random());
  engine::GameObject* target = boss.Get();
  // A dissolve a hit started is over by now; should one remain, it must not hide the boss
  // that just appeared.
  StopRoutine(DISSOLVE_ROUTINE);
  // The facing follows the point's place in the list: points 0, 2 and 4 flip the sprite, points 1
  // and 3 do not. Reordering the points on a map therefore changes which way the boss looks.
  if (auto* sprite = target->GetComponent<engine::SpriteRenderer>()) sprite->flipX = index % 2 == 0;
  if (engine::GameObject* point = Points[index].Get()) {
    target->transform().SetPosition(point->transform().Position());
  } else {
    engine::Log::Error("Map25Manager on '" + gameObject().Name() + "': appearance point " + std::to_string(index) +
                       " is gone; the boss shows where it is");
  }
  target->SetActive(true);
  if (DissolveEffect* dissolve = BossDissolve()) dissolve->isDissolving = false;
  // Undoes the layer change of DissolveRoutine; without this the boss would stay on the ignored
  // layer after its first dissolve.
  target->SetLayer(engine::Layers::NameToLayer(GameLayers::ENEMY));
}

void Map25Manager::StartDissolve() {
  if (!boss) return;
  StartRoutine(DISSOLVE_ROUTINE, DissolveRoutine());
}

// Used in two ways: BossRoutine awaits it as a step of its cycle, and StartDissolve runs it beside
// that cycle after a hit. The flag and the layer change at once, the hiding follows after
// DISSOLVE_TIME.
engine::Routine Map25Manager::DissolveRoutine() {
  if (DissolveEffect* dissolve = BossDissolve()) dissolve->isDissolving = true;
  if (engine::GameObject* target = boss.Get()) target->SetLayer(engine::Layers::NameToLayer(GameLayers::IGNORE));
  co_await engine::WaitForSeconds{DISSOLVE_TIME};
  if (DissolveEffect* dissolve = BossDissolve()) dissolve->Hide();
  if (engine::GameObject* target = boss.Get()) target->SetActive(false);
}

engine::Routine Map25Manager::AttackRoutine() {
  for (;;) {
    // The pace is chosen when a wait begins. If fever starts 1 s into a wait of 4 s, that wait
    // still runs its remaining 3 s, and only the next one takes 2 s.
    co_await engine::WaitForSeconds{IsFever() ? feverCoolTime : normalCoolTime};
    LaunchSuddenAttack();
  }
}

void Map25Manager::LaunchSuddenAttack() {
  // Picking among the idle attacks only gives each of them the same chance and never restarts one
  // that is still active.
  std::vector<SuddenAttack*> idle;
  for (const engine::Ref<SuddenAttack>& attack : suddenAttacks) {
    if (SuddenAttack* candidate = attack.Get(); candidate != nullptr && !candidate->gameObject().ActiveSelf()) {
      idle.push_back(candidate);
    }
  }
  if (idle.empty()) return;  // every attack is still running: this turn is skipped
  std::uniform_int_distribution<std::size_t> pick(0, idle.size() - 1);
  SuddenAttack* chosen = idle[pick(GetEngine().Random())];
  const engine::Vec3 position = chosen->GetRandomPosition();
  bool isLeft = false;
  // Only a fire attack gets a random side, each with a chance of one half; the others are passed
  // false.
  if (dynamic_cast<SuddenFireAttack*>(chosen) != nullptr)
    isLeft = std::bernoulli_distribution(0.5)(GetEngine().Random());
  chosen->Operate(position, isLeft);
}

void Map25Manager::OnQuest(std::uint8_t /*questId*/, const Achiever& /*data*/) {
  // The value before the step marks the crossing into fever. From 15, the tenth step takes energy
  // from 6 to 5 and shows the message; later steps start below 6 and do not. A map that begins
  // with 5 or less is in fever at once and shows no message.
  const std::int32_t before = energy;
  --energy;
  if (before == FEVER_ENERGY) StartRoutine(ShowMessage());
  if (energy <= 0) SuccessObserver::GameClear(std::nullopt);
  // The clamp keeps the display between empty and full: an energy of 20 on the map would give 1.33
  // and is shown as 1.
  if (EnergyBar* bar = energyBar.Get())
    bar->UpdateEnergy(std::clamp(static_cast<float>(energy) / FULL_ENERGY, 0.0f, 1.0f));
  StartDissolve();
}

engine::Routine Map25Manager::ShowMessage() {
  if (engine::GameObject* shown = message.Get()) shown->SetActive(true);
  co_await engine::WaitForSeconds{MESSAGE_TIME};
  if (engine::GameObject* shown = message.Get()) shown->SetActive(false);
}

void Map25Manager::Register(engine::ComponentRegistry& registry) {
  registry.Register<Map25Manager>("Map25Manager", [](engine::FieldList<Map25Manager>& fields) {
    fields.Add("energy", &Map25Manager::energy)
        .Add("normalCoolTime", &Map25Manager::normalCoolTime)
        .Add("feverCoolTime", &Map25Manager::feverCoolTime)
        .Add("bossPath", &Map25Manager::bossPath)
        .Add("suddenAttacksPath", &Map25Manager::suddenAttacksPath)
        .Add("pointsPath", &Map25Manager::pointsPath)
        .Add("energyBarPath", &Map25Manager::energyBarPath)
        .Add("messagePath", &Map25Manager::messagePath);
  });
}

}  // namespace game
