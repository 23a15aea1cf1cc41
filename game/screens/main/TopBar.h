#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/events/EventBus.h"

namespace engine {
class ComponentRegistry;
class Image;
class Text;
}  // namespace engine

namespace game {

// The strip at the top of the main screen: the player's level, experience ("{0} / {1}"), name
// (a sign-in button while signed out), gold and silver, and a bar of the progress within the
// level. It follows USER_UPDATED.
class TopBar : public engine::Component {
 public:
  static constexpr const char* SIGN_IN = "sign_in";  // localization key of the name button while signed out
  static constexpr int NAME_SIZE = 56;               // canvas units; a longer name is drawn smaller to fit
  static constexpr int MIN_NAME_SIZE = 28;

  float nameWidth = 490.0f;  // canvas units the name may take

  engine::Ref<engine::Text> Level, EXP, Name, Gold, Silver;
  engine::Ref<engine::Image> Scrollbar;  // filled from the left by the progress (0 to 1)

  // The name button: signs in while signed out.
  void TryLogin();
  void UpdateUser();
  // Experience needed to complete `level`; 0 for level 0.
  static std::int32_t GetRequiredEXP(std::int32_t level);
  // The progress within the level that `exp` reaches at `level`, 0 to 1.
  static float Progress(std::int32_t exp, std::int32_t level);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void Register(engine::ComponentRegistry& registry);

 private:
  void ShowName(const std::string& name);

  platform::EventSubscription userUpdated_;
};

}  // namespace game
