/*
 * Converts between game values and the wire Value, in both directions. Sending goes through the
 * ToValue overloads, where the argument's static type picks the wire type. Receiving goes through
 * the As functions, which test the stored type and give nullopt on a mismatch, so the caller
 * decides what a wrongly typed value means. Players have no way back here: they travel as actor
 * numbers.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/base/Vector.h"
#include "platform/multiplayer/Player.h"
#include "protocol/Value.h"

namespace platform::multiplayer {

using protocol::Value;
using protocol::ValueArray;

// Game values to wire values: bool, byte, int, float, strings, engine vectors, players.
inline Value ToValue(const Value& value) { return value; }
inline Value ToValue(bool value) { return Value(value); }
inline Value ToValue(std::uint8_t value) { return Value(value); }
inline Value ToValue(int value) { return Value(static_cast<std::int32_t>(value)); }
inline Value ToValue(float value) { return Value(value); }
inline Value ToValue(double value) { return Value(static_cast<float>(value)); }
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and std::string is not.
inline Value ToValue(const char* value) { return Value(value); }
inline Value ToValue(const std::string& value) { return Value(value); }
inline Value ToValue(std::string_view value) { return Value(value); }
inline Value ToValue(engine::Vec2 value) { return Value(protocol::Vec2f{value.x, value.y}); }
inline Value ToValue(engine::Vec3 value) { return Value(protocol::Vec3f{value.x, value.y, value.z}); }
inline Value ToValue(const Player& player) { return Value(protocol::PlayerRef{player.ActorNumber()}); }
// A null pointer becomes a reference to actor number 0, so the result is a player reference in
// either case.
inline Value ToValue(const Player* player) {
  return Value(protocol::PlayerRef{player != nullptr ? player->ActorNumber() : 0});
}
inline Value ToValue(Player* player) { return ToValue(static_cast<const Player*>(player)); }
inline Value ToValue(ValueArray value) { return Value(std::move(value)); }

// Wire values back to game types; nullopt when the value holds another type. An int is
// accepted where a byte was sent and the other way round only when it fits.
inline std::optional<engine::Vec2> AsVec2(const Value& value) {
  if (const protocol::Vec2f* v = value.GetVec2()) return engine::Vec2{v->x, v->y};
  return std::nullopt;
}
inline std::optional<engine::Vec3> AsVec3(const Value& value) {
  if (const protocol::Vec3f* v = value.GetVec3()) return engine::Vec3{v->x, v->y, v->z};
  return std::nullopt;
}
// A byte always fits an int, so this direction needs no range check; AsByte does.
inline std::optional<int> AsInt(const Value& value) {
  if (const std::int32_t* number = value.GetInt()) return *number;
  if (const std::uint8_t* byte = value.GetByte()) return *byte;
  return std::nullopt;
}
// Ints are not widened: a Value holding the int 3 gives nullopt here.
inline std::optional<float> AsFloat(const Value& value) {
  if (const float* number = value.GetFloat()) return *number;
  return std::nullopt;
}
inline std::optional<bool> AsBool(const Value& value) {
  if (const bool* flag = value.GetBool()) return *flag;
  return std::nullopt;
}
inline std::optional<std::string> AsString(const Value& value) {
  if (const std::string* text = value.GetString()) return *text;
  return std::nullopt;
}
inline std::optional<std::uint8_t> AsByte(const Value& value) {
  if (const std::uint8_t* byte = value.GetByte()) return *byte;
  // The int 200 comes back as byte 200, while 300 or -1 falls through to nullopt instead of
  // wrapping.
  if (const std::int32_t* number = value.GetInt(); number != nullptr && *number >= 0 && *number <= 255) {
    return static_cast<std::uint8_t>(*number);
  }
  return std::nullopt;
}

}  // namespace platform::multiplayer
