#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ComponentRegistry;

// Makes its object (a full-screen overlay or window) a modal layer while it is active: the
// presses that begin while it is the topmost layer are its own, and neither the game's reads
// (Input) nor a layer under it see them. A press held when it appears, or still held when it
// goes, reaches nobody until released (InputState). Layers stack by their root canvas's sorting
// order, then by when they appeared. The UI's pointer events still reach the layer's own
// buttons; what lies under it is kept from them by its raycast target.
class ModalLayer : public Component {
 public:
  // Keys whose press on this layer raises `onPress`, as a touch of its own on the screen does.
  std::vector<Key> pressKeys;
  // Raised once in each frame in which the layer has a touch of its own on the screen or one
  // of `pressKeys` was pressed on it.
  UIEvent<> onPress;

  // True while the presses that begin now are this layer's.
  bool IsTop() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
