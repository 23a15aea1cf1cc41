#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "protocol/Messages.h"

namespace protocol {

using ClientMessage =
    std::variant<Hello, Ping, JoinLobby, LeaveLobby, CreateRoom, JoinRoom, JoinRandomRoom, LeaveRoom, SetProperties,
                 SetRoomState, SetMaster, SendRpc, RaiseEvent, Instantiate, Destroy, DestroyPlayerObjects, DestroyAll,
                 TransferOwnership, RequestOwnership, SendState, LoadScene, KickMember>;

using ServerMessage =
    std::variant<Welcome, Pong, ErrorReply, JoinedLobby, LeftLobby, RoomList, AppStats, JoinedRoom, LeftRoom,
                 PlayerJoined, PlayerLeft, MasterChanged, PropertiesChanged, RoomStateChanged, RpcCall, EventRaised,
                 Instantiated, Destroyed, OwnerChanged, OwnershipRequested, StateRelay, SceneChanged>;

// A packet is one or more messages, each framed as an unsigned varint length followed by that
// many bytes: the type byte and the fields. AppendMessage adds one framed message. It returns
// false, leaves the packet as it was and says why in `error` when a field breaks its limits,
// so nothing the peer would refuse is ever sent.
template <class M>
bool AppendMessage(std::vector<std::uint8_t>& packet, const M& message, std::string* error = nullptr) {
  const std::size_t start = packet.size();
  // The length goes in a three-byte varint written afterwards (every message fits in 21 bits),
  // then comes the type.
  packet.resize(start + 4);
  packet[start + 3] = static_cast<std::uint8_t>(M::TYPE);
  WireWriter writer(packet);
  M::Fields(writer, message);
  const std::size_t length = packet.size() - start - 3;
  if (writer.Failed() || length > limits::MESSAGE_BYTES) {
    if (error != nullptr) {
      *error = writer.Failed() ? writer.Error() : "message is too long (" + std::to_string(length) + " bytes)";
    }
    packet.resize(start);
    return false;
  }
  packet[start] = static_cast<std::uint8_t>(0x80 | (length & 0x7F));
  packet[start + 1] = static_cast<std::uint8_t>(0x80 | ((length >> 7) & 0x7F));
  packet[start + 2] = static_cast<std::uint8_t>((length >> 14) & 0x7F);
  return true;
}

// A packet holding just this message (tests, tools).
template <class M>
std::vector<std::uint8_t> EncodePacket(const M& message) {
  std::vector<std::uint8_t> packet;
  AppendMessage(packet, message);
  return packet;
}

// Splits a packet into message bodies (type byte and fields). False, with `error`, when the
// framing is broken: an empty or oversized packet, a bad or zero length, a message running
// past the end.
bool SplitPacket(std::span<const std::uint8_t> packet, std::vector<std::span<const std::uint8_t>>& bodies,
                 std::string& error);

// Decodes one message body. Nullopt, with `error`, for an unknown type, a field that breaks
// its limits or encoding, or bytes left over after the last field.
std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> body, std::string& error);
std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> body, std::string& error);

std::string_view MessageTypeName(MessageType type);

}  // namespace protocol
