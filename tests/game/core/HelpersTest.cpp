/*
 * Checks small helpers of the core: the end-data test of the UI helper, the camera visibility
 * test, and setting the fields of a Map by name through the component registry. The first needs
 * only the deployment file. The other two boot a headless engine through CoreTest and enter no
 * scene, so each test creates the camera or map object it needs. Refusals are checked as closely
 * as successes, since a wrong id, point or value type must change nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/AssetDirectory.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/CameraHelper.h"
#include "game/core/Map.h"
#include "game/core/UIHelper.h"
#include "tests/game/core/CoreTestFixture.h"

namespace game::testing {
namespace {

using engine::Vec3;
using ::testing::HasSubstr;

// The sentinel id as the deployment file gives it.
std::string DeployedEndPlayerId() {
  // A file that cannot be read is not reported here: parsing with exceptions off gives a discarded
  // value, and each failure ends in the empty string the caller asserts against.
  std::ifstream in(engine::AssetDirectory() / "config" / "deployment.json");
  const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded() || !data.contains("endPlayerId") || !data["endPlayerId"].is_string()) return {};
  return data["endPlayerId"].get<std::string>();
}

TEST(UIHelperTest, OnlyTheDeployedSentinelIdIsEndData) {
  const std::string sentinel = DeployedEndPlayerId();
  ASSERT_FALSE(sentinel.empty()) << "assets/config/deployment.json has no endPlayerId";
  EXPECT_TRUE(UIHelper::IsEndData(sentinel));

  // The lower-case variant is only a useful wrong id if the sentinel holds an upper-case letter,
  // hence the ASSERT_NE. The cast to unsigned char is needed because std::tolower is undefined for
  // negative char values.
  std::string lower = sentinel;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  ASSERT_NE(lower, sentinel);
  // Near misses that a trimmed, case-blind, prefix or substring comparison would let through.
  for (const std::string& other : {std::string(), lower, sentinel + " ", " " + sentinel, sentinel.substr(1),
                                   sentinel.substr(0, sentinel.size() - 1), sentinel + sentinel, std::string("0")}) {
    EXPECT_FALSE(UIHelper::IsEndData(other)) << '"' << other << '"';
  }
}

using CameraHelperTest = CoreTest;

TEST_F(CameraHelperTest, APointIsVisibleInsideOrOnTheEdgeAndInFrontOfTheCamera) {
  engine::Engine& engine = Boot();
  engine::GameObject* object = engine.CreateObject("Main Camera");
  auto* camera = object->AddComponent<engine::Camera>();
  // Centred on (3, 2), this view spans x from 0.5 to 5.5 and y from -3 to 7, which are the edge
  // values in the table below.
  camera->orthographicSize = 5.0f;  // view 10 high
  camera->aspectOverride = 0.5f;    // and 5 wide
  object->transform().SetPosition({3.0f, 2.0f, -10.0f});
  // The helper takes only a point, so the test first makes sure Main() finds this camera.
  ASSERT_EQ(engine::Camera::Main(), camera);

  struct Case {
    const char* what;
    Vec3 point;
    bool visible;
  };
  // Edges count as inside; the misses lie only 0.02 units beyond them. The camera sits at z = -10,
  // so z = -11 is behind it even though x and y are centred.
  const Case cases[] = {
      {"centre", {3.0f, 2.0f, 0.0f}, true},
      {"right edge", {5.5f, 2.0f, 0.0f}, true},
      {"left edge", {0.5f, 2.0f, 0.0f}, true},
      {"top edge", {3.0f, 7.0f, 0.0f}, true},
      {"bottom-left corner", {0.5f, -3.0f, 0.0f}, true},
      {"top-right corner", {5.5f, 7.0f, 0.0f}, true},
      {"far in front", {3.0f, 2.0f, 50.0f}, true},
      {"just right of the view", {5.52f, 2.0f, 0.0f}, false},
      {"just left of the view", {0.48f, 2.0f, 0.0f}, false},
      {"just above the view", {3.0f, 7.02f, 0.0f}, false},
      {"just below the view", {3.0f, -3.02f, 0.0f}, false},
      {"behind the camera", {3.0f, 2.0f, -11.0f}, false},
      {"the world origin, left of the shifted view", {0.0f, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CameraHelper::IsInCameraViewPort(c.point), c.visible) << c.what;
}

TEST_F(CameraHelperTest, NothingIsVisibleWithoutACamera) {
  engine::Engine& engine = Boot();
  ASSERT_EQ(engine::Camera::Main(), nullptr);
  EXPECT_FALSE(CameraHelper::IsInCameraViewPort({0.0f, 0.0f, 0.0f}));

  auto* camera = engine.CreateObject("Main Camera")->AddComponent<engine::Camera>();
  camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
  ASSERT_TRUE(CameraHelper::IsInCameraViewPort({0.0f, 0.0f, 0.0f}));
  // The same point was visible a line earlier, so disabling the camera is the only thing that can
  // change the answer.
  camera->SetEnabled(false);
  EXPECT_FALSE(CameraHelper::IsInCameraViewPort({0.0f, 0.0f, 0.0f}));
}

using MapFieldsTest = CoreTest;

TEST_F(MapFieldsTest, FieldsAreSetByNameAndAWrongTypeIsRefused) {
  engine::Engine& engine = Boot();
  const engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  engine::GameObject* root = engine.CreateObject("Map1-1");
  std::string error;
  // The result is null both when the registry refuses and when it builds some other type; the
  // error text helps with the first.
  auto* map = dynamic_cast<Map*>(registry.AddTo(*root, "Map", &error));
  ASSERT_NE(map, nullptr) << error;

  EXPECT_TRUE(registry.SetField(*map, "IsBig", true, &error)) << error;
  // An enum field takes its value as a plain int.
  EXPECT_TRUE(registry.SetField(*map, "Music", static_cast<int>(SettingManager::MusicSort::Dark), &error)) << error;
  EXPECT_TRUE(registry.SetField(*map, "EXP", 250, &error)) << error;
  EXPECT_TRUE(map->IsBig);
  EXPECT_EQ(map->Music, SettingManager::MusicSort::Dark);
  EXPECT_EQ(map->EXP, 250);

  struct Case {
    const char* field;
    engine::FieldValue value;
  };
  // No value is converted, however close: 0 is not false, 12.5 is not cut to 12, and neither "10"
  // nor an enumerator's name is parsed.
  const Case wrong[] = {
      {"IsBig", 0},   {"IsBig", std::string("false")}, {"Music", 1.0f}, {"Music", std::string("Peace")}, {"EXP", 12.5f},
      {"EXP", false}, {"EXP", std::string("10")},
  };
  for (const Case& c : wrong) {
    SCOPED_TRACE(c.field);
    // Cleared for each case, or a message left by the previous one could satisfy the check for the
    // field name.
    error.clear();
    EXPECT_FALSE(registry.SetField(*map, c.field, c.value, &error));
    EXPECT_THAT(error, HasSubstr(c.field));
  }
  // A refused value leaves the field as it was: had 0 been taken for IsBig, it would now be false.
  EXPECT_TRUE(map->IsBig);
  EXPECT_EQ(map->Music, SettingManager::MusicSort::Dark);
  EXPECT_EQ(map->EXP, 250);
}

}  // namespace
}  // namespace game::testing
