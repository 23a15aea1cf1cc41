/*
 * Registers the map component under the name "Map" and binds its four settings, by field name, to
 * their members.
 */
#include "game/core/Map.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void Map::Register(engine::ComponentRegistry& registry) {
  registry.Register<Map>("Map", [](engine::FieldList<Map>& fields) {
    fields.Add("IsBig", &Map::IsBig)
        .Add("Music", &Map::Music)
        .Add("EXP", &Map::EXP)
        .Add("FallMargin", &Map::FallMargin);
  });
}

}  // namespace game
