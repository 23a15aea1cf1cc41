#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/level_objects/Achiever.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

class AttackEnemy;
class DissolveEffect;
class EnergyBar;
class SuddenAttack;

// The boss fight of a story map. The boss shows up at one of `Points`, attacks once and
// dissolves away again, over and over, while the map's sudden attacks are launched one at a
// time at intervals. Every quest step reported (a weapon hitting the boss) drains one unit of
// `energy`; below FEVER_ENERGY the boss attacks faster, attacks come at `feverCoolTime` and the
// fever message shows once; at zero the stage is cleared through SuccessObserver (nobody as
// achiever), which the story stage's manager takes as its goal.
//
// Boss cycle: hidden -> appearing (APPEAR_TIME, can be hit) -> attack, then AFTER_ATTACK_TIME
// (FEVER_AFTER_ATTACK_TIME in fever) -> dissolving (DISSOLVE_TIME, on the layer "Ignore") ->
// hidden (HIDDEN_TIME) -> appearing at a new point. A hit dissolves it at once; a dissolving
// boss does not attack.
//
// Data names the other objects by paths looked up near the manager (FindNear): `bossPath`
// (an object with AttackEnemy and DissolveEffect), `suddenAttacksPath` (its children, in order,
// are the sudden attacks), `pointsPath` (its children are the appearance points), and the
// optional `energyBarPath` (an EnergyBar) and `messagePath` (the fever message's object).
class Map25Manager : public engine::Component {
 public:
  static constexpr std::int32_t FEVER_ENERGY = 6;  // fever while energy is below this
  static constexpr float FULL_ENERGY = 15.0f;      // the energy the display shows full
  static constexpr float FIRST_APPEARANCE_DELAY = 0.5f;
  static constexpr float APPEAR_TIME = 1.5f;  // shown before the attack
  static constexpr float AFTER_ATTACK_TIME = 1.0f, FEVER_AFTER_ATTACK_TIME = 0.2f;
  static constexpr float HIDDEN_TIME = 1.0f;    // hidden between a dissolve and the next appearance
  static constexpr float DISSOLVE_TIME = 1.0f;  // the dissolve to the boss's hiding
  static constexpr float MESSAGE_TIME = 4.0f;   // the fever message stays this long

  // Set on the map.
  std::int32_t energy = 15;
  float normalCoolTime = 4.0f;  // seconds between sudden attacks before fever
  float feverCoolTime = 2.0f;   // and during fever
  std::string bossPath = "Boss";
  std::string suddenAttacksPath = "SuddenAttacks";
  std::string pointsPath = "Points";
  std::string energyBarPath;  // empty: no display
  std::string messagePath;    // empty: no message

  // Found when it wakes (code may set them before).
  engine::Ref<EnergyBar> energyBar;
  engine::Ref<engine::GameObject> message;
  engine::Ref<engine::GameObject> boss;
  std::vector<engine::Ref<SuddenAttack>> suddenAttacks;
  std::vector<engine::Ref<engine::GameObject>> Points;

  bool IsFever() const { return energy < FEVER_ENERGY; }

  // A quest step was reported: one unit of energy less (any quest id).
  void OnQuest(std::uint8_t questId, const Achiever& data);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine BossRoutine();
  engine::Routine AttackRoutine();
  engine::Routine DissolveRoutine();
  engine::Routine ShowMessage();
  void Appear();
  void StartDissolve();
  void LaunchSuddenAttack();
  void FindParts();
  AttackEnemy* BossAttack() const;
  DissolveEffect* BossDissolve() const;

  bool listening_ = false;
};

}  // namespace game
