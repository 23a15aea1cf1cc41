#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameEvent.h"
#include "game/lobby/RoomBackground.h"
#include "platform/events/EventBus.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace game::testing {
namespace {

// The background in a room: the picture of the room's mode and map, covering the bound and
// standing on y = −9.6, redrawn on MAP_CHANGED; a map without a picture keeps the one shown.
TEST_F(LobbyTest, TheRoomBackgroundFollowsTheRoomsModeAndMap) {
  RoomClient& kim = Lobby("kim");
  Press(kim, Ui("CreateButton"));
  Press(kim, "LobbyCanvas/RoomWindow/Background/Confirm");
  ASSERT_TRUE(InRoomScene(kim));
  platform::multiplayer::Room& made = *kim.S().CurrentRoom();

  engine::SpriteRenderer* renderer = nullptr;
  RoomBackground* background = nullptr;
  room_.Run(kim, [&] {
    engine::GameObject* bound = kim.E().CreateObject("MapBound");
    auto* polygon = bound->AddComponent<engine::PolygonCollider2D>();
    polygon->isTrigger = true;
    polygon->SetPoints({{-12.0f, -9.6f}, {12.0f, -9.6f}, {12.0f, 10.4f}, {-12.0f, 10.4f}});  // half 12 x 10
    engine::GameObject* picture = kim.E().CreateObject("RoomBackground");
    picture->SetActive(false);
    renderer = picture->AddComponent<engine::SpriteRenderer>();
    renderer->SetEnabled(false);
    background = picture->AddComponent<RoomBackground>();
    background->mapBound = polygon;
    picture->SetActive(true);
  });
  room_.Step(2);
  const auto shows = [&](const std::string& file) {
    return renderer->sprite != nullptr && renderer->sprite->texturePath.find(file) != std::string::npos;
  };
  // The pictures are 360 x 740 pixels: half 1.8 x 3.7 units; tall, so s = 12 / 1.8, which covers 10.
  const float s = 12.0f / 1.8f;
  EXPECT_TRUE(shows("Map1-1.png"));
  EXPECT_TRUE(renderer->Enabled());
  EXPECT_FLOAT_EQ(background->transform().LocalScale().x, s);
  EXPECT_NEAR(background->transform().Position().y, s * 3.7f - 9.6f, 1e-4f);

  struct Case {
    ValueMap change;
    const char* file;
  };
  for (const Case& c : std::vector<Case>{{{{"map", Value(2)}}, "Map1-3.png"},
                                         {{{"mode", Value(1)}, {"map", Value(1)}}, "Map2-5.png"},
                                         {{{"map", Value(7)}}, "Map2-5.png"},  // no seventh survival map
                                         {{{"mode", Value(0)}}, "Map2-3.png"}}) {
    room_.Run(kim, [&] { made.SetCustomProperties(c.change); });
    ASSERT_TRUE(room_.StepUntil([&] { return *made.Property(c.change.begin()->first) == c.change.begin()->second; }));
    room_.Run(kim, [] { platform::EventBus::Broadcast(GameEvent::MAP_CHANGED); });
    EXPECT_TRUE(shows(c.file)) << c.file << " / " << renderer->sprite->texturePath;
  }
  room_.Run(kim, [&] { engine::Destroy(&background->gameObject()); });
  room_.Run(kim, [] { EXPECT_EQ(platform::EventBus::ListenerCount(GameEvent::MAP_CHANGED), 0u); });
}

}  // namespace
}  // namespace game::testing
