// Networked objects: creation with its cache for late joiners, destruction, ownership and
// the state streams their controllers send.

#include <algorithm>

#include "services/room/GameRules.h"
#include "services/room/RoomServer.h"

namespace roomserver {

using protocol::Channel;
using protocol::ErrorCode;
using protocol::Operation;

// Every check comes before the first change, so a refused request leaves the room and the object
// counts as they were.
void RoomServer::Handle(Peer& peer, const protocol::Instantiate& message, Clock now) {
  constexpr Operation op = Operation::Instantiate;
  if (!RequireRoom(peer, op)) return;
  Room& room = *peer.room;
  // Each actor has its own block of view ids, which keeps clients from colliding when they pick
  // ids themselves. Actor 3 may use 3 * VIEW_ID_BLOCK + 1 up to 4 * VIEW_ID_BLOCK - 1; the
  // multiple itself is refused.
  const std::int32_t block = message.viewId / protocol::VIEW_ID_BLOCK;
  if (message.viewId <= 0 || block != peer.actor || message.viewId % protocol::VIEW_ID_BLOCK == 0) {
    return Refuse(peer, op, ErrorCode::InvalidArgument,
                  "view id " + std::to_string(message.viewId) + " is not in the sender's range", message.viewId);
  }
  // FindObject looks objects up by view id, so an id may name only one live object in the room.
  if (room.FindObject(message.viewId) != nullptr) {
    return Refuse(peer, op, ErrorCode::InvalidArgument, "view id " + std::to_string(message.viewId) + " is in use",
                  message.viewId);
  }
  if (message.roomObject && peer.actor != room.master) {
    return Refuse(peer, op, ErrorCode::OperationDenied, "only the master client creates room objects", message.viewId);
  }
  if (message.prefab.empty()) return Refuse(peer, op, ErrorCode::InvalidArgument, "no template named", message.viewId);
  // Room objects skip this rule check; for them the master test above decides.
  if (std::string why; !message.roomObject && !MayInstantiate(room, peer, message, why)) {
    return Refuse(peer, op, ErrorCode::OperationDenied, why, message.viewId);
  }
  // The limit applies to the encoded size, since the data is kept with the object and sent on to
  // other members.
  if (protocol::EncodedSize(message.data) > protocol::limits::INSTANTIATION_DATA_BYTES) {
    return Refuse(peer, op, ErrorCode::InvalidArgument,
                  "instantiation data over " + std::to_string(protocol::limits::INSTANTIATION_DATA_BYTES) + " bytes",
                  message.viewId);
  }
  // Two limits apply: one for this room's objects and one for the objects of all rooms together.
  if (room.objects.size() >= static_cast<std::size_t>(config_.maxObjectsPerRoom) ||
      objectCount_ >= config_.maxObjects) {
    return Refuse(peer, op, ErrorCode::ServerFull,
                  "the room holds " + std::to_string(room.objects.size()) + " objects already", message.viewId);
  }
  NetObject object;
  object.wire.viewId = message.viewId;
  object.wire.prefab = message.prefab;
  // Owner 0 means the object belongs to the room, not to a member. The creator keeps the real
  // actor either way.
  object.wire.owner = message.roomObject ? 0 : peer.actor;
  object.wire.creator = peer.actor;
  object.wire.position = message.position;
  object.wire.rotation = message.rotation;
  object.wire.group = message.group;
  object.wire.roomObject = message.roomObject;
  object.wire.ownership = message.ownership;
  object.wire.data = message.data;
  object.wire.serverTime = static_cast<std::uint64_t>(now);
  // The key is a running counter, not the view id, so the iterator is also given to IndexObject to
  // make the object findable by its id.
  auto [it, inserted] = room.objects.emplace(room.nextObjectOrder++, std::move(object));
  room.IndexObject(message.viewId, it);
  // Counts objects across the server; RemoveObjects takes one off for each object it really
  // removes.
  ++objectCount_;
  // Sends the stored copy, because the local object has been moved from. The creator is left out.
  Broadcast(room, it->second.wire, peer.actor);
}

// Removes the listed objects, then tells every member but the excepted one. Ids are passed in
// their own list so that callers finish walking room.objects before anything is erased from it.
void RoomServer::RemoveObjects(Room& room, const std::vector<std::int32_t>& viewIds, std::int32_t except) {
  if (viewIds.empty()) return;
  for (std::int32_t viewId : viewIds) {
    // An id that names no object must not lower the count, or the server-wide limit would drift.
    if (room.RemoveObject(viewId)) --objectCount_;
  }
  // Splits the list so that no message names more than DESTROYED_VIEWS ids. With a limit of L, 2L
  // + 1 ids go out as three messages of L, L and 1.
  for (std::size_t start = 0; start < viewIds.size(); start += protocol::limits::DESTROYED_VIEWS) {
    const std::size_t end = std::min(viewIds.size(), start + protocol::limits::DESTROYED_VIEWS);
    Broadcast(room,
              protocol::Destroyed{{viewIds.begin() + static_cast<std::ptrdiff_t>(start),
                                   viewIds.begin() + static_cast<std::ptrdiff_t>(end)}},
              except);
  }
}

// Gives a leaver's objects to the room by setting their owner to 0; they stay alive and keep their
// creator. No message is sent from here.
void RoomServer::HandOverObjectsOf(Room& room, std::int32_t leaver) {
  for (auto& [order, object] : room.objects) {
    if (object.wire.owner == leaver) object.wire.owner = 0;
  }
}

void RoomServer::Handle(Peer& peer, const protocol::Destroy& message, Clock) {
  constexpr Operation op = Operation::Destroy;
  if (!RequireRoom(peer, op)) return;
  Room& room = *peer.room;
  NetObject* object = room.FindObject(message.viewId);
  if (object == nullptr) return;  // already gone: two members destroying one object is a race, not an error
  // An object owned by the room has owner 0, which leaves the master as the one who can destroy
  // it.
  if (object->wire.owner != peer.actor && peer.actor != room.master) {
    return Refuse(peer, op, ErrorCode::OperationDenied,
                  "only the owner or the master client destroys view " + std::to_string(message.viewId),
                  message.viewId);
  }
  RemoveObjects(room, {message.viewId}, peer.actor);
}

// A member may clear its own objects, and the master those of any actor.
void RoomServer::Handle(Peer& peer, const protocol::DestroyPlayerObjects& message, Clock) {
  constexpr Operation op = Operation::Destroy;
  if (!RequireRoom(peer, op)) return;
  Room& room = *peer.room;
  if (message.actor != peer.actor && peer.actor != room.master) {
    return Refuse(peer, op, ErrorCode::OperationDenied, "only the master client destroys another member's objects",
                  message.actor);
  }
  std::vector<std::int32_t> doomed;
  for (const auto& [order, object] : room.objects) {
    // The current owner decides, not the creator: an object handed to someone else survives. Actor
    // 0 matches nothing, so this request cannot be used to clear the room's own objects.
    if (object.wire.owner == message.actor && message.actor != 0) doomed.push_back(object.wire.viewId);
  }
  RemoveObjects(room, doomed, peer.actor);
}

void RoomServer::Handle(Peer& peer, const protocol::DestroyAll&, Clock) {
  constexpr Operation op = Operation::Destroy;
  if (!RequireRoom(peer, op)) return;
  Room& room = *peer.room;
  if (peer.actor != room.master)
    return Refuse(peer, op, ErrorCode::OperationDenied, "only the master client destroys every object");
  std::vector<std::int32_t> doomed;
  // Takes in objects of every owner, including those that belong to the room.
  for (const auto& [order, object] : room.objects) doomed.push_back(object.wire.viewId);
  RemoveObjects(room, doomed, peer.actor);
}

// Changes the owner at once, without asking the present one; RequestOwnership is the path that
// asks.
void RoomServer::Handle(Peer& peer, const protocol::TransferOwnership& message, Clock) {
  constexpr Operation op = Operation::TransferOwnership;
  if (!RequireRoom(peer, op)) return;
  Room& room = *peer.room;
  NetObject* object = room.FindObject(message.viewId);
  if (object == nullptr) {
    return Refuse(peer, op, ErrorCode::InvalidArgument, "no object with view id " + std::to_string(message.viewId),
                  message.viewId);
  }
  // A new owner of 0 gives the object to the room; any other value must be a present member.
  if (message.newOwner != 0 && room.FindMember(message.newOwner) == nullptr) {
    return Refuse(peer, op, ErrorCode::InvalidArgument, "no member with actor " + std::to_string(message.newOwner),
                  message.viewId);
  }
  const std::int32_t owner = object->wire.owner;
  // Four cases are enough on their own: the sender owns the object, is the master, finds it
  // unowned, or takes a Takeover object for itself. If actor 2 owns a Takeover object, an ordinary
  // actor 5 may move it to 5 but not to 6.
  const bool allowed = owner == peer.actor || peer.actor == room.master || owner == 0 ||
                       (object->wire.ownership == protocol::OwnershipMode::Takeover && message.newOwner == peer.actor);
  if (!allowed) {
    return Refuse(peer, op, ErrorCode::OperationDenied,
                  "view " + std::to_string(message.viewId) + " belongs to actor " + std::to_string(owner),
                  message.viewId);
  }
  // Nothing changes, so no one is told.
  if (owner == message.newOwner) return;
  object->wire.owner = message.newOwner;
  // The sender is included here, so its own view changes when the server confirms the transfer.
  Broadcast(room, protocol::OwnerChanged{message.viewId, message.newOwner, owner});
}

// Changes no state: it passes the wish to whoever controls the object now. A grant has to arrive
// as a separate TransferOwnership.
void RoomServer::Handle(Peer& peer, const protocol::RequestOwnership& message, Clock) {
  constexpr Operation op = Operation::RequestOwnership;
  if (!RequireRoom(peer, op)) return;
  Room& room = *peer.room;
  NetObject* object = room.FindObject(message.viewId);
  if (object == nullptr) {
    return Refuse(peer, op, ErrorCode::InvalidArgument, "no object with view id " + std::to_string(message.viewId),
                  message.viewId);
  }
  const std::int32_t controller = room.Controller(*object);
  if (controller == peer.actor) return;
  // If the controller is not a present member, the request is dropped without an answer.
  if (Member* target = room.FindMember(controller)) {
    SendTo(*target->peer, protocol::OwnershipRequested{message.viewId, peer.actor});
  }
}

// Relays only the entries for views the sender controls. The others are left out silently, so one
// stale entry, say after an ownership change, does not cost the rest of the packet. The message is
// not const because accepted entries are moved out of it.
void RoomServer::Handle(Peer& peer, protocol::SendState& message, Clock now) {
  if (peer.room == nullptr) return;  // a state packet overtaking a leave; nothing to relay
  Room& room = *peer.room;
  protocol::StateRelay relay;
  relay.sender = peer.actor;
  relay.sentTime = SenderTime(message.sentTime, now);
  relay.entries.reserve(message.entries.size());
  for (protocol::StateEntry& entry : message.entries) {
    bool controls = false;
    // Ids below the first block cannot come from Instantiate for actors numbered from 1, so they
    // have no object to look up and the master speaks for them.
    if (entry.viewId > 0 && entry.viewId < protocol::VIEW_ID_BLOCK) {
      controls = peer.actor == room.master;  // a scene's own views belong to the room
    } else if (NetObject* object = room.FindObject(entry.viewId)) {
      controls = room.Controller(*object) == peer.actor;
    }
    if (controls) relay.entries.push_back(std::move(entry));
  }
  // With fewer than two members there is no one besides the sender to receive the state.
  if (relay.entries.empty() || room.members.size() < 2) return;
  Broadcast(room, relay, peer.actor, Channel::Unreliable);
}

}  // namespace roomserver
