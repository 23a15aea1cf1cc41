/*
 * Tests the particle system and the lightning effect by stepping a headless world, then checking
 * both their state and the pixels drawn. Particle tests build emitters with a fixed lifetime of
 * one second, so expected counts follow from rate, bursts and elapsed time. The bolt test checks
 * the generated points first and then the picture made from them.
 */
#include "engine/render/LightningEffect.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/WorldFixture.h"

namespace engine::testing {
namespace {

class ParticleTest : public WorldTest {
 protected:
  // Each burst is a pair of time in seconds and particle count. The fields are filled in between
  // BeginConstruction and EndConstruction, so they are in place before the component starts.
  ParticleSystem* Emitter(float rate, std::vector<Vec2> bursts = {}) {
    GameObject* object = E().CreateObject("Emitter");
    E().BeginConstruction();
    auto* system = object->AddComponent<ParticleSystem>();
    system->emissionRate = rate;
    system->bursts = std::move(bursts);
    system->startLifetime = 1.0f;
    system->duration = 2.0f;
    E().EndConstruction();
    return system;
  }
};

TEST_F(ParticleTest, BurstsAndARateEmitAndParticlesDieAtTheEndOfTheirLives) {
  ParticleSystem* system = Emitter(0.0f, {{0.0f, 12.0f}, {0.5f, 5.0f}});
  harness.Step();
  EXPECT_EQ(system->ParticleCount(), 12u);
  // The second burst is due at 0.5 s, while the first 12 particles are still alive: 12 + 5 = 17.
  harness.StepSeconds(0.5f);
  EXPECT_EQ(system->ParticleCount(), 17u);
  harness.StepSeconds(0.6f);  // the first burst is older than its lifetime
  EXPECT_EQ(system->ParticleCount(), 5u);

  ParticleSystem* steady = Emitter(30.0f);
  harness.StepSeconds(0.5f);
  EXPECT_NEAR(static_cast<int>(steady->ParticleCount()), 15, 1);
}

TEST_F(ParticleTest, StoppingEndsEmissionButLetsTheParticlesLiveOn) {
  ParticleSystem* system = Emitter(20.0f);
  harness.StepSeconds(0.5f);
  const std::size_t alive = system->ParticleCount();
  system->Stop();
  harness.Step();
  EXPECT_LE(system->ParticleCount(), alive);
  EXPECT_GT(system->ParticleCount(), 0u);
  EXPECT_TRUE(system->IsAlive());
  // 1.1 s outlasts the one-second lifetime, so even the youngest particle is gone.
  harness.StepSeconds(1.1f);
  EXPECT_EQ(system->ParticleCount(), 0u);
  EXPECT_FALSE(system->IsAlive());
  system->Play();
  harness.StepSeconds(0.25f);
  EXPECT_GT(system->ParticleCount(), 0u);
  // With these arguments the living particles are removed at once, with no step in between; the
  // plain Stop above leaves them to age.
  system->Stop(true, true);
  EXPECT_EQ(system->ParticleCount(), 0u);
}

TEST_F(ParticleTest, AFrozenGameFreezesTheEffectButSimulateStillAdvancesIt) {
  ParticleSystem* system = Emitter(20.0f);
  harness.Step();
  E().GetClock().timeScale = 0.0f;
  const float cycle = system->CycleTime();
  harness.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(system->CycleTime(), cycle);
  // Simulate advances by its own amount despite a time scale of 0. The final false continues the
  // current cycle, and 20 per second over 0.5 s gives about 10 particles.
  system->Simulate(0.5f, true, false);
  EXPECT_NEAR(system->CycleTime(), cycle + 0.5f, 1e-4f);
  EXPECT_NEAR(static_cast<int>(system->ParticleCount()), 10, 2);
  system->Simulate(0.0f, true, true);  // restart: from nothing
  EXPECT_EQ(system->ParticleCount(), 0u);
}

TEST_F(ParticleTest, ParticlesAreDrawnWhereTheyAre) {
  ParticleSystem* system = Emitter(0.0f, {{0.0f, 40.0f}});
  // Without speed the particles stay at the emitter, so the centre is bright and (2, 2) stays
  // black.
  system->startSpeed = 0.0f;
  system->startSize = 1.0f;
  system->startColor = Color(1, 1, 1, 1);
  system->endColor = Color(1, 1, 1, 1);
  harness.Step();
  EXPECT_GT(At({0.0f, 0.0f}).r, 200);
  EXPECT_EQ(At({2.0f, 2.0f}).r, 0);
}

TEST_F(WorldTest, ALightningBoltRunsBetweenItsEndsAndClearsUntilStruck) {
  GameObject* object = E().CreateObject("Bolt");
  object->transform().SetPosition({1.0f, 0.0f, 0.0f});
  auto* bolt = object->AddComponent<LightningEffect>();
  bolt->startPoint = {0.0f, 4.0f};
  bolt->endPoint = {0.0f, -4.0f};
  bolt->Strike();
  // A bolt of n segments has n + 1 points, both ends included.
  ASSERT_EQ(bolt->Points().size(), static_cast<std::size_t>(bolt->segments + 1));
  // The end points are relative to the object, which sits at x = 1, so (0, 4) becomes (1, 4).
  EXPECT_TRUE(NearlyEqual(bolt->Points().front(), {1.0f, 4.0f}));
  EXPECT_TRUE(NearlyEqual(bolt->Points().back(), {1.0f, -4.0f}));
  for (const Vec2& p : bolt->Points()) EXPECT_LE(std::fabs(p.x - 1.0f), bolt->jitter + 1e-4f);
  const std::vector<Vec2> before = bolt->Points();
  harness.StepSeconds(0.1f);
  EXPECT_NE(bolt->Points(), before);  // it keeps changing shape
  // Samples just below the upper end, which stays fixed while the points between move.
  EXPECT_GT(At(bolt->Points()[0] + Vec2{0.0f, -0.05f}).b, 100);
  bolt->Clear();
  harness.Step();
  EXPECT_TRUE(bolt->Points().empty());
  EXPECT_EQ(At({1.0f, 3.9f}).b, 0);
}

}  // namespace
}  // namespace engine::testing
