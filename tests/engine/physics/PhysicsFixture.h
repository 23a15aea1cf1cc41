/*
 * Gives physics tests a headless engine, helpers that build boxes, and a recorder of contact
 * callbacks. Objects made through the helpers live in the fixture's engine, and Listen attaches a
 * ContactLog that appends to the fixture's shared log. Tests then step the harness and read that
 * log in callback order, whole or filtered.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::testing {

// Writes every contact callback as "<receiver>:<Kind><Phase>:<other>" (e.g.
// "box:CollisionEnter:ground").
class ContactLog : public Component {
 public:
  // The vector is borrowed, not owned, and has to outlive the component.
  explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
  std::vector<Collision2D> collisions;

  void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay2D(Collider2D& other) override { Note("TriggerStay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override { NoteCollision("CollisionEnter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { NoteCollision("CollisionStay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { NoteCollision("CollisionExit", c); }

 private:
  void Note(const std::string& what, Collider2D& other) {
    log_->push_back(gameObject().Name() + ":" + what + ":" + other.gameObject().Name());
  }
  void NoteCollision(const std::string& what, const Collision2D& c) {
    // Stores a copy, so tests can inspect the contact after the callback has returned.
    collisions.push_back(c);
    Note(what, *c.collider);
  }
  std::vector<std::string>* log_;
};

// A headless world stepping one 0.02 s physics step per frame.
class PhysicsTest : public ::testing::Test {
 protected:
  // Declared before harness and so destroyed after it, because ContactLog components keep a
  // pointer to this vector.
  std::vector<std::string> log;
  HeadlessHarness harness{[] {
    HeadlessHarness::Options options;
    options.frameTime = 0.02f;
    return options;
  }()};
  // Both references are bound from harness, so they must stay declared below it.
  Engine& engine = harness.GetEngine();
  PhysicsWorld& world = PhysicsWorld::Of(engine);

  // A derived fixture that overrides SetUp has to call this one, or it starts without the layer
  // reset.
  void SetUp() override { Layers::Reset(); }
  void TearDown() override { Layers::Reset(); }

  GameObject* Object(const std::string& name, Vec2 position, int layer = 0) {
    GameObject* object = engine.CreateObject(name);
    object->transform().SetPosition(Vec3(position));
    object->SetLayer(layer);
    return object;
  }
  // A static box (no body): ground, walls.
  BoxCollider2D* StaticBox(const std::string& name, Vec2 center, Vec2 size, int layer = 0) {
    auto* box = Object(name, center, layer)->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
  }
  Rigidbody2D* DynamicBox(const std::string& name, Vec2 center, Vec2 size, int layer = 0) {
    GameObject* object = Object(name, center, layer);
    engine.BeginConstruction();  // the box exists before the body looks for it
    auto* body = object->AddComponent<Rigidbody2D>();
    object->AddComponent<BoxCollider2D>()->size = size;
    engine.EndConstruction();
    return body;
  }
  ContactLog* Listen(GameObject& object) { return object.AddComponent<ContactLog>(&log); }

  // Matches the fragment anywhere in a line, object names included, and keeps the order:
  // Without("Stay") drops "box:CollisionStay:ground".
  std::vector<std::string> Without(const std::string& fragment) const {
    std::vector<std::string> kept;
    for (const auto& line : log) {
      if (line.find(fragment) == std::string::npos) kept.push_back(line);
    }
    return kept;
  }
  // Unlike Without, this compares whole lines.
  int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
};

}  // namespace engine::testing
