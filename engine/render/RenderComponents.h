#pragma once

namespace engine {

class ComponentRegistry;

// Registers the render library's components (SpriteRenderer, ParticleSystem,
// LightningEffect, FollowCamera, ParallaxBackground) so data files can name them.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
