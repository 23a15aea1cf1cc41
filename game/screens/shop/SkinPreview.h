#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/ui/UIBuilder.h"

namespace engine {
class Animator;
class Dropdown;
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The animated picture of a skin in the shop and the inventory (an Image showing the frames
// of an Animator that plays "Animations/Shop/<id>/<id>_Shop") and the selector of the
// animation it plays.
struct SkinPreview {
  // The localization keys of the selector's options, by value, and the preview trigger each value sets.
  static constexpr auto OPTIONS = std::to_array<std::string_view>(
      {"preview_idle", "preview_run", "preview_jump", "preview_slide", "preview_throw", "preview_jump_throw"});
  static constexpr auto TRIGGERS =
      std::to_array<std::string_view>({"Idle", "Run", "Jump", "Slide", "Throw", "JumpThrow"});

  // The trigger for a selector value; none for a value outside the six.
  static std::optional<std::string_view> Trigger(int value);
  // Sets the trigger of `value` on the animator (nothing for other values).
  static void Play(engine::Animator& animator, int value);

  // Makes a picture a preview: adds the Animator and the copier of its frames to the Image.
  static void Animate(engine::Image& picture);
  // Loads the skin's shop controller into the preview's animator (a missing controller is
  // logged by the animator, and the picture stays as it was).
  static void Load(engine::GameObject& preview, std::string_view skin);
  // The selector "Dropdown" with the six options at value 0.
  static engine::Dropdown* CreateSelector(engine::GameObject& parent, const engine::ui::Place& place);
  // Gives a selector the six options, in the player's language, at value 0.
  static void FillSelector(engine::Dropdown& selector);
};

}  // namespace game
