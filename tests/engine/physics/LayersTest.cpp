/*
 * Checks the layer table: names to numbers and bit masks, and which pairs of layers ignore each
 * other. The table is reached without an instance, so changes outlive a test. The fixture
 * therefore resets it on both sides of each one.
 */
#include <gtest/gtest.h>

#include "engine/physics/Layers.h"

namespace engine {
namespace {

class LayersTest : public ::testing::Test {
 protected:
  void SetUp() override { Layers::Reset(); }
  void TearDown() override { Layers::Reset(); }
};

TEST_F(LayersTest, NamesMapToNumbersAndMasks) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  Layers::SetName(12, "Wall");
  Layers::SetName(31, "Ignore");
  EXPECT_EQ(Layers::NameToLayer("Wall"), 12);
  EXPECT_EQ(Layers::NameToLayer("wall"), -1);
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  EXPECT_EQ(Layers::LayerToName(31), "Ignore");
  EXPECT_EQ(Layers::LayerToName(40), "");
  // "Nope" names no layer and adds no bit, so the mask is 1 + 4096 = 4097.
  EXPECT_EQ(Layers::GetMask({"Default", "Wall", "Nope"}), (1u << 0) | (1u << 12));
}

TEST_F(LayersTest, IgnoringAPairIsSymmetricAndReversible) {
  EXPECT_FALSE(Layers::GetIgnoreLayerCollision(8, 10));
  Layers::IgnoreLayerCollision(8, 10);
  EXPECT_TRUE(Layers::GetIgnoreLayerCollision(10, 8));
  EXPECT_EQ(Layers::CollisionMask(8) & (1u << 10), 0u);
  EXPECT_NE(Layers::CollisionMask(8) & (1u << 9), 0u);
  Layers::IgnoreLayerCollision(10, 8, false);
  EXPECT_FALSE(Layers::GetIgnoreLayerCollision(8, 10));
  Layers::IgnoreLayerCollision(31, 31);
  EXPECT_TRUE(Layers::GetIgnoreLayerCollision(31, 31));
  Layers::IgnoreLayerCollision(-1, 32);  // refused, logged
  // Layer 32 is past the last one, 31, and its mask is empty.
  EXPECT_EQ(Layers::CollisionMask(32), 0u);
}

}  // namespace
}  // namespace engine
