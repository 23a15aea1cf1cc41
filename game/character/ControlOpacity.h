#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Gives every image of `object` and its children (hidden ones too) the opacity `alpha`,
// keeping their colours.
void ApplyControlOpacity(engine::GameObject& object, float alpha);

// The "alpha" setting, or 1 without a bootstrap.
float StoredControlOpacity();

}  // namespace game
