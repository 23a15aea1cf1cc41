#include "game/rooms/SessionFlags.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"

namespace game {
namespace {

// Holds the flags as a module of the engine, so they live exactly as long as it.
class SessionFlagsModule : public engine::EngineModule {
 public:
  explicit SessionFlagsModule(engine::Engine& /*engine*/) {}
  SessionFlags flags;
};

}  // namespace

SessionFlags& SessionFlags::Of(engine::Engine& engine) { return engine.OwnedModule<SessionFlagsModule>().flags; }

}  // namespace game
