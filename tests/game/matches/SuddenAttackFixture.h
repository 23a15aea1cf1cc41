#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Ninja.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/LevelObjectsContent.h"
#include "game/level_objects/OutcomeObservers.h"
#include "game/matches/MatchesContent.h"
#include "game/matches/SuddenAttack.h"
#include "game/matches/SuddenBoltAttack.h"
#include "game/matches/SuddenFireAttack.h"
#include "game/matches/SuddenStoneAttack.h"
#include "game/matches/SuddenThornAttack.h"
#include "tests/game/character/NinjaFixture.h"
#include "tests/game/level_objects/HeadlessGameTest.h"

namespace game::testing {

// The game's content with the sudden attacks, reading the game's templates and then the test maps.
inline void InstallSuddenAttackContent(engine::Engine& engine) {
  InstallNinjaContent(engine);
  InstallLevelObjects(engine);
  InstallMatches(engine);
}

// The map "SuddenArena" (floor at y = 1, one attack of each kind) with its attacks numbered in
// hierarchy order and hidden, as a match prepares them.
struct Arena {
  engine::GameObject* root = nullptr;
  std::vector<SuddenAttack*> attacks;
  SuddenBoltAttack* bolt = nullptr;
  SuddenThornAttack* thorn = nullptr;
  SuddenStoneAttack* stone = nullptr;
  SuddenFireAttack* fire = nullptr;

  static Arena Load(engine::Engine& engine) {
    Arena arena;
    arena.root = engine.Instantiate("SuddenArena");
    EXPECT_NE(arena.root, nullptr);
    if (arena.root == nullptr) return arena;
    arena.attacks = arena.root->GetComponentsInChildren<SuddenAttack>();
    for (std::size_t i = 0; i < arena.attacks.size(); ++i) {
      SuddenAttack* attack = arena.attacks[i];
      attack->index = static_cast<int>(i);
      attack->gameObject().SetActive(false);
      if (auto* typed = dynamic_cast<SuddenBoltAttack*>(attack)) arena.bolt = typed;
      if (auto* typed = dynamic_cast<SuddenThornAttack*>(attack)) arena.thorn = typed;
      if (auto* typed = dynamic_cast<SuddenStoneAttack*>(attack)) arena.stone = typed;
      if (auto* typed = dynamic_cast<SuddenFireAttack*>(attack)) arena.fire = typed;
    }
    EXPECT_TRUE(arena.bolt && arena.thorn && arena.stone && arena.fire);
    return arena;
  }
};

// Every component of type T below the engine's roots, inactive ones included.
template <class T>
std::vector<T*> AllOf(const engine::Engine& engine) {
  std::vector<T*> found;
  for (engine::GameObject* root : engine.RootObjects()) {
    for (T* each : root->GetComponentsInChildren<T>(true)) found.push_back(each);
  }
  return found;
}

// Every ninja failure one engine reports while it lives: by default the current engine's
// (between frames, the one made last).
class FailureLog {
 public:
  FailureLog() : FailureLog(engine::Engine::Current()) {}
  explicit FailureLog(engine::Engine& engine) : failed_(OutcomeObservers::Of(engine).failed) {
    failed_.Add(this, [this](Ninja* ninja) { failures.push_back(ninja); });
  }
  ~FailureLog() { failed_.Remove(this); }
  FailureLog(const FailureLog&) = delete;
  FailureLog& operator=(const FailureLog&) = delete;
  std::vector<Ninja*> failures;

 private:
  CallbackList<Ninja*>& failed_;
};

// The shared headless engine with the sudden attacks' content, the main scene, the arena and
// ninjas made from the "Ninja" template.
class SuddenAttackTest : public HeadlessGameTest {
 protected:
  SuddenAttackTest() {
    InstallSuddenAttackContent(engine);
    engine.LoadSceneNow("MainScene");
    arena = Arena::Load(engine);
  }

  // Operates the attack inside the next frame, as the remote call would; time counts from it.
  void Operate(SuddenAttack& attack, engine::Vec3 position, bool arg = false) {
    engine.Post([&attack, position, arg] { attack.Operate(position, arg); });
    Step();
  }

  // A ninja from the "Ninja" template standing on the floor at x, settled for half a second.
  Ninja& SpawnNinja(float x) {
    engine::GameObject* object = engine.Instantiate("Ninja", {x, 1.6f, 0.0f});
    EXPECT_NE(object, nullptr);
    Ninja* ninja = object->GetComponent<Ninja>();
    EXPECT_NE(ninja, nullptr);
    StepSeconds(0.5f);
    return *ninja;
  }

  Arena arena;
};

}  // namespace game::testing
