/*
 * Checks that a flame takes its horizontal speed from SetVelocity or from network instantiation
 * data, turns its particles to match and fails a ninja in its path. The first two tests spawn
 * flames in one local engine and set the speed by hand. The room tests go through Flame, which
 * creates one on Alice's client and waits for Bob's copy, so that a good speed or a bad payload
 * can be checked on both sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ResourcePaths.h"
#include "game/level_objects/Fire.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "tests/game/level_objects/HazardFixture.h"
#include "tests/game/level_objects/LevelObjectsRoomFixture.h"

namespace game {
namespace {

using engine::Vec2;
using platform::multiplayer::NetworkView;
using platform::multiplayer::ValueArray;

Vec2 BodyVelocity(const engine::GameObject& flame) { return flame.GetComponent<engine::Rigidbody2D>()->Velocity(); }
Vec2 BodyPosition(const engine::GameObject& flame) { return flame.GetComponent<engine::Rigidbody2D>()->Position(); }
Vec2 ParticleDirection(const engine::GameObject& flame) {
  return flame.GetComponentInChildren<engine::ParticleSystem>(true)->direction;
}

class HazardFireTest : public game::testing::HazardTest {};

TEST_F(HazardFireTest, AFlameFliesAtTheVelocityItIsGivenWithItsParticlesFacingIt) {
  struct Case {
    float speed;
    bool flipped;
  };
  // Zero speed counts as flipped, like a negative one: only the flame moving right keeps the
  // template's particle direction.
  for (const Case c : {Case{-4.0f, true}, Case{4.0f, false}, Case{0.0f, true}}) {
    SCOPED_TRACE(c.speed);
    engine::GameObject* flame = engine.Instantiate(ResourcePaths::ENEMY_FIRE, {0.0f, 5.0f, 0.0f});
    ASSERT_NE(flame, nullptr);
    // Read before SetVelocity, since that call may mirror x; at speed -4 the expected direction is
    // this one with x negated and y kept.
    const Vec2 trail = ParticleDirection(*flame);  // the template's: behind a flame flying right
    ASSERT_LT(trail.x, 0.0f);
    Fire* fire = flame->GetComponent<Fire>();
    fire->SetVelocity({c.speed, 0.0f});
    Step(50);  // 1 s
    EXPECT_EQ(BodyVelocity(*flame), (Vec2{c.speed, 0.0f}));
    EXPECT_NEAR(BodyPosition(*flame).x, c.speed, 1e-3f);
    EXPECT_NEAR(BodyPosition(*flame).y, 5.0f, 1e-5f);  // no gravity
    EXPECT_EQ(fire->IsFlipped(), c.flipped);
    EXPECT_EQ(ParticleDirection(*flame), (c.flipped ? Vec2{-trail.x, trail.y} : trail));
    engine.Destroy(flame);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(HazardFireTest, AFlameFailsTheNinjaItReaches) {
  std::optional<game::testing::ObserverLog> reports;
  reports.emplace();
  Box("Floor", {0.0f, 0.5f}, {20.0f, 1.0f});
  Ninja* ninja = MakeNinja({3.0f, 1.5f});
  Step(25);
  engine::GameObject* flame = engine.Instantiate(ResourcePaths::ENEMY_FIRE, {-1.0f, 1.5f, 0.0f});
  ASSERT_NE(flame, nullptr);
  flame->GetComponent<Fire>()->SetVelocity({4.0f, 0.0f});
  // At 4 units per second, 50 steps of 0.02 s are enough to carry the flame from x = -1 to x = 3,
  // where the ninja was placed.
  Step(50);
  ASSERT_FALSE(reports->failures.empty());
  EXPECT_EQ(reports->failures.front(), ninja);
}

// Two game clients in a room; "alice" creates the flames.
class HazardFireRoomTest : public game::testing::LevelObjectsRoomTest {
 protected:
  HazardFireRoomTest() { game::testing::RegisterHazardTestContent(registry); }
  void InstallClient(engine::Engine& client) override { game::testing::InstallTestTemplates(client, registry); }

  // Alice's flame and bob's copy of it, once bob has it.
  std::pair<engine::GameObject*, engine::GameObject*> Flame(ValueArray data) {
    engine::GameObject* mine =
        Alice().S().Instantiate(ResourcePaths::ENEMY_FIRE, {0.0f, 5.0f, 0.0f}, 0.0f, 0, std::move(data));
    EXPECT_NE(mine, nullptr);
    // The empty pair gives callers two nulls, so checking the copy alone also covers a failed
    // creation.
    if (mine == nullptr) return {};
    // Both clients know the flame by the same view ID, which is how Bob's copy is found.
    const std::int32_t id = mine->GetComponent<NetworkView>()->ViewID;
    EXPECT_TRUE(room.StepUntil([&] { return Bob().S().GetView(id) != nullptr; }));
    NetworkView* copy = Bob().S().GetView(id);
    return {mine, copy != nullptr ? &copy->gameObject() : nullptr};
  }
};

TEST_F(HazardFireRoomTest, AFlameArrivesOnEveryClientWithTheSpeedOfItsInstantiationData) {
  struct Case {
    float speed;
    bool flipped;
  };
  for (const Case c : {Case{-4.0f, true}, Case{4.0f, false}}) {
    SCOPED_TRACE(c.speed);
    const auto [mine, copy] = Flame({c.speed});
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(copy, nullptr);
    for (engine::GameObject* flame : {mine, copy}) {
      EXPECT_EQ(BodyVelocity(*flame), (Vec2{c.speed, 0.0f}));
      EXPECT_EQ(flame->GetComponent<Fire>()->IsFlipped(), c.flipped);
    }
    // Each client moves its own copy: both go 4 units a second the same way, one physics step
    // a frame.
    const Vec2 mineFrom = BodyPosition(*mine), copyFrom = BodyPosition(*copy);
    // Distance travelled is compared instead of position, because the two copies need not have
    // started flying at the same moment.
    room.Step(60);
    const float travelled = c.speed * 60 * test_support::FRAME;
    EXPECT_NEAR(BodyPosition(*mine).x - mineFrom.x, travelled, 1e-4f);
    EXPECT_NEAR(BodyPosition(*copy).x - copyFrom.x, travelled, 1e-4f);
    Alice().S().Destroy(mine);
    room.Step(5);
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(HazardFireRoomTest, AFlameWithoutAUsableSpeedSaysSoAndStaysWhereItIs) {
  // An empty array, a string and an integer are all refused: the int32 4 is not converted to the
  // float speed that would be accepted.
  for (ValueArray data : {ValueArray{}, ValueArray{"fast"}, ValueArray{std::int32_t{4}}}) {
    // Errors pile up over the loop, so the count is taken before each flame; with two new lines
    // per case it starts at 0, 2 and 4.
    const std::size_t before = ErrorsContaining("Fire 'Fire': instantiation data must be [horizontal speed");
    const auto [mine, copy] = Flame(std::move(data));
    ASSERT_NE(copy, nullptr);
    room.Step(10);
    EXPECT_EQ(BodyVelocity(*copy), (Vec2{}));
    EXPECT_EQ(BodyPosition(*copy), (Vec2{0.0f, 5.0f}));
    EXPECT_EQ(ErrorsContaining("Fire 'Fire': instantiation data must be [horizontal speed") - before, 2u)
        << "once on each client";
    Alice().S().Destroy(mine);
    room.Step(5);
  }
}

}  // namespace
}  // namespace game
