#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/render/Color.h"
#include "engine/render/Renderable.h"

namespace engine {

class ComponentRegistry;

// A simple particle effect: particles start at the emitter's world position (within
// `shapeRadius`), fly off in a cone around `direction`, fall with `gravity`, and fade from
// `startColor` to `endColor` while their size goes from `startSize` to `startSize` ×
// `endSizeScale`. They are emitted continuously (`emissionRate` per second) and in bursts
// (each burst is (time after the start, count)). Game time drives it (a time scale of 0
// freezes it); Simulate advances it by hand.
class ParticleSystem : public Renderable {
 public:
  float duration = 5.0f;  // seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 1.0f;  // seconds
  float startSpeed = 2.0f;     // world units per second
  float startSize = 0.2f;      // world units across
  float endSizeScale = 1.0f;
  Color startColor;
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0.0f;        // world units per second², pulling down
  float emissionRate = 10.0f;  // particles per second; 0 for bursts only
  std::vector<Vec2> bursts;    // (seconds after the start, particle count)
  Vec2 direction{0.0f, 1.0f};
  float spreadAngle = 360.0f;  // degrees; the full width of the cone
  float shapeRadius = 0.0f;    // world units
  int maxParticles = 1000;
  int seed = 1;
  std::string texturePath;                   // empty: a soft disc
  std::string startColorText, endColorText;  // data forms of the colours

  void Play(bool withChildren = true);
  // Stops emitting; particles alive go on to the end of their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Advances by `seconds` as if that time had passed (children too on request); with
  // `restart` it starts over first.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);

  bool IsPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  std::size_t ParticleCount() const { return particles_.size(); }
  // Seconds since the current cycle started.
  float CycleTime() const { return cycleTime_; }

  struct Particle {
    Vec2 position;  // world units
    Vec2 velocity;  // world units per second
    float age = 0.0f;
    float lifetime = 1.0f;
  };
  const std::vector<Particle>& Particles() const { return particles_; }

  void Awake() override;
  void Update() override;
  void Draw(Renderer& renderer, const Affine2D& worldToScreen) override;

  static void Register(ComponentRegistry& registry);

 private:
  void Advance(float seconds);
  void Emit(int count);
  std::vector<ParticleSystem*> Targets(bool withChildren);

  std::vector<Particle> particles_;
  std::minstd_rand random_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  std::size_t nextBurst_ = 0;
};

}  // namespace engine
