// Operations inside a room: properties, room state, the master client, remote calls, events
// and the scene. The server stamps the true sender on everything it relays.

#include <algorithm>

#include "common/room_keys/RoomKeys.h"
#include "services/room/GameRules.h"
#include "services/room/RoomServer.h"

namespace roomserver {

using protocol::Channel;
using protocol::ErrorCode;
using protocol::Operation;

// Sends the refusal itself, so a handler only has to return when this is false.
bool RoomServer::RequireRoom(Peer& peer, Operation operation) {
  if (peer.room != nullptr) return true;
  Refuse(peer, operation, ErrorCode::InvalidOperation, "not in a room");
  return false;
}

// Limits a client's claimed send time to the window from now - maxSentTimeLagMs to now. With now
// at 10000 and a lag of 500, a claim of 9000 becomes 9500, 12000 becomes 10000 and 9800 is kept.
std::uint64_t RoomServer::SenderTime(std::uint64_t claimed, Clock now) const {
  const auto latest = static_cast<std::uint64_t>(now);
  // Near the start of the clock the subtraction can go below zero; without the 0 floor the cast
  // would turn it into a huge number and clamp would get its bounds in the wrong order.
  const auto earliest = static_cast<std::uint64_t>(std::max<Clock>(0, now - config_.maxSentTimeLagMs));
  return std::clamp(claimed, earliest, latest);
}

// Applies a set of writes to the room (actor 0) or to one member, all or nothing. Each entry is
// checked and applied to copies, and the real properties are replaced only after the last check
// passes. Match bookkeeping and the broadcast follow.
void RoomServer::Handle(Peer& peer, const protocol::SetProperties& message, Clock) {
  constexpr Operation op = Operation::SetProperties;
  if (!RequireRoom(peer, op)) return;
  Room& room = *peer.room;
  const bool isMaster = peer.actor == room.master;
  protocol::ValueMap* target = nullptr;
  Member* targetMember = nullptr;
  Member* own = nullptr;  // the sender's own properties, which the game's rules limit
  if (message.actor == 0) {
    if (!isMaster) return Refuse(peer, op, ErrorCode::OperationDenied, "only the master client writes room properties");
    target = &room.properties;
  } else {
    Member* member = room.FindMember(message.actor);
    if (member == nullptr) {
      return Refuse(peer, op, ErrorCode::InvalidArgument, "no member with actor " + std::to_string(message.actor),
                    message.actor);
    }
    if (message.actor != peer.actor && !isMaster) {
      return Refuse(peer, op, ErrorCode::OperationDenied, "only the master client writes another member's properties",
                    message.actor);
    }
    target = &member->properties;
    targetMember = member;
    // Stays null for the master, so MayWriteOwnProperty does not limit the master's writes to
    // itself.
    if (message.actor == peer.actor && !isMaster) own = member;
  }
  const bool rankRoom = room.lobby != nullptr && room.lobby->ref.name == common::room_keys::RANK_LOBBY;

  // Working on a copy lets any refusal in the loop return without undoing earlier entries.
  protocol::ValueMap updated = *target;
  protocol::ValueMap announced;
  std::string password = room.password;
  bool listedChanged = false;
  for (const auto& [key, value] : message.properties) {
    // Null passes this check because it removes the property rather than giving it a value.
    if (message.actor == 0 && common::room_keys::IsReserved(key) && !value.IsNull() && value.GetString() == nullptr) {
      return Refuse(peer, op, ErrorCode::InvalidArgument, "the room property '" + key + "' must be a string");
    }
    if (message.actor == 0 && common::room_keys::IsServerWritten(key)) {
      return Refuse(peer, op, ErrorCode::OperationDenied, "the server writes the room property '" + key + "'");
    }
    if (message.actor == 0 && rankRoom && key == common::room_keys::CREATOR_ID) {
      return Refuse(peer, op, ErrorCode::OperationDenied,
                    "the server writes '" + key + "' of a ranked room from its creator's ticket");
    }
    std::string why;
    if (own != nullptr && !MayWriteOwnProperty(room, *own, key, value, config_.maxRoomCapacity, why)) {
      return Refuse(peer, op, ErrorCode::OperationDenied, why, message.actor);
    }
    // Applies to the master's writes too, and gets the updated copy so that it sees entries
    // already handled in this message.
    if (targetMember != nullptr && !MayWriteMatchProperty(room, peer, *targetMember, key, value, updated, why)) {
      return Refuse(peer, op, ErrorCode::OperationDenied, why, message.actor);
    }
    if (message.actor == 0 && key == common::room_keys::PASSWORD) {
      // Kept by the server alone; nobody is told its value.
      password = value.IsNull() ? std::string() : *value.GetString();
      // Marks the room as changed although the continue below keeps the password out of both the
      // stored properties and the announcement.
      listedChanged = true;
      continue;
    }
    // Null deletes the key here, yet it still goes into the announcement below, which is how
    // members learn of the removal.
    if (value.IsNull()) {
      updated.erase(key);
    } else {
      updated.insert_or_assign(key, value);
    }
    announced.insert_or_assign(key, value);
    if (message.actor == 0 && room.IsListed(key)) listedChanged = true;
  }
  const std::size_t limit =
      message.actor == 0 ? protocol::limits::ROOM_PROPERTIES_BYTES : protocol::limits::PLAYER_PROPERTIES_BYTES;
  // Measures the whole resulting map, not just the new entries, so removing one key in the same
  // message can make space for another.
  if (protocol::EncodedSize(updated) > limit) {
    return Refuse(peer, op, ErrorCode::InvalidArgument,
                  "the properties would exceed " + std::to_string(limit) + " bytes", message.actor);
  }
  *target = std::move(updated);
  room.password = std::move(password);
  if (listedChanged) MarkChanged(room);
  // A message that held only a password, or nothing at all, ends here without a broadcast.
  if (announced.empty()) return;
  // Has to come before the broadcast, which moves the announced map away. It also means that what
  // the match settles is reported before members hear of the write.
  if (targetMember != nullptr) RecordMatchWrites(room, message.actor, announced);
  // The writer is not excluded, so it receives its own accepted change as well.
  Broadcast(room, protocol::PropertiesChanged{message.actor, peer.actor, std::move(announced)});
}

// Only the fields whose set flag is on are changed; the others keep their values.
void RoomServer::Handle(Peer& peer, const protocol::SetRoomState& message, Clock) {
  constexpr Operation op = Operation::SetRoomState;
  if (!RequireRoom(peer, op)) return;
  Room& room = *peer.room;
  if (peer.actor != room.master)
    return Refuse(peer, op, ErrorCode::OperationDenied, "only the master client changes the room");
  // Checked before any assignment, so a refused capacity does not leave the open or visible flag
  // half applied.
  if (message.setMaxPlayers && message.maxPlayers > config_.maxRoomCapacity) {
    return Refuse(peer, op, ErrorCode::InvalidArgument,
                  "capacity " + std::to_string(message.maxPlayers) + " is above the limit of " +
                      std::to_string(config_.maxRoomCapacity));
  }
  // Members already inside are not counted against the new capacity here, and none is removed.
  if (message.setMaxPlayers) room.maxPlayers = message.maxPlayers;
  if (message.setOpen) room.isOpen = message.isOpen;
  if (message.setVisible) room.isVisible = message.isVisible;
  MarkChanged(room);
  // Carries all three current values, whichever of them changed.
  Broadcast(room, protocol::RoomStateChanged{room.maxPlayers, room.isOpen, room.isVisible});
}

void RoomServer::Handle(Peer& peer, const protocol::SetMaster& message, Clock) {
  constexpr Operation op = Operation::SetMaster;
  if (!RequireRoom(peer, op)) return;
  Room& room = *peer.room;
  if (peer.actor != room.master)
    return Refuse(peer, op, ErrorCode::OperationDenied, "only the master client hands over its role");
  if (room.FindMember(message.actor) == nullptr) {
    return Refuse(peer, op, ErrorCode::InvalidArgument, "no member with actor " + std::to_string(message.actor),
                  message.actor);
  }
  // Handing the role to oneself is accepted silently and announces nothing.
  if (message.actor == room.master) return;
  room.master = message.actor;
  Broadcast(room, protocol::MasterChanged{room.master});
}

// A call passes the game's rules, then the match, and is relayed only if both accept it. The
// sender and time in the relayed call come from the server, not straight from the message.
void RoomServer::Handle(Peer& peer, protocol::SendRpc& message, Clock now) {
  if (!RequireRoom(peer, Operation::Rpc)) return;
  Room& room = *peer.room;
  if (std::string why; !MaySendRpc(room, peer, message.method, message.args, why)) {
    return Refuse(peer, Operation::Rpc, ErrorCode::OperationDenied, why, message.viewId);
  }
  // Must run before the next statement, which moves the method and arguments out of the message. A
  // finish that the match refuses therefore never reaches the other members.
  if (!RecordMatchCall(peer, message)) return;
  const protocol::RpcCall call{peer.actor, message.viewId, std::move(message.method), std::move(message.args),
                               SenderTime(message.sentTime, now)};
  switch (message.target) {
    // Both targets skip the sender, so with All the server does not send the caller its own call.
    // AllViaServer differs by including the sender in the broadcast.
    case protocol::RpcTarget::All:
    case protocol::RpcTarget::Others:
      Broadcast(room, call, peer.actor);
      return;
    case protocol::RpcTarget::AllViaServer:
      Broadcast(room, call);
      return;
    case protocol::RpcTarget::MasterClient:
      if (Member* master = room.FindMember(room.master)) SendTo(*master->peer, call);
      return;
    case protocol::RpcTarget::Player:
      // A target who is not in the room gets nothing, and the sender is not told.
      if (Member* target = room.FindMember(message.targetActor)) SendTo(*target->peer, call);
      return;
  }
}

// Relays the event by receiver group, stamped with the sender's actor; the code and content are
// passed on without inspection.
void RoomServer::Handle(Peer& peer, const protocol::RaiseEvent& message, Clock) {
  if (!RequireRoom(peer, Operation::RaiseEvent)) return;
  Room& room = *peer.room;
  const protocol::EventRaised event{peer.actor, message.code, message.content};
  switch (message.receivers) {
    case protocol::EventReceivers::Others:
      Broadcast(room, event, peer.actor);
      return;
    case protocol::EventReceivers::All:
      Broadcast(room, event);
      return;
    case protocol::EventReceivers::MasterClient:
      if (Member* master = room.FindMember(room.master)) SendTo(*master->peer, event);
      return;
    case protocol::EventReceivers::Actors: {
      // Encoded once into the shared scratch buffer, and the same bytes are queued for each
      // receiver. If encoding fails, nobody gets the event.
      if (!Encode(event, scratch_)) return;
      std::vector<std::int32_t> actors = message.targetActors;
      // Sorting puts duplicates side by side, which std::unique needs, so a list of 4, 2, 4
      // becomes 2, 4 and each actor gets the event once.
      std::sort(actors.begin(), actors.end());
      actors.erase(std::unique(actors.begin(), actors.end()), actors.end());
      for (std::int32_t actor : actors) {
        // Actors who are not members are skipped; the sender does receive the event if it lists
        // itself.
        if (Member* target = room.FindMember(actor)) Queue(*target->peer, Channel::Reliable, scratch_);
      }
      return;
    }
  }
}

void RoomServer::Handle(Peer& peer, const protocol::LoadScene& message, Clock) {
  constexpr Operation op = Operation::LoadScene;
  if (!RequireRoom(peer, op)) return;
  Room& room = *peer.room;
  if (peer.actor != room.master)
    return Refuse(peer, op, ErrorCode::OperationDenied, "only the master client loads scenes for the room");
  room.scene = message.scene;
  // Runs before the scene is announced, so when a match begins its id is broadcast ahead of the
  // SceneChanged message.
  OnSceneLoad(room, message.scene, peer.actor);
  // The master that asked for the load is left out.
  Broadcast(room, protocol::SceneChanged{message.scene}, peer.actor);
}

}  // namespace roomserver
