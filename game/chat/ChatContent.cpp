/*
 * Adds the chat box component to the global registry; the engine argument goes unused.
 */
#include "game/chat/ChatContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/chat/ChattingScroll.h"

namespace game {

void InstallChat(engine::Engine&) { ChattingScroll::Register(engine::ComponentRegistry::Global()); }

}  // namespace game
