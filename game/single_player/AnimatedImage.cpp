/*
 * Copies the current sprite of the object's Animator to its Image late in the frame. If either
 * component is missing nothing happens, and without a current sprite the Image keeps its last one.
 */
#include "game/single_player/AnimatedImage.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void AnimatedImage::LateUpdate() {
  auto* animator = GetComponent<engine::Animator>();
  auto* image = GetComponent<engine::Image>();
  if (animator == nullptr || image == nullptr) return;
  if (auto frame = animator->CurrentSprite()) image->sprite = std::move(frame);
}

void AnimatedImage::Register(engine::ComponentRegistry& registry) {
  registry.Register<AnimatedImage>("AnimatedImage", [](engine::FieldList<AnimatedImage>&) {});
}

}  // namespace game
