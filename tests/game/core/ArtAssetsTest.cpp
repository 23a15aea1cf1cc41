// Every picture, controller and sound the game names by path loads from the asset folder
// through the loaders the core installs, so a renamed frame or a missing file fails here
// and not in front of a player.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/sprites/Sprite.h"
#include "game/core/Constants.h"
#include "game/core/ResourcePaths.h"
#include "tests/engine/window/SdlEnvironment.h"
#include "tests/game/core/CoreTestFixture.h"

namespace game::testing {
namespace {

// The triggers of the shop and inventory preview, by the selector's value 0-5.
constexpr auto SHOP_TRIGGERS = std::to_array<std::string_view>({"Idle", "Run", "Jump", "Slide", "Throw", "JumpThrow"});
constexpr auto MISC_GOODS = std::to_array<std::string_view>({"change_name", "exchange", "remove_ads"});
constexpr auto MEDALS = std::to_array<std::string_view>({"Gold", "Silver", "Bronze", "Steel", "Crown"});
constexpr auto CLIPS = std::to_array<std::string_view>({"Audio/Music/Main", "Audio/Music/Peace", "Audio/Music/Dark",
                                                        "Audio/Music/Speed", "Audio/Sounds/Attack", "Audio/Sounds/Jump",
                                                        "Audio/Sounds/Slide", "Audio/Sounds/Click"});

template <class Table>
void AppendSprites(std::vector<std::string>& paths, const Table& ids) {
  for (std::string_view id : ids) paths.push_back(ResourcePaths::Sprite(id));
}

// The display codes of the stages a player can enter: 1-1 ... 2-6.
std::vector<std::string> PlayableCodes() {
  std::vector<std::string> codes;
  for (int code = 1; code <= Constants::MAX_MAP; ++code) codes.push_back(StoryMapCode::DisplayCode(code));
  return codes;
}

class ArtAssetsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Boot();
  }

  // Loads every controller at `paths`; each must load with frames in every state. Returns
  // them in the same order (null where one failed).
  std::vector<std::shared_ptr<engine::AnimationController>> LoadControllers(const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<engine::AnimationController>> loaded;
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      auto controller = E().Resources().Load<engine::AnimationController>(path);
      EXPECT_NE(controller, nullptr);
      if (controller) {
        EXPECT_FALSE(controller->states.empty());
        for (const engine::AnimatorState& state : controller->states) {
          for (const auto& frame : state.frames) EXPECT_NE(frame, nullptr) << state.name;
        }
      }
      loaded.push_back(std::move(controller));
    }
    return loaded;
  }

  void ExpectSpritesLoad(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      auto sprite = E().Resources().Load<engine::Sprite>(path);
      ASSERT_NE(sprite, nullptr);
      EXPECT_GT(sprite->w, 0);
      EXPECT_GT(sprite->h, 0);
    }
    EXPECT_EQ(ErrorCount(), 0u);
  }
};

TEST_F(ArtAssetsTest, EveryCharacterControllerLoadsWithAllItsFrames) {
  std::vector<std::string> paths;
  for (std::string_view skin : Constants::Skins) paths.push_back(ResourcePaths::CharacterAnimation(skin));
  LoadControllers(paths);
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ArtAssetsTest, EveryShopTriggerLeadsToTheStateOfItsName) {
  std::vector<std::string> paths;
  for (std::string_view skin : Constants::Skins) paths.push_back(ResourcePaths::ShopAnimation(skin));
  const auto controllers = LoadControllers(paths);
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    if (!controllers[i]) continue;
    const engine::AnimationController& controller = *controllers[i];
    SCOPED_TRACE(paths[i]);
    for (std::string_view trigger : SHOP_TRIGGERS) {
      SCOPED_TRACE(trigger);
      const int parameter = controller.FindParameter(trigger);
      ASSERT_GE(parameter, 0);
      EXPECT_EQ(controller.parameters[static_cast<std::size_t>(parameter)].type, engine::ParameterType::Trigger);
      std::vector<std::string> targets;
      for (const engine::AnimatorTransition& transition : controller.anyStateTransitions) {
        for (const engine::AnimatorCondition& condition : transition.conditions) {
          if (condition.parameter == parameter) {
            targets.push_back(controller.states[static_cast<std::size_t>(transition.target)].name);
          }
        }
      }
      EXPECT_EQ(targets, std::vector<std::string>{std::string(trigger)});
    }
    EXPECT_EQ(controller.states[static_cast<std::size_t>(controller.entryState)].name, "Idle");
  }
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ArtAssetsTest, EveryItemAndCurrencyIconLoads) {
  std::vector<std::string> paths;
  AppendSprites(paths, Constants::Skins);
  AppendSprites(paths, Constants::Weapons);
  AppendSprites(paths, Constants::Traps);
  AppendSprites(paths, Constants::Chakras);
  AppendSprites(paths, MISC_GOODS);
  paths.push_back(ResourcePaths::Sprite("GD"));
  paths.push_back(ResourcePaths::Sprite("SV"));
  ExpectSpritesLoad(paths);
}

TEST_F(ArtAssetsTest, EveryMedalStageIconAndBackgroundLoads) {
  std::vector<std::string> paths;
  for (std::string_view medal : MEDALS) paths.push_back("UI/Medals/" + std::string(medal));
  for (const std::string& code : PlayableCodes()) {
    paths.push_back("UI/StageIcons/Map" + code);
    paths.push_back(ResourcePaths::Background(code));
  }
  paths.push_back("Backgrounds/Main");
  ExpectSpritesLoad(paths);
}

// The music and effects are opened by the mixer on the dummy sound driver, which reads each
// file's header as the game's device does; the silent device would accept any path.
TEST_F(ArtAssetsTest, EveryMusicTrackAndEffectParsesAsSound) {
  engine::testing::UseHeadlessSdlDrivers();
  std::string error;
  std::unique_ptr<engine::SdlMixerAudioDevice> mixer = engine::SdlMixerAudioDevice::Open(&error);
  ASSERT_NE(mixer, nullptr) << error;
  engine::AudioDevice::Install(std::move(mixer));
  for (std::string_view path : CLIPS) {
    SCOPED_TRACE(path);
    auto clip = E().Resources().Load<engine::AudioClip>(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length, 0.0f);
  }
  EXPECT_EQ(ErrorCount(), 0u);
  E().Resources().Clear();  // the decoded clips go before the mixer that made them
}

}  // namespace
}  // namespace game::testing
