/*
 * Checks the hazards as data: that components and fields can be written in JSON, that the shipped
 * templates carry the parts the code relies on, and that a whole map drops and recycles stones.
 * Text goes through ParseTemplate and BuildObject with the fixture's registry, while templates and
 * the map go through Instantiate. The first two tests read the objects without stepping the
 * engine, so they see what loading alone sets up. The map test steps 5 s and follows stones from
 * frame to frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/base/AssetDirectory.h"
#include "engine/core/GameObject.h"
#include "engine/data/ObjectData.h"
#include "engine/data/TemplateFormat.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprites/SpriteLoading.h"
#include "game/core/ResourcePaths.h"
#include "game/level_objects/Destroyable.h"
#include "game/level_objects/DroppedStone.h"
#include "game/level_objects/DynamicBlade.h"
#include "game/level_objects/FailedWhenContact.h"
#include "game/level_objects/Fire.h"
#include "game/level_objects/Flipper.h"
#include "game/level_objects/MoveConstantSpeed.h"
#include "game/level_objects/Pendulum.h"
#include "game/level_objects/SpawnStone.h"
#include "game/level_objects/StonePool.h"
#include "game/level_objects/TraceTargetY.h"
#include "platform/multiplayer/NetworkView.h"
#include "tests/game/level_objects/HazardFixture.h"

namespace game {
namespace {

using engine::Vec2;
using platform::multiplayer::NetworkView;

// The base fixture fills the registry and installs the templates in SetUp, so both Parse and
// Instantiate work with the same set of component types.
class HazardDataTest : public game::testing::HazardTest {
 protected:
  // The object's sprite is a readable sheet of the asset folder.
  static void ExpectSprite(const engine::GameObject& object) {
    const auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    // ReadSpriteSheet returns null on failure and puts the reason in error, which becomes the
    // message of the failed check.
    std::string error;
    EXPECT_NE(engine::ReadSpriteSheet(engine::AssetDirectory(), renderer->spritePath, &error), nullptr) << error;
  }
  engine::DataResult Parse(const std::string& text) {
    engine::ParseOptions options;
    options.file = "Stage.json";
    // The registry is what lets the parser judge component types and field names; the misspelt
    // field at the end of the first test depends on it.
    options.components = &registry;
    return engine::ParseTemplate(text, options);
  }
};

TEST_F(HazardDataTest, EveryHazardComponentAndFieldCanBeWrittenInData) {
  // Each child carries one hazard, with field values chosen to be recognisable when read back.
  // TargetPath and stonePoolPath name siblings under Stage, so the checks further down also cover
  // finding an object by path.
  const engine::DataResult parsed = Parse(R"({"name": "Stage", "children": [
    {"name": "Swing", "components": [{"type": "Rigidbody2D"},
      {"type": "Pendulum", "fields": {"RightEnd": 0.4, "LeftEnd": -0.3, "Speed": 80}}]},
    {"name": "Spin", "components": [{"type": "Rigidbody2D"}, {"type": "Flipper", "fields": {"speed": 45}}]},
    {"name": "Blade", "components": [{"type": "Rigidbody2D"}, {"type": "DynamicBlade"}]},
    {"name": "Belt", "components": [{"type": "Rigidbody2D"}, {"type": "MoveConstantSpeed", "fields": {"Velocity": [2, -1]}}]},
    {"name": "Shadow", "components": [{"type": "TraceTargetY", "fields": {"TargetPath": "Belt"}}]},
    {"name": "Pool", "components": [{"type": "StonePool", "fields": {"prefab": "Stones/Big"}}]},
    {"name": "Dropper", "components": [{"type": "SpawnStone", "fields": {"RepeatTime": 3.5, "stonePoolPath": "Pool"}}]},
    {"name": "Flame", "components": [{"type": "Rigidbody2D"}, {"type": "Fire"}]},
    {"name": "Rock", "components": [{"type": "DroppedStone"}]}]})");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  // No step follows the build, so references such as body, Target and stonePool must already be
  // resolved when BuildObject returns.
  engine::GameObject* stage = engine::BuildObject(engine, parsed.roots[0], nullptr, &registry);
  ASSERT_NE(stage, nullptr);
  auto child = [&](const char* name) { return &stage->transform().Find(name)->gameObject(); };

  const auto* swing = child("Swing")->GetComponent<Pendulum>();
  EXPECT_EQ(swing->RightEnd, 0.4f);
  EXPECT_EQ(swing->LeftEnd, -0.3f);
  EXPECT_EQ(swing->Speed, 80.0f);
  // The data never mentions body: the pendulum has to pick up the Rigidbody2D of its own object.
  EXPECT_EQ(swing->body.Get(), child("Swing")->GetComponent<engine::Rigidbody2D>());
  EXPECT_EQ(child("Spin")->GetComponent<Flipper>()->speed, 45.0f);
  EXPECT_NE(child("Blade")->GetComponent<DynamicBlade>(), nullptr);
  EXPECT_EQ(child("Belt")->GetComponent<MoveConstantSpeed>()->Velocity, (Vec2{2.0f, -1.0f}));
  EXPECT_EQ(child("Shadow")->GetComponent<TraceTargetY>()->Target.Get(), child("Belt"));
  EXPECT_EQ(child("Pool")->GetComponent<StonePool>()->prefab, "Stones/Big");
  const auto* dropper = child("Dropper")->GetComponent<SpawnStone>();
  EXPECT_EQ(dropper->RepeatTime, 3.5f);
  EXPECT_EQ(dropper->stonePool.Get(), child("Pool")->GetComponent<StonePool>());
  EXPECT_NE(child("Flame")->GetComponent<Fire>(), nullptr);
  // A stone that was not handed out by a pool has none, and that is no error.
  EXPECT_EQ(child("Rock")->GetComponent<DroppedStone>()->Pool.Get(), nullptr);
  EXPECT_TRUE(errors.empty());

  // Field names are case-sensitive. Pendulum has Speed, while the lower-case speed belongs to
  // Flipper, so this must be refused with a message that names the wrong field.
  const engine::DataResult wrong =
      Parse(R"({"name": "Swing", "components": [{"type": "Pendulum", "fields": {"speed": 2}}]})");
  EXPECT_FALSE(wrong.ok);
  EXPECT_NE(wrong.error.find("speed"), std::string::npos) << wrong.error;
}

TEST_F(HazardDataTest, TheFlameAndStoneTemplatesCarryWhatTheyNeed) {
  engine::GameObject* flame = engine.Instantiate(ResourcePaths::ENEMY_FIRE, {0.0f, 20.0f, 0.0f});
  ASSERT_NE(flame, nullptr);
  EXPECT_EQ(flame->Layer(), game::testing::LayerOf(GameLayers::ENEMY));
  EXPECT_NE(flame->GetComponent<NetworkView>(), nullptr);
  EXPECT_NE(flame->GetComponent<FailedWhenContact>(), nullptr);
  EXPECT_TRUE(flame->GetComponent<engine::Collider2D>()->isTrigger);
  EXPECT_EQ(flame->GetComponent<engine::Rigidbody2D>()->Type(), engine::BodyType::Kinematic);
  EXPECT_EQ(flame->GetComponent<Fire>()->particle.Get(), flame->GetComponentInChildren<engine::ParticleSystem>(true));
  // The comparison above would also hold if both sides were null, so the particle system is
  // checked to exist as well.
  EXPECT_NE(flame->GetComponent<Fire>()->particle.Get(), nullptr);
  ExpectSprite(*flame);

  // Both kinds of stone share the layer, the trigger collider and a falling dynamic body. They
  // differ in how they are removed, which the end of the loop checks.
  for (const std::string_view path : {POOLED_STONE_TEMPLATE, ResourcePaths::ENEMY_DROPPED_STONE}) {
    SCOPED_TRACE(path);
    engine::GameObject* stone = engine.Instantiate(path, {0.0f, 20.0f, 0.0f});
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->Layer(), game::testing::LayerOf(GameLayers::ENEMY));
    EXPECT_NE(stone->GetComponent<DroppedStone>(), nullptr);
    EXPECT_TRUE(stone->GetComponent<engine::Collider2D>()->isTrigger);
    EXPECT_EQ(stone->GetComponent<engine::Rigidbody2D>()->Type(), engine::BodyType::Dynamic);
    EXPECT_GT(stone->GetComponent<engine::Rigidbody2D>()->GravityScale(), 0.0f);
    ExpectSprite(*stone);
    // The networked stone is created through the service and removed by its energy of 1.
    const bool networked = path == ResourcePaths::ENEMY_DROPPED_STONE;
    // Comparing two booleans tests both directions: the networked stone must have a view, and the
    // pooled one must not. The same holds for Destroyable below.
    EXPECT_EQ(stone->GetComponent<NetworkView>() != nullptr, networked);
    const Destroyable* energy = stone->GetComponent<Destroyable>();
    EXPECT_EQ(energy != nullptr, networked);
    if (energy != nullptr) {
      EXPECT_EQ(energy->MaxEnergy(), 1);
    }
  }
  EXPECT_TRUE(errors.empty());
}

// HazardStones: a spawner with its own pool over an enemy ledge, and a dropper that finds its
// pool by path.
TEST_F(HazardDataTest, AStageDropsStonesThatPassEnemiesAndGoBackToTheirOwnPools) {
  engine::GameObject* map = engine.Instantiate("HazardStones");
  ASSERT_NE(map, nullptr);
  // The spawner carries a StonePool on its own object, whereas the dropper's pool is a separate
  // object, so a stone returned to the wrong one can be noticed.
  const StonePool* ownPool = map->transform().Find("Hazards/Spawner")->gameObject().GetComponent<StonePool>();
  const StonePool* sharedPool = map->transform().Find("Hazards/Pool")->gameObject().GetComponent<StonePool>();
  ASSERT_NE(ownPool, nullptr);
  ASSERT_NE(sharedPool, nullptr);
  EXPECT_EQ(map->transform().Find("Hazards/Dropper")->gameObject().GetComponent<SpawnStone>()->stonePool.Get(),
            sharedPool);

  // Each drop is followed from the frame its stone is active until it is back in a pool.
  struct Drop {
    // x and pool are kept from the first sighting; lowest is updated while the stone stays active.
    float x;
    float lowest;
    const StonePool* pool;
  };
  std::map<DroppedStone*, Drop> falling;
  std::map<const StonePool*, int> landed;
  for (int frame = 0; frame < 250; ++frame) {  // 5 s
    Step();
    // Rebuilt on each frame from the active stones. Whatever is in falling but not in now has been
    // deactivated during this step, which counts as a landing.
    std::map<DroppedStone*, Drop> now;
    for (DroppedStone* stone : ActiveStones()) {
      const Vec2 at = stone->GetComponent<engine::Rigidbody2D>()->Position();
      auto known = falling.find(stone);
      // A stone seen before keeps its record, and a new one starts from where it is now. Pooled
      // instances are reused, so a later drop of the same pointer must begin a fresh record; it
      // does, because landed stones are left out of now.
      Drop drop = known != falling.end() ? known->second : Drop{at.x, at.y, stone->Pool.Get()};
      drop.lowest = std::min(drop.lowest, at.y);
      now.emplace(stone, drop);
    }
    for (const auto& [stone, drop] : falling) {
      if (now.contains(stone)) continue;
      EXPECT_FALSE(stone->gameObject().ActiveSelf());
      // Exact comparison is intended: the stone is expected straight below its source, at x = 5
      // for the spawner or x = 20 for the dropper, and that x then decides which pool it must
      // belong to.
      EXPECT_TRUE(drop.x == 5.0f || drop.x == 20.0f) << drop.x;
      EXPECT_EQ(drop.pool, drop.x == 5.0f ? ownPool : sharedPool);
      EXPECT_LT(drop.lowest, 1.6f) << "it fell past the enemy ledge to the floor";
      ++landed[drop.pool];
    }
    // Replaced only after the landings were counted, since the loop above needs the previous
    // frame's records.
    falling = std::move(now);
  }
  // operator[] creates a missing entry as 0, so a pool that got nothing back fails the check
  // instead of breaking it.
  EXPECT_GE(landed[ownPool], 3);  // dropped at 1, 2, 3 (and 4) s, 10 units up
  EXPECT_GE(landed[sharedPool], 1);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace game
