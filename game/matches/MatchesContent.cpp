/*
 * Registers the match hazards' component types so that data can use them.
 */
#include "game/matches/MatchesContent.h"

#include "engine/core/ComponentRegistry.h"
#include "game/matches/SuddenBlock.h"
#include "game/matches/SuddenBoltAttack.h"
#include "game/matches/SuddenFireAttack.h"
#include "game/matches/SuddenStoneAttack.h"
#include "game/matches/SuddenThornAttack.h"

namespace game {

void RegisterSuddenAttackComponents(engine::ComponentRegistry& registry) {
  SuddenBoltAttack::Register(registry);
  SuddenThornAttack::Register(registry);
  SuddenStoneAttack::Register(registry);
  SuddenFireAttack::Register(registry);
  SuddenBlock::Register(registry);
}

// Registration goes to the process-wide registry and does not depend on the engine passed in. It
// has to happen before data naming these types is loaded.
void InstallMatches(engine::Engine& /*engine*/) { RegisterSuddenAttackComponents(engine::ComponentRegistry::Global()); }

}  // namespace game
