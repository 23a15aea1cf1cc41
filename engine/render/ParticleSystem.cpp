/*
 * Moves, emits and draws the particles of one emitter. Update feeds game time and Simulate feeds a
 * given time into Advance, which cuts it into short steps, ages the particles, and calls Emit for
 * bursts and the steady rate while `playing_` is set. Stopping therefore ends emission but not
 * motion. Play, Stop, Clear and Simulate reach child systems through Targets. Awake has to run
 * before the first Advance, because it seeds the generator and sorts the bursts that `nextBurst_`
 * walks through.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Longest piece one simulation step takes, so a long Simulate call still moves particles
// along curved paths instead of one jump.
constexpr float MAX_STEP = 1.0f / 30.0f;  // seconds

// Does not clamp `t`; Draw passes a life already held between 0 and 1.
Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleSystem::Awake() {
  // Seeded here and not in Play, so a restart carries on the random sequence instead of repeating
  // it.
  random_.seed(static_cast<std::uint32_t>(seed));
  const auto parse = [this](const std::string& text, Color& into) {
    // Without text, or with text that fails to parse, the colour keeps the value it had.
    if (text.empty()) return;
    if (auto parsed = Color::Parse(text)) {
      into = *parsed;
    } else {
      Log::Error("ParticleSystem '" + gameObject().Name() + "': \"" + text + "\" is not a colour");
    }
  };
  parse(startColorText, startColor);
  parse(endColorText, endColor);
  // Advance stops at the first burst not yet due, so with times 2 and 0.5 in that order the early
  // burst would wait for the late one.
  std::sort(bursts.begin(), bursts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
  if (playOnAwake) Play(false);
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Targets(withChildren)) {
    // A playing system keeps its place in the cycle; to begin again it must be stopped first.
    if (system->playing_) continue;
    system->playing_ = true;
    system->cycleTime_ = 0.0f;
    system->emitDebt_ = 0.0f;
    system->nextBurst_ = 0;
  }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  for (ParticleSystem* system : Targets(withChildren)) {
    system->playing_ = false;
    if (clear) system->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Targets(withChildren)) system->particles_.clear();
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  for (ParticleSystem* system : Targets(withChildren)) {
    if (restart) {
      system->particles_.clear();
      // Play skips a system that is still playing, so without this the cycle time, debt and burst
      // index would not be reset.
      system->playing_ = false;
      system->Play(false);
    }
    system->Advance(seconds);
  }
}

void ParticleSystem::Update() { Advance(Time::DeltaTime()); }

// Particles beyond `maxParticles` are dropped, not put off until there is room.
void ParticleSystem::Emit(int count) {
  const Vec2 origin = transform().Position().XY();
  const float baseAngle = std::atan2(direction.y, direction.x);
  const float spread = std::clamp(spreadAngle, 0.0f, 360.0f) * std::numbers::pi_v<float> / 180.0f;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // The spread is centred on the direction: 90 degrees gives offsets from -45 to 45. The order
    // of the three random draws decides the pattern a seed produces.
    const float angle = baseAngle + (unit(random_) - 0.5f) * spread;
    // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the area.
    const float radius = shapeRadius * std::sqrt(unit(random_));
    const float place = unit(random_) * 2.0f * std::numbers::pi_v<float>;
    Particle particle;
    particle.position = origin + Vec2{std::cos(place), std::sin(place)} * radius;
    particle.velocity = Vec2{std::cos(angle), std::sin(angle)} * startSpeed;
    // Keeps the division by lifetime in Draw away from zero.
    particle.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(particle);
  }
}

void ParticleSystem::Advance(float seconds) {
  while (seconds > 0.0f) {
    const float step = std::min(seconds, MAX_STEP);
    seconds -= step;
    for (Particle& particle : particles_) {
      particle.velocity.y -= gravity * step;
      particle.position += particle.velocity * step;
      particle.age += step;
    }
    // Done before emitting, so that particles that just died free their places under
    // `maxParticles`.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Skips emission but not the remaining steps, so particles still alive use up the whole time.
    if (!playing_) continue;

    cycleTime_ += step;
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].x <= cycleTime_; ++nextBurst_) {
      Emit(static_cast<int>(bursts[nextBurst_].y));
    }
    // Carries the fraction of a particle over: 10 per second at steps of 1/60 adds about 0.17 each
    // time, so one appears roughly every sixth step.
    emitDebt_ += emissionRate * step;
    const int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
    if (cycleTime_ >= duration) {
      if (looping) {
        // Keeps the overshoot, so cycles do not drift: 5.01 of 5 seconds goes on at 0.01.
        cycleTime_ -= duration;
        nextBurst_ = 0;
      } else {
        playing_ = false;
      }
    }
  }
}

void ParticleSystem::Draw(Renderer& renderer, const Affine2D& worldToScreen) {
  if (particles_.empty()) return;
  const Texture* texture =
      texturePath.empty() ? Texture::SoftCircle().get() : renderer.Textures().Load(texturePath).get();
  if (texture == nullptr) texture = Texture::SoftCircle().get();
  for (const Particle& particle : particles_) {
    const float life = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // With size 0.2 and end scale 0, half-way through its life a particle has a half size of 0.05.
    const float half = 0.5f * startSize * (1.0f + (endSizeScale - 1.0f) * life);
    const Vec2 p = particle.position;
    const Quad corners{worldToScreen.Apply({p.x - half, p.y - half}), worldToScreen.Apply({p.x + half, p.y - half}),
                       worldToScreen.Apply({p.x + half, p.y + half}), worldToScreen.Apply({p.x - half, p.y + half})};
    renderer.DrawQuad(*texture, {}, corners, Mix(startColor, endColor, life));
  }
}

// The two colours are bound to their text forms, which take effect when Awake parses them.
void ParticleSystem::Register(ComponentRegistry& registry) {
  registry.Register<ParticleSystem>("ParticleSystem", [](FieldList<ParticleSystem>& fields) {
    fields.Add("sortingOrder", &ParticleSystem::sortingOrder)
        .Add("duration", &ParticleSystem::duration)
        .Add("looping", &ParticleSystem::looping)
        .Add("playOnAwake", &ParticleSystem::playOnAwake)
        .Add("startLifetime", &ParticleSystem::startLifetime)
        .Add("startSpeed", &ParticleSystem::startSpeed)
        .Add("startSize", &ParticleSystem::startSize)
        .Add("endSizeScale", &ParticleSystem::endSizeScale)
        .Add("startColor", &ParticleSystem::startColorText)
        .Add("endColor", &ParticleSystem::endColorText)
        .Add("gravity", &ParticleSystem::gravity)
        .Add("emissionRate", &ParticleSystem::emissionRate)
        .Add("bursts", &ParticleSystem::bursts)
        .Add("direction", &ParticleSystem::direction)
        .Add("spreadAngle", &ParticleSystem::spreadAngle)
        .Add("shapeRadius", &ParticleSystem::shapeRadius)
        .Add("maxParticles", &ParticleSystem::maxParticles)
        .Add("seed", &ParticleSystem::seed)
        .Add("texturePath", &ParticleSystem::texturePath);
  });
}

}  // namespace engine
