/*
 * Decides from the room's present state and the rule tables whether a member's remote call,
 * property write or object creation is allowed. The checks change nothing in the room and fill
 * `why` only when they refuse. IsPlayer and IsTeamRoom fix how missing or mistyped properties
 * read, and the property rules build on those readings.
 */
#include "services/room/GameRules.h"

#include <algorithm>

#include "common/room_keys/RoomKeys.h"

namespace roomserver {

namespace room_keys = common::room_keys;

bool IsPlayer(const Member& member) {
  auto it = member.properties.find(room_keys::IS_PLAYER);
  // A missing property, or one that is not a bool, counts as playing, so only an explicit false
  // makes a spectator.
  const bool* flag = it != member.properties.end() ? it->second.GetBool() : nullptr;
  return flag == nullptr || *flag;
}

bool IsTeamRoom(const Room& room) {
  auto it = room.properties.find(room_keys::IS_TEAM);
  // The default is the reverse of IsPlayer's: anything but an explicit true is a solo room.
  const bool* flag = it != room.properties.end() ? it->second.GetBool() : nullptr;
  return flag != nullptr && *flag;
}

bool RoomRunsNinjaOf(const Room& room, const Member& member) {
  if (!IsPlayer(member)) return false;
  // The rule is used without a null test, so the table must keep an entry for NINJA_TEMPLATE.
  const room_keys::TemplateRule* rule = room_keys::FindTemplateRule(room_keys::NINJA_TEMPLATE);
  return std::any_of(room.objects.begin(), room.objects.end(), [&](const auto& entry) {
    const protocol::Instantiated& object = entry.second.wire;
    // What is sought is an object a member created, hence not a room object, that now has owner 0.
    if (object.roomObject || object.owner != 0 || object.prefab != room_keys::NINJA_TEMPLATE) return false;
    const std::string* nickname =
        rule->nicknameIndex < object.data.size() ? object.data[rule->nicknameIndex].GetString() : nullptr;
    // With the owner at 0, the nickname in the data is what ties the object to the member.
    // MayInstantiate checks that same element when the object is created.
    return nickname != nullptr && *nickname == member.peer->nickname;
  });
}

bool MaySendRpc(const Room& room, const Peer& sender, const std::string& method, const protocol::ValueArray& args,
                std::string& why) {
  const room_keys::MethodRule* rule = room_keys::FindMethodRule(method);
  if (rule == nullptr) return true;
  // A call with too few arguments leaves this null, which both rules that look at an argument
  // refuse.
  const protocol::Value* named = rule->argument < args.size() ? &args[rule->argument] : nullptr;
  switch (rule->sender) {
    case room_keys::Sender::Master:
      if (sender.actor == room.master) return true;
      why = "only the master client calls " + method;
      return false;
    case room_keys::Sender::PlayerArgument:
      if (named != nullptr && named->Is(protocol::Value::Type::Player) && named->PlayerActor() == sender.actor) {
        return true;
      }
      why = method + " must name its sender (actor " + std::to_string(sender.actor) + ") as argument " +
            std::to_string(rule->argument);
      return false;
    case room_keys::Sender::OwnNickname: {
      const std::string* text = named != nullptr ? named->GetString() : nullptr;
      if (text != nullptr && *text == sender.nickname) return true;
      why = method + " must name its sender's own nickname as argument " + std::to_string(rule->argument);
      return false;
    }
  }
  return true;
}

bool MayWriteOwnProperty(const Room& room, const Member& member, const std::string& key, const protocol::Value& value,
                         std::uint8_t serverCapacity, std::string& why) {
  if (key == room_keys::READY) {
    const bool* flag = value.GetBool();
    if (value.IsNull() || (flag != nullptr && !*flag)) return true;  // removed reads as not ready
    why = "a member only clears its own \"ready\"; the master client sets it";
    return false;
  }
  if (key == room_keys::IS_PLAYER) {
    const bool* flag = value.GetBool();
    if (flag != nullptr && !*flag) return true;
    // Null passes this test because removing the property makes the member a player again; it must
    // then find a free seat like an explicit true.
    if (flag == nullptr && !value.IsNull()) {
      why = "\"isPlayer\" holds a bool";
      return false;
    }
    if (IsPlayer(member)) return true;  // holds a seat already
    // A room maximum of 0 sets no limit of its own, so the server's capacity applies; otherwise
    // the smaller of the two does.
    const std::size_t occupancy = room.maxPlayers == 0 ? serverCapacity : std::min(room.maxPlayers, serverCapacity);
    // Signed arithmetic keeps a small room right: with fewer places than spectator seats the
    // result is negative and every claim is refused. If 2 seats were set aside, a room of 10 would
    // have 8 for players, and a ninth would be turned away.
    const int seats = static_cast<int>(occupancy) - room_keys::SPECTATOR_SEATS;
    const auto players = std::count_if(room.members.begin(), room.members.end(), [&member](const Member& other) {
      return other.actor != member.actor && IsPlayer(other);
    });
    if (players < seats) return true;
    why = "every player seat is taken (" + std::to_string(seats) + ")";
    return false;
  }
  if (key == room_keys::TEAM) {
    const bool teamRoom = IsTeamRoom(room);
    const std::int32_t expected = room_keys::TeamFor(teamRoom, member.actor, member.peer->nickname);
    const std::int32_t* number = value.GetInt();
    // The game's team reader takes a missing team for 0 and writes it so, also while its own
    // write of the team is on its way. In a solo room the nickname hash decides and that 0 is
    // never read; in a team room it is taken only while the member has no team. Writing again
    // what it holds changes nothing.
    const auto held = member.properties.find(room_keys::TEAM);
    const bool missing = held == member.properties.end();
    const bool unchanged = !missing && held->second == value;
    const bool readersZero = number != nullptr && *number == 0 && (missing || !teamRoom);
    // Suppose the expected team is 2 in a team room. A member holding 1 may write 2, or 1 again,
    // but not 0; a member with no team may write 0 or 2. Null or any other type is refused, so a
    // member cannot remove its team.
    if (number != nullptr && (*number == expected || readersZero || unchanged)) return true;
    why = "a member's own \"team\" is " + std::to_string(expected) + " here; the master client changes it";
    return false;
  }
  return true;
}

bool MayInstantiate(const Room& room, const Peer& sender, const protocol::Instantiate& message, std::string& why) {
  const room_keys::TemplateRule* rule = room_keys::FindTemplateRule(message.prefab);
  if (rule == nullptr) return true;
  const std::string* nickname =
      rule->nicknameIndex < message.data.size() ? message.data[rule->nicknameIndex].GetString() : nullptr;
  if (nickname == nullptr || *nickname != sender.nickname) {
    why = "a " + message.prefab + " must carry its creator's nickname as data element " +
          std::to_string(rule->nicknameIndex);
    return false;
  }
  if (rule->onePerMember) {
    // Counting by creator rather than owner means an object whose owner has become 0 still uses up
    // its creator's single place.
    const bool holds = std::any_of(room.objects.begin(), room.objects.end(), [&](const auto& entry) {
      const protocol::Instantiated& object = entry.second.wire;
      return !object.roomObject && object.creator == sender.actor && object.prefab == message.prefab;
    });
    if (holds) {
      why = "the sender has a " + message.prefab + " already";
      return false;
    }
  }
  return true;
}

}  // namespace roomserver
