#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Ref.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class RankGameWindow;

// The online-play button and the pair it pops up (normal rooms: the lobby; ranked: the ranked
// search window, connecting to the room server first). The pair opens only for a signed-in
// player who has cleared story stage 3 and holds no negative silver; it closes again on the
// button or on a press anywhere outside the component's own rectangle (which spans the button
// and the pair).
class FloatButtons : public platform::multiplayer::NetworkBehaviour {
 public:
  static constexpr int REQUIRED_STAGE = 3;     // stages cleared before online play opens
  static constexpr float POP_SECONDS = 0.12f;  // the pair grows to its size in this time (unscaled)

  engine::Ref<engine::GameObject> pair;  // the two buttons; active while shown
  engine::Ref<RankGameWindow> rankGameWindow;
  bool isShown = false;

  void ShowOrHide();
  void OnNormalClicked();
  void OnRankClicked();

  // The room server connection the ranked button asked for is up: the search window opens.
  void OnConnectedToMaster() override;
  // A connection that failed or ended: nothing is waited for any more.
  void OnDisconnected(platform::multiplayer::DisconnectCause cause) override;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  static void Register(engine::ComponentRegistry& registry);

 private:
  void Show();
  void Hide();
  bool Outside(engine::Vec2 screenPoint) const;

  float popped_ = 1.0f;  // 0 to 1: how far the pair has grown
};

}  // namespace game
