/*
 * Ties drawing to the enabled state: enabling takes a fresh order number, so a re-enabled object
 * draws after its equals.
 */
#include "engine/render/Renderable.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"

namespace engine {

void Renderable::OnEnable() {
  RenderModule& module = GetEngine().OwnedModule<RenderModule>();
  enableOrder_ = module.NextEnableOrder();
  module.Register(this);
}

void Renderable::OnDisable() {
  if (RenderModule* module = GetEngine().FindOwnedModule<RenderModule>()) module->Unregister(this);
}

}  // namespace engine
