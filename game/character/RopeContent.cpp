#include "game/character/RopeContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/LogRope.h"
#include "game/character/Rope.h"
#include "game/core/GameLayers.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

namespace {
constexpr int SEGMENTS = 8;
constexpr float SEGMENT_LENGTH = 0.3f;  // world units
constexpr float SEGMENT_WIDTH = 0.1f;   // world units
constexpr engine::Vec2 GRAB_AREA_SIZE{0.4f, 0.4f};
constexpr engine::Color ROPE_COLOR = engine::Color::FromBytes(138, 106, 68);  // hemp brown
constexpr int OWNERSHIP_TAKEOVER = 1;  // protocol::OwnershipMode: whoever grabs the rope takes it

// The rope hangs from its root: a static body at the root's origin holds the top segment, so
// the rope can be placed anywhere. Segments are on "Ignore" (they push neither ninjas nor the
// ground); the grabbing end carries the Rope and a trigger on "Default" that ninjas touch.
engine::GameObject* BuildRopeTemplate(engine::Engine& engine) {
  engine::GameObject* root = engine::BuildRope(engine, {0.0f, 0.0f}, SEGMENTS, SEGMENT_LENGTH, SEGMENT_WIDTH);
  root->AddComponent<platform::multiplayer::NetworkView>()->OwnershipTransfer = OWNERSHIP_TAKEOVER;
  auto* anchor = root->AddComponent<engine::Rigidbody2D>();
  anchor->bodyType = engine::BodyType::Static;
  root->AddComponent<RopeNetworkRelay>();

  const int ignore = engine::Layers::NameToLayer(GameLayers::IGNORE);
  engine::Transform& top = *root->transform().GetChild(0);
  auto* hinge = top.gameObject().GetComponent<engine::HingeJoint2D>();
  hinge->connectedBody = anchor;
  hinge->autoConfigureConnectedAnchor = true;
  for (engine::Transform* segment : root->transform().Children()) {
    if (ignore >= 0) segment->gameObject().SetLayer(ignore);
    // Each segment is drawn as a strip of its own size, so the rope swings visibly.
    auto* strip = segment->gameObject().AddComponent<engine::SpriteRenderer>();
    strip->size = {SEGMENT_WIDTH, SEGMENT_LENGTH};
    strip->color = ROPE_COLOR;
  }

  engine::GameObject& end = root->transform().GetChild(SEGMENTS - 1)->gameObject();
  end.AddComponent<Rope>();
  engine::GameObject* grab = engine.CreateObject("GrabArea", &end.transform());
  grab->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  auto* area = grab->AddComponent<engine::BoxCollider2D>();
  area->isTrigger = true;
  area->size = GRAB_AREA_SIZE;
  return root;
}
}  // namespace

void RegisterRopeComponents(engine::ComponentRegistry& registry) {
  Rope::Register(registry);
  RopeNetworkRelay::Register(registry);
  LogRope::Register(registry);
}

void InstallRopes(engine::Engine& engine) {
  RegisterRopeComponents(engine::ComponentRegistry::Global());
  engine.Templates().Register(std::string(ROPE_TEMPLATE), BuildRopeTemplate);
}

}  // namespace game
