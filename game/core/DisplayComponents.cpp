/*
 * Passes one registry through the engine's render and user-interface registrations and then the
 * game's own four display types, so a single call makes them all available.
 */
#include "game/core/DisplayComponents.h"

#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "game/core/CircleBar.h"
#include "game/core/LoadingCircle.h"
#include "game/core/UnscaledTimeParticle.h"

namespace game {

void RegisterDisplayComponents(engine::ComponentRegistry& registry) {
  engine::RegisterRenderComponents(registry);
  engine::RegisterUIComponents(registry);
  LoadingCircle::Register(registry);
  CircleBar::Register(registry);
  EnergyBar::Register(registry);
  UnscaledTimeParticle::Register(registry);
}

}  // namespace game
