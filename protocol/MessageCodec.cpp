/*
 * Turns received bytes into typed messages in two steps: SplitPacket cuts a packet into message
 * bodies, then DecodeClientMessage or DecodeServerMessage turns one body into a variant. Both
 * decoders share one template, which picks the struct by the type byte and lets that struct's own
 * Fields read the rest. The variant passed in sets the direction, so a type belonging to the other
 * side is refused as unknown. Failures come back as false or nullopt with a text in `error`, which
 * successful calls leave untouched.
 */
#include "protocol/MessageCodec.h"

namespace protocol {
namespace {

// Walks the variant's alternatives by index until one's TYPE equals `type`. For type 2 in
// ClientMessage, index 0 (Hello, 1) fails and index 1 (Ping, 2) matches. True only means the type
// was found: the fields may still have failed to read, so the caller must check the reader before
// using `out`.
template <class Variant, std::size_t I = 0>
bool DecodeAlternative(MessageType type, WireReader& reader, std::optional<Variant>& out) {
  // Has to be `if constexpr`: a plain `if` would still instantiate the alternative one past the
  // end, which does not compile.
  if constexpr (I < std::variant_size_v<Variant>) {
    using M = std::variant_alternative_t<I, Variant>;
    if (M::TYPE == type) {
      M message;
      M::Fields(reader, message);
      out.emplace(std::move(message));
      return true;
    }
    return DecodeAlternative<Variant, I + 1>(type, reader, out);
  } else {
    return false;
  }
}

template <class Variant>
std::optional<Variant> Decode(std::span<const std::uint8_t> body, std::string& error) {
  if (body.empty()) {
    error = "empty message";
    return std::nullopt;
  }
  const auto type = static_cast<MessageType>(body[0]);
  // The type byte is cut off here because Fields covers only what follows it.
  WireReader reader(body.subspan(1));
  std::optional<Variant> out;
  if (!DecodeAlternative<Variant>(type, reader, out)) {
    error = "unknown message type " + std::to_string(body[0]);
    return std::nullopt;
  }
  // Checked before the leftover bytes, so a bad field is reported as itself and not as the bytes
  // it left unread.
  if (reader.Failed()) {
    error = std::string(MessageTypeName(type)) + ": " + reader.Error();
    return std::nullopt;
  }
  if (reader.Remaining() != 0) {
    error = std::string(MessageTypeName(type)) + ": " + std::to_string(reader.Remaining()) + " bytes left over";
    return std::nullopt;
  }
  return out;
}

}  // namespace

// The resulting spans point into `packet` and are valid only as long as its storage. On false,
// `bodies` can still hold the messages that came before the broken one.
bool SplitPacket(std::span<const std::uint8_t> packet, std::vector<std::span<const std::uint8_t>>& bodies,
                 std::string& error) {
  bodies.clear();
  if (packet.empty()) {
    error = "empty packet";
    return false;
  }
  if (packet.size() > limits::PACKET_BYTES) {
    error = "packet is too long (" + std::to_string(packet.size()) + " bytes)";
    return false;
  }
  std::size_t at = 0;
  while (at < packet.size()) {
    std::uint64_t length = 0;
    int shift = 0;
    bool complete = false;
    // Takes at most five length bytes (shifts 0 to 28), seven bits each, lowest first. Padded
    // forms pass too, which AppendMessage relies on: 0x85 0x80 0x00 reads as 5. Five bytes can
    // carry 35 bits, hence the 64-bit `length`.
    while (at < packet.size() && shift <= 28) {
      const std::uint8_t byte = packet[at++];
      length |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      shift += 7;
      if ((byte & 0x80) == 0) {
        complete = true;
        break;
      }
    }
    if (!complete) {
      error = "bad message length";
      return false;
    }
    if (length == 0 || length > limits::MESSAGE_BYTES) {
      error = "message length " + std::to_string(length) + " out of range";
      return false;
    }
    // `at` never exceeds the packet size, so the subtraction cannot wrap, as `at + length` might.
    if (length > packet.size() - at) {
      error = "message runs past the end of the packet";
      return false;
    }
    bodies.push_back(packet.subspan(at, static_cast<std::size_t>(length)));
    at += static_cast<std::size_t>(length);
  }
  return true;
}

std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> body, std::string& error) {
  return Decode<ClientMessage>(body, error);
}

std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> body, std::string& error) {
  return Decode<ServerMessage>(body, error);
}

// With no default case, compilers can warn when a new enumerator lacks a name. A value cast from
// an unlisted byte drops through to "Unknown".
std::string_view MessageTypeName(MessageType type) {
  switch (type) {
    case MessageType::Hello:
      return "Hello";
    case MessageType::Ping:
      return "Ping";
    case MessageType::JoinLobby:
      return "JoinLobby";
    case MessageType::LeaveLobby:
      return "LeaveLobby";
    case MessageType::CreateRoom:
      return "CreateRoom";
    case MessageType::JoinRoom:
      return "JoinRoom";
    case MessageType::JoinRandomRoom:
      return "JoinRandomRoom";
    case MessageType::LeaveRoom:
      return "LeaveRoom";
    case MessageType::SetProperties:
      return "SetProperties";
    case MessageType::SetRoomState:
      return "SetRoomState";
    case MessageType::SetMaster:
      return "SetMaster";
    case MessageType::SendRpc:
      return "SendRpc";
    case MessageType::RaiseEvent:
      return "RaiseEvent";
    case MessageType::Instantiate:
      return "Instantiate";
    case MessageType::Destroy:
      return "Destroy";
    case MessageType::DestroyPlayerObjects:
      return "DestroyPlayerObjects";
    case MessageType::DestroyAll:
      return "DestroyAll";
    case MessageType::TransferOwnership:
      return "TransferOwnership";
    case MessageType::RequestOwnership:
      return "RequestOwnership";
    case MessageType::SendState:
      return "SendState";
    case MessageType::LoadScene:
      return "LoadScene";
    case MessageType::KickMember:
      return "KickMember";
    case MessageType::Welcome:
      return "Welcome";
    case MessageType::Pong:
      return "Pong";
    case MessageType::ErrorReply:
      return "ErrorReply";
    case MessageType::JoinedLobby:
      return "JoinedLobby";
    case MessageType::LeftLobby:
      return "LeftLobby";
    case MessageType::RoomList:
      return "RoomList";
    case MessageType::AppStats:
      return "AppStats";
    case MessageType::JoinedRoom:
      return "JoinedRoom";
    case MessageType::LeftRoom:
      return "LeftRoom";
    case MessageType::PlayerJoined:
      return "PlayerJoined";
    case MessageType::PlayerLeft:
      return "PlayerLeft";
    case MessageType::MasterChanged:
      return "MasterChanged";
    case MessageType::PropertiesChanged:
      return "PropertiesChanged";
    case MessageType::RoomStateChanged:
      return "RoomStateChanged";
    case MessageType::RpcCall:
      return "RpcCall";
    case MessageType::EventRaised:
      return "EventRaised";
    case MessageType::Instantiated:
      return "Instantiated";
    case MessageType::Destroyed:
      return "Destroyed";
    case MessageType::OwnerChanged:
      return "OwnerChanged";
    case MessageType::OwnershipRequested:
      return "OwnershipRequested";
    case MessageType::StateRelay:
      return "StateRelay";
    case MessageType::SceneChanged:
      return "SceneChanged";
  }
  return "Unknown";
}

}  // namespace protocol
