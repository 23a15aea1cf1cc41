/*
 * Looks a sprite up with a resolver made for the call, and drops the text collected in `missing`
 * on return.
 */
#include "game/screens/ranks/ScreenArt.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/sprites/SpriteLoading.h"

namespace game::screens {

std::shared_ptr<engine::Sprite> FindArt(engine::Engine& engine, std::string_view spritePath) {
  engine::SpriteResolver resolver(engine.Resources());
  std::string missing;
  return resolver.Resolve(spritePath, &missing);
}

}  // namespace game::screens
