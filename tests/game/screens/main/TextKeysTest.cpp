/*
 * Checks that the localization table has a text for the keys the game uses, gathered from two
 * sides. KeyConstants lists the keys that code refers to by constant or computes, and needs no
 * engine. LabelKeys walks the live object tree and reads the key of each label, so its test has to
 * load the scenes one after another and collect from each. Both lists end in the same lookup,
 * which reports each missing key without stopping at the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LocalizedText.h"
#include "game/ads/AdMessages.h"
#include "game/backend/BackendMessages.h"
#include "game/core/Constants.h"
#include "game/core/SceneNames.h"
#include "game/screens/main/MainMessages.h"
#include "game/screens/main/SettingWindow.h"
#include "game/screens/main/TopBar.h"
#include "game/screens/ranks/RankTierWindow.h"
#include "game/screens/ranks/ScoreWindow.h"
#include "game/screens/shop/ShopMessages.h"
#include "game/screens/shop/SkinPreview.h"
#include "game/screens/story_window/StoryWindow.h"
#include "game/single_player/StoryMessages.h"
#include "game/single_player/TrainingContent.h"
#include "game/single_player/TrainingTexts.h"
#include "platform/localization/Localization.h"
#include "tests/game/screens/main/MainScreenFixture.h"

namespace game::testing {
namespace {

// The keys of every text the game names in code, by where it names them.
std::vector<std::string_view> KeyConstants() {
  namespace backend = backend_messages;
  // The vector holds views and owns no text, so whatever is added here must refer to storage that
  // outlives the returned list. A key constant added to the game is checked only once it is
  // entered here.
  std::vector<std::string_view> keys = {
      backend::PLATFORM_SIGN_IN_FAILED,
      backend::DEVICE_IDENTITY_LOST,
      backend::VERSION_CHECK_FAILED,
      backend::BETA_VERSION,
      backend::USER_DATA_FAILED,
      backend::INVENTORY_FAILED,
      backend::OTHER_DEVICE,
      backend::NICKNAME_TAKEN,
      backend::ACCOUNT_CREATED,
      backend::ACCOUNT_CREATION_FAILED,
      backend::NAME_TAKEN,
      backend::NAME_CHANGE_FAILED,
      backend::SIGNED_OUT,
      backend::IN_PREPARATION,
      backend::INVENTORY_NOT_READY,
      backend::ALREADY_OWNED,
      backend::ITEM_NOT_FOUND,
      backend::WRONG_CURRENCY,
      backend::WRONG_PRICE,
      backend::INSUFFICIENT_FUNDS,
      backend::CONNECTION_POOR,
      backend::PURCHASE_UNKNOWN,
      backend::GOLD_GAINED,
      backend::GOLD_FAILED,
      backend::RECEIVE_FAILED,
      backend::RANK_PENALTY,
      backend::SILVER_PENALTY_200,
      backend::SILVER_PENALTY_100,
      backend::BETA_NO_RECORDS,
      backend::WORLD_RECORD,
      backend::PERSONAL_RECORD,
      backend::RECORD_ACCOUNT_NOT_FOUND,
      backend::RECORD_NOT_ALLOWED,
      backend::RECORD_NAME_CONFLICT,
      backend::RECORD_LIMIT,
      backend::RECORD_DUPLICATE,
      backend::RECORD_UNKNOWN,
      backend::LEADERBOARD_FAILED,
      backend::MY_RANK_FAILED,
      backend::TOTAL_RANK_FAILED,
      backend::NICKNAME_SPECIAL_CHARACTERS,
      backend::NICKNAME_LENGTH,
      story_messages::SKIN_RECEIVED,
      story_messages::SEASON_TWO_OPENED,
      story_messages::SILVER_RECEIVED,
      story_messages::GOLD_RECEIVED,
      story_messages::MULTIPLAYER_UNLOCKED,
      training_texts::INVINCIBLE_ON,
      training_texts::INVINCIBLE_OFF,
      training_texts::TELEPORT_ON,
      training_texts::TELEPORT_OFF,
      training_texts::KUNAI_ON,
      training_texts::KUNAI_OFF,
      training_texts::TOUCH_RESPAWN_POINT,
      training_texts::STAGE_NOT_LOADED,
      shop_messages::SKIN_STORE_FAILED,
      shop_messages::WEAPON_STORE_FAILED,
      shop_messages::TRAP_STORE_FAILED,
      shop_messages::MISCELL_STORE_FAILED,
      shop_messages::ASK_PURCHASE,
      shop_messages::PURCHASED,
      shop_messages::NOT_IN_SHOP,
      shop_messages::EXCHANGED,
      shop_messages::EXCHANGE_FAILED,
      shop_messages::SHOP_LOADING_WAIT,
      shop_messages::SHOP_LOADING_RETRY,
      shop_messages::RENAMED,
      main_messages::TUTORIAL_STARTS,
      main_messages::PLEASE_SIGN_IN,
      main_messages::NEEDS_STAGE_THREE,
      main_messages::NEEDS_SILVER,
      main_messages::RANK_LOADING,
      main_messages::RANK_LOAD_FAILED,
      main_messages::CONNECTING_RANK_SERVER,
      main_messages::SHARE_COPIED,
      main_messages::SHARE_SUBJECT,
      ad_messages::DAILY_LIMIT,
      ad_messages::VIDEO_LOADING,
      ad_messages::SILVER_FAILED,
      ad_messages::SILVER_PAID,
      StoryWindow::SIGNING_IN,
      StoryWindow::IN_PREPARATION,
      StoryWindow::CLEAR_PREVIOUS_FIRST,
      StoryWindow::COMPLETE_PREVIOUS_FIRST,
      StoryWindow::CLEAR_COUNT_FAILED,
      RankTierWindow::SIGN_IN_REQUIRED,
      SettingWindow::VERSION,
      SettingWindow::BETA_VERSION,
      SettingWindow::SIGN_OUT,
      SettingWindow::SIGN_IN,
      TopBar::SIGN_IN,
  };
  // Map names serve as keys themselves. The story maps are grouped by season, so they are
  // flattened one season at a time, while the racing and survival lists are appended whole.
  for (const auto& season : Constants::StoryMaps) keys.insert(keys.end(), season.begin(), season.end());
  keys.insert(keys.end(), Constants::RacingMaps.begin(), Constants::RacingMaps.end());
  keys.insert(keys.end(), Constants::SurvivalMaps.begin(), Constants::SurvivalMaps.end());
  keys.insert(keys.end(), SkinPreview::OPTIONS.begin(), SkinPreview::OPTIONS.end());
  // Tier names are computed from a position, so one position is taken from each tier: 0, 1, 4, 10,
  // 30 and 100 are the first places of the six. The view is kept after the call, so the name has
  // to refer to text that outlives the returned tier.
  for (int position : {0, 1, 4, 10, 30, 100}) keys.push_back(ScoreWindow::TierAt(position, "someone").name);
  return keys;
}

// Runs without a fixture, so it loads the table itself. The load is asserted, since otherwise a
// missing file would show up as a failure for each key.
TEST(TextKeysTest, EveryKeyTheCodeNamesHasAText) {
  ASSERT_TRUE(platform::Localization::Load(platform::Localization::DefaultFile()));
  for (std::string_view key : KeyConstants()) EXPECT_TRUE(platform::Localization::Has(key)) << key;
}

// The keys of every label of the scene on screen, the inactive windows included.
std::vector<std::string> LabelKeys(engine::Engine& engine) {
  // The keys are kept as strings of their own, because the caller checks them after other scenes
  // have been loaded.
  std::vector<std::string> keys;
  for (engine::GameObject* root : engine.RootObjects()) {
    for (const engine::LocalizedText* label : root->GetComponentsInChildren<engine::LocalizedText>(true)) {
      keys.push_back(label->key);
    }
  }
  return keys;
}

// The main screen with its windows, a story stage, the training and the tutorial: every label
// they build names a key of the table.
TEST_F(MainScreenTest, EveryLabelOfTheScreensHasAText) {
  InstallTraining(E());
  // The main screen has to be read before the loop below loads the next scene.
  std::vector<std::string> keys = LabelKeys(E());
  // The lower bounds here and in the loop guard against an empty collection: with no labels found,
  // the final check would have nothing to test and would pass.
  EXPECT_GT(keys.size(), 100u) << "the main screen and its windows";
  for (std::string_view scene : {SceneNames::STORY_GAME, SceneNames::TRAINING, SceneNames::TUTORIAL}) {
    ASSERT_TRUE(E().LoadSceneNow(scene)) << scene;
    // One frame runs in the new scene before its labels are collected.
    Step(1);
    const std::vector<std::string> more = LabelKeys(E());
    EXPECT_GT(more.size(), 5u) << scene;
    keys.insert(keys.end(), more.begin(), more.end());
  }
  // A key used by several labels is simply looked up again. The quotes in the message make an
  // empty key, or one with stray spaces, visible.
  for (const std::string& key : keys) EXPECT_TRUE(platform::Localization::Has(key)) << '"' << key << '"';
}

}  // namespace
}  // namespace game::testing
