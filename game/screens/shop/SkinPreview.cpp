/*
 * Turns a selector's value into an animation trigger and prepares the picture that plays it.
 * Animate has to run on a picture before Load, which looks for the Animator that Animate adds;
 * Play then drives that animator with the selector's value. The option texts and the triggers are
 * matched only by their position in two arrays, so an entry added to one needs its partner at the
 * same index in the other.
 */
#include "game/screens/shop/SkinPreview.h"

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "game/core/ResourcePaths.h"
#include "game/single_player/AnimatedImage.h"
#include "platform/localization/Localization.h"

namespace game {

std::optional<std::string_view> SkinPreview::Trigger(int value) {
  if (value < 0 || value >= static_cast<int>(TRIGGERS.size())) return std::nullopt;
  return TRIGGERS[static_cast<std::size_t>(value)];
}

void SkinPreview::Play(engine::Animator& animator, int value) {
  if (auto trigger = Trigger(value)) animator.SetTrigger(*trigger);
}

void SkinPreview::Animate(engine::Image& picture) {
  picture.gameObject().AddComponent<engine::Animator>();
  picture.gameObject().AddComponent<AnimatedImage>();
}

void SkinPreview::Load(engine::GameObject& preview, std::string_view skin) {
  auto* animator = preview.GetComponent<engine::Animator>();
  // A picture without an Animator is left as it is, icon included.
  if (animator == nullptr) return;
  animator->SetController(ResourcePaths::ShopAnimation(skin));
  // Until the first frame is copied the picture is the skin's icon.
  if (auto* image = preview.GetComponent<engine::Image>()) {
    image->sprite = nullptr;
    image->spritePath = ResourcePaths::Sprite(skin);
  }
}

engine::Dropdown* SkinPreview::CreateSelector(engine::GameObject& parent, const engine::ui::Place& place) {
  engine::Dropdown* selector = engine::ui::CreateDropdown(parent, "Dropdown", place, {});
  FillSelector(*selector);
  return selector;
}

void SkinPreview::FillSelector(engine::Dropdown& selector) {
  selector.options.clear();
  // Pushed in the order of OPTIONS, so value 2 shows preview_jump and Trigger(2) gives "Jump".
  for (std::string_view key : OPTIONS) selector.options.push_back(platform::Localization::Get(key));
  selector.value = 0;
  selector.RefreshShownValue();
}

}  // namespace game
