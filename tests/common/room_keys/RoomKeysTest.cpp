#include <gtest/gtest.h>

#include "common/room_keys/RoomKeys.h"

namespace common::room_keys::testing {
namespace {

TEST(RoomKeysTest, OnlyThePasswordAndTheBanListAreReserved) {
  const std::pair<std::string_view, bool> cases[] = {
      {"password", true}, {"banned", true}, {"Password", false}, {"password ", false},
      {"mode", false},    {"C0", false},    {"", false},
  };
  for (const auto& [key, reserved] : cases) EXPECT_EQ(IsReserved(key), reserved) << key;
}

}  // namespace
}  // namespace common::room_keys::testing
