/*
 * Checks which contact callbacks arrive, when, and with what data. Listen attaches a ContactLog to
 * an object, and the callbacks end up as "receiver:event:other" entries that Count and Without
 * search. Each test places colliders, steps the world and then counts entries, so a starting
 * height and a step count must leave time for the fall. Some tests also destroy, disable or
 * relayer objects between steps or inside a callback.
 */
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(PhysicsTest, LandingBoxGetsEnterThenStayEveryStepAndBothSidesHear) {
  BoxCollider2D* ground = StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
  Rigidbody2D* box = DynamicBox("box", {0.0f, 2.0f}, {1.0f, 1.0f});
  ContactLog* boxLog = Listen(box->gameObject());
  Listen(ground->gameObject());
  harness.Step(60);

  EXPECT_EQ(Count("box:CollisionEnter:ground"), 1);
  EXPECT_EQ(Count("ground:CollisionEnter:box"), 1);
  // The box falls one unit, from a centre of 2 to 1, which leaves well over 30 of the 60 steps for
  // resting contact.
  EXPECT_GT(Count("box:CollisionStay:ground"), 30);
  EXPECT_EQ(Count("box:CollisionExit:ground"), 0);
  EXPECT_NEAR(box->Position().y, 1.0f, 0.02f);  // resting on the ground's top at y = 0.5

  const Collision2D& landing = boxLog->collisions.front();
  // Seen from the box: collider is the other side and otherCollider is the box's own. The
  // rigidbody is null because the ground has none.
  EXPECT_EQ(landing.collider, ground);
  EXPECT_EQ(landing.otherCollider, box->GetComponent<BoxCollider2D>());
  EXPECT_EQ(landing.gameObject, &ground->gameObject());
  EXPECT_EQ(landing.rigidbody, nullptr);
  ASSERT_FALSE(landing.contacts.empty());
  EXPECT_NEAR(landing.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground towards the box
  EXPECT_LT(landing.relativeVelocity.y, 0.0f) << "the ground rises towards a falling box";
}

TEST_F(PhysicsTest, TriggerReportsEnterStayExitAndBlocksNothing) {
  BoxCollider2D* zone = StaticBox("zone", {0.0f, 0.0f}, {4.0f, 1.0f});
  zone->SetTrigger(true);
  Rigidbody2D* box = DynamicBox("box", {0.0f, 2.0f}, {0.5f, 0.5f});
  Listen(box->gameObject());
  Listen(zone->gameObject());
  // The zone spans y from -0.5 to 0.5 and the box is 0.5 high, so it has left once its centre is
  // below -0.75. 80 steps take it past -3.
  harness.Step(80);
  EXPECT_LT(box->Position().y, -3.0f);
  EXPECT_EQ(Count("box:TriggerEnter:zone"), 1);
  EXPECT_EQ(Count("zone:TriggerEnter:box"), 1);
  EXPECT_GE(Count("box:TriggerStay:zone"), 1);
  EXPECT_EQ(Count("box:TriggerExit:zone"), 1);
  EXPECT_EQ(Count("zone:TriggerExit:box"), 1);
  EXPECT_TRUE(Without("Trigger").empty()) << "no collision callbacks for a trigger";
}

TEST_F(PhysicsTest, DisablingOrDestroyingASideMidContactDeliversExitAtOnce) {
  BoxCollider2D* ground = StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
  Rigidbody2D* box = DynamicBox("box", {0.0f, 1.2f}, {1.0f, 1.0f});
  Listen(box->gameObject());
  harness.Step(60);
  ASSERT_EQ(Count("box:CollisionEnter:ground"), 1);
  // The sleeping box is the hard case: losing its ground must also wake it, or it would hang in
  // the air.
  ASSERT_TRUE(box->IsSleeping()) << "resting long enough to fall asleep";

  ground->gameObject().SetActive(false);
  EXPECT_EQ(Count("box:CollisionExit:ground"), 1) << "exit without waiting for a step";
  harness.Step(30);
  EXPECT_LT(box->Position().y, 0.0f) << "the ground is gone, and the resting box noticed";

  // Destroying the other side mid-trigger: the exit comes, the handle goes null.
  BoxCollider2D* zone = StaticBox("zone", box->Position(), {3.0f, 3.0f});
  // The zone is centred on the box and much larger, so they overlap from the first step.
  zone->SetTrigger(true);
  harness.Step(1);
  ASSERT_EQ(Count("box:TriggerEnter:zone"), 1);
  Destroy(&zone->gameObject());
  harness.Step(2);
  EXPECT_EQ(Count("box:TriggerExit:zone"), 1);
  // The step that delivers Enter sends no Stay, and the zone is destroyed before the next one.
  EXPECT_EQ(Count("box:TriggerStay:zone"), 0);
}

TEST_F(PhysicsTest, DestroyingTheReceiverInItsOwnCallbackIsSafe) {
  StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
  struct SelfDestruct : Component {
    // Runs while the world is delivering contacts, so the receiver is destroyed during its own
    // callback.
    void OnCollisionEnter2D(const Collision2D&) override { Destroy(&gameObject()); }
  };
  Rigidbody2D* box = DynamicBox("box", {0.0f, 1.5f}, {1.0f, 1.0f});
  box->gameObject().AddComponent<SelfDestruct>();
  // Becomes false once the object is gone, which a raw pointer could not show.
  Ref<GameObject> boxRef = &box->gameObject();
  harness.Step(40);
  EXPECT_FALSE(boxRef);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughAndLayersMayChangeAtRunTime) {
  constexpr int PLAYER = 10;
  constexpr int TRAP_INSTALLABLE = 8;
  Layers::IgnoreLayerCollision(TRAP_INSTALLABLE, PLAYER);
  BoxCollider2D* ledge = StaticBox("ledge", {0.0f, 0.0f}, {10.0f, 1.0f}, TRAP_INSTALLABLE);
  Rigidbody2D* ninja = DynamicBox("ninja", {0.0f, 2.0f}, {1.0f, 1.0f}, PLAYER);
  harness.Step(50);
  // The ledge's underside is at -0.5 and half the ninja is 0.5, so below -1 it is clear of the
  // ledge, not merely sunk into it.
  EXPECT_LT(ninja->Position().y, -1.0f) << "passed through the ignored pair";

  // Moved to a colliding layer, the ledge holds the next ninja.
  ledge->gameObject().SetLayer(0);
  // Starts where the first one did, which is by now below the ledge and out of the way. Rest
  // height is 0.5 + 0.5 = 1.
  Rigidbody2D* second = DynamicBox("second", {0.0f, 2.0f}, {1.0f, 1.0f}, PLAYER);
  harness.Step(50);
  EXPECT_NEAR(second->Position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, ContactOnAChildColliderTellsWhichOwnColliderWasHit) {
  // A body with its own box and a "Head" child collider on top; a stone drops on the head.
  GameObject* plant = Object("plant", {0.0f, 1.0f});
  // Fields such as bodyType and size are written directly between Begin and End, so the whole
  // plant is configured before the first step.
  engine.BeginConstruction();
  auto* body = plant->AddComponent<Rigidbody2D>();
  // Keeps the plant hanging at y = 1 with nothing under it.
  body->bodyType = BodyType::Kinematic;
  auto* bodyBox = plant->AddComponent<BoxCollider2D>();
  GameObject* head = engine.CreateObject("Head", &plant->transform());
  // The head's centre is at 1 + 0.75 = 1.75 and it is 0.5 high, so its top is at 2, where the
  // falling stone meets it first.
  head->transform().SetLocalPosition({0.0f, 0.75f, 0.0f});
  auto* headBox = head->AddComponent<BoxCollider2D>();
  headBox->size = {1.0f, 0.5f};
  engine.EndConstruction();
  // Listens on the object that holds the body, not on the head: a hit on a child collider is
  // reported there.
  ContactLog* plantLog = Listen(*plant);

  DynamicBox("stone", {0.0f, 3.0f}, {0.5f, 0.5f});
  harness.Step(60);
  ASSERT_FALSE(plantLog->collisions.empty());
  EXPECT_EQ(plantLog->collisions.front().otherCollider, headBox);
  EXPECT_NE(plantLog->collisions.front().otherCollider, bodyBox);
  EXPECT_EQ(headBox->AttachedRigidbody(), body);
}

}  // namespace
}  // namespace engine::testing
