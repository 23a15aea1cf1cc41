/*
 * Hands one registry to the static Register of each component class in turn; names and fields stay
 * in those classes, and a new component needs its call added here.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/FollowCamera.h"
#include "engine/render/LightningEffect.h"
#include "engine/render/ParallaxBackground.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  SpriteRenderer::Register(registry);
  ParticleSystem::Register(registry);
  LightningEffect::Register(registry);
  FollowCamera::Register(registry);
  ParallaxBackground::Register(registry);
}

}  // namespace engine
