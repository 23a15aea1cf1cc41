/*
 * Forwards one registry to both component types, so a single call makes their data fields known.
 */
#include "platform/multiplayer/Register.h"

#include "platform/multiplayer/NetworkAnimator.h"
#include "platform/multiplayer/NetworkView.h"

namespace platform::multiplayer {

void Register(engine::ComponentRegistry& registry) {
  NetworkView::Register(registry);
  NetworkAnimator::Register(registry);
}

}  // namespace platform::multiplayer
