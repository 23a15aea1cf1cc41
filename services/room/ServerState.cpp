/*
 * Answers questions about a room from its own records and keeps the view-id index in step with the
 * object map. Objects live in a map by creation order, while a sorted flat array holds iterators
 * into it for lookup by view id. An object therefore goes into the map first and is then indexed,
 * and removal clears both.
 */
#include "services/room/ServerState.h"

#include <algorithm>

#include "common/room_keys/RoomKeys.h"
#include "protocol/Codes.h"

namespace roomserver {

std::string Peer::Describe() const {
  std::string text = "client #" + std::to_string(id);
  if (!nickname.empty()) text += " '" + nickname + "'";
  return text;
}

Member* Room::FindMember(std::int32_t actor) {
  // Binary search, so members must stay in ascending actor order. The pointer it yields lasts only
  // until the vector next changes.
  auto it = std::lower_bound(members.begin(), members.end(), actor,
                             [](const Member& member, std::int32_t value) { return member.actor < value; });
  return it != members.end() && it->actor == actor ? &*it : nullptr;
}

namespace {
// Gives the first entry whose id is not below viewId, which may be another id or the end; callers
// compare before using it. The same position is where a new id belongs.
template <class Index>
auto Lookup(Index& index, std::int32_t viewId) {
  return std::lower_bound(index.begin(), index.end(), viewId,
                          [](const auto& entry, std::int32_t value) { return entry.first < value; });
}
}  // namespace

NetObject* Room::FindObject(std::int32_t viewId) {
  auto it = Lookup(objectIndex, viewId);
  return it != objectIndex.end() && it->first == viewId ? &it->second->second : nullptr;
}

void Room::IndexObject(std::int32_t viewId, Objects::iterator object) {
  // Inserting at the lower bound keeps the array sorted. Map iterators survive other insertions
  // and erasures, so stored ones stay valid until their own object goes.
  objectIndex.insert(Lookup(objectIndex, viewId), {viewId, object});
}

bool Room::RemoveObject(std::int32_t viewId) {
  auto it = Lookup(objectIndex, viewId);
  if (it == objectIndex.end() || it->first != viewId) return false;
  // The map entry goes first because its iterator is read from the index entry.
  objects.erase(it->second);
  objectIndex.erase(it);
  return true;
}

bool Room::IsFull(std::uint8_t serverCapacity) const {
  // With a server capacity of 32, a room asking for 0 or 50 holds 32 and one asking for 4 holds 4.
  const std::size_t capacity = maxPlayers == 0 ? serverCapacity : std::min(maxPlayers, serverCapacity);
  return members.size() >= capacity;
}

bool Room::IsBanned(const std::string& nickname) const {
  auto it = properties.find(common::room_keys::BANNED);
  if (it == properties.end()) return false;
  const std::string* list = it->second.GetString();
  if (list == nullptr) return false;
  std::size_t start = 0;
  // For "ann,,bob" the pieces are [0,3), the empty [4,4), which is skipped, and [5,8). Names match
  // whole and case-sensitively, so "an" is not found.
  while (start <= list->size()) {
    const std::size_t comma = list->find(',', start);
    const std::size_t end = comma == std::string::npos ? list->size() : comma;
    if (end > start && list->compare(start, end - start, nickname) == 0) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

bool Room::IsListed(const std::string& key) const {
  return std::find(lobbyProperties.begin(), lobbyProperties.end(), key) != lobbyProperties.end();
}

protocol::ValueMap Room::ListedProperties() const {
  protocol::ValueMap listed;
  for (const std::string& key : lobbyProperties) {
    auto it = properties.find(key);
    if (it != properties.end()) listed.emplace(key, it->second);
  }
  return listed;
}

protocol::RoomInfo Room::Info() const {
  protocol::RoomInfo info;
  info.name = name;
  info.isOpen = isOpen;
  info.isVisible = isVisible;
  info.removed = !isVisible;
  info.playerCount = static_cast<std::uint8_t>(members.size());
  info.maxPlayers = maxPlayers;
  info.hasPassword = !password.empty();
  info.properties = ListedProperties();
  return info;
}

std::int32_t Room::Controller(const NetObject& object) const {
  return object.wire.owner != 0 ? object.wire.owner : master;
}

}  // namespace roomserver
