/*
 * Checks that messages survive encoding and decoding, and that bad framing, bad bodies and
 * oversized messages are refused with a reason. Reading takes two steps: SplitPacket cuts a packet
 * into bodies by their length prefixes, then DecodeClientMessage or DecodeServerMessage reads the
 * type and fields of one body. Writing goes through EncodePacket for a packet with one message, or
 * AppendMessage to add messages one after another. The bodies are spans, which own no bytes, so
 * the packet has to stay alive and unchanged while they are decoded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/MessageCodec.h"

namespace protocol {
namespace {

// Encodes a message, decodes it and encodes the result again: the bytes must match, which
// proves every field made the trip.
template <class Variant, class M>
void ExpectRoundTrip(const M& message) {
  const std::vector<std::uint8_t> packet = EncodePacket(message);
  // An empty packet is how EncodePacket reports a message it could not encode.
  ASSERT_FALSE(packet.empty()) << MessageTypeName(M::TYPE) << " did not encode";
  std::vector<std::span<const std::uint8_t>> bodies;
  std::string error;
  ASSERT_TRUE(SplitPacket(packet, bodies, error)) << error;
  ASSERT_EQ(bodies.size(), 1u);
  std::optional<Variant> decoded;
  // The direction is chosen at compile time. The branch not taken is discarded, which matters
  // because the other decoder's result is for a different variant and would not fit decoded.
  if constexpr (std::is_same_v<Variant, ClientMessage>) {
    decoded = DecodeClientMessage(bodies[0], error);
  } else {
    decoded = DecodeServerMessage(bodies[0], error);
  }
  ASSERT_TRUE(decoded.has_value()) << MessageTypeName(M::TYPE) << ": " << error;
  // Guards the std::get below, which would throw on another type. A failed ASSERT returns from
  // this helper only, so the calling test goes on with its next message.
  ASSERT_TRUE(std::holds_alternative<M>(*decoded)) << MessageTypeName(M::TYPE);
  EXPECT_EQ(EncodePacket(std::get<M>(*decoded)), packet) << MessageTypeName(M::TYPE);
}

TEST(MessageCodecTest, EveryClientMessageRoundTrips) {
  // One integer and one string, so the map carries values of two kinds.
  const ValueMap props{{"mode", Value(std::int32_t{1})}, {"banned", Value("kim,")}};
  // Fields are filled by position here and below, so a change of field order in a message struct
  // has to be followed in these lists.
  ExpectRoundTrip<ClientMessage>(Hello{PROTOCOL_VERSION, "1.0.3", "eyJ0aWNrZXQ.c2lnbmVk"});
  ExpectRoundTrip<ClientMessage>(Ping{123456789});
  ExpectRoundTrip<ClientMessage>(JoinLobby{{"rank", LobbyType::SqlFilter}});
  ExpectRoundTrip<ClientMessage>(LeaveLobby{});
  ExpectRoundTrip<ClientMessage>(CreateRoom{"room", {}, {6, true, false, false, props, {"mode", "banned"}}});
  ExpectRoundTrip<ClientMessage>(JoinRoom{"room", "secret"});
  ExpectRoundTrip<ClientMessage>(
      JoinRandomRoom{{"rank", LobbyType::SqlFilter}, 2, props, "C0 > 850 AND C0 < 1150", MatchmakingMode::Random});
  ExpectRoundTrip<ClientMessage>(LeaveRoom{});
  ExpectRoundTrip<ClientMessage>(SetProperties{3, props});
  ExpectRoundTrip<ClientMessage>(SetRoomState{true, 5, true, false, false, true});
  ExpectRoundTrip<ClientMessage>(SetMaster{2});
  // The arguments add a player reference and a vector, kinds of value that props does not have.
  ExpectRoundTrip<ClientMessage>(
      SendRpc{100001, "RequestInstallTrap", RpcTarget::Player, 1, {Value(PlayerRef{2}), Value(Vec3f{1, 2, 0})}, 99});
  // An array as the content makes the codec read values nested inside a value.
  ExpectRoundTrip<ClientMessage>(
      RaiseEvent{2, EventReceivers::Actors, {1, 3}, Value(ValueArray{Value("kim"), Value("hi")})});
  ExpectRoundTrip<ClientMessage>(
      Instantiate{200001, "Traps/Bomb", {1, 2, 0}, 90.0f, 0, true, OwnershipMode::Takeover, {Value(-1.0f)}});
  ExpectRoundTrip<ClientMessage>(Destroy{200001});
  ExpectRoundTrip<ClientMessage>(DestroyPlayerObjects{2});
  ExpectRoundTrip<ClientMessage>(DestroyAll{});
  ExpectRoundTrip<ClientMessage>(TransferOwnership{200001, 0});
  ExpectRoundTrip<ClientMessage>(RequestOwnership{200001});
  // The second view has no values, so an empty list between the counts is covered as well.
  ExpectRoundTrip<ClientMessage>(SendState{5000, {{100001, {Value(true), Value(Vec2f{1, 2})}}, {100002, {}}}});
  ExpectRoundTrip<ClientMessage>(LoadScene{"RoomScene"});
  ExpectRoundTrip<ClientMessage>(KickMember{3});
}

TEST(MessageCodecTest, EveryServerMessageRoundTrips) {
  const ValueMap props{{"team", Value(std::int32_t{0})}};
  // The name is not ASCII, so characters of several bytes make the trip too.
  ExpectRoundTrip<ServerMessage>(Welcome{PROTOCOL_VERSION, 42, "닌자"});
  ExpectRoundTrip<ServerMessage>(Pong{1, 2});
  ExpectRoundTrip<ServerMessage>(ErrorReply{Operation::JoinRoom, ErrorCode::WrongPassword, "wrong password", 0});
  ExpectRoundTrip<ServerMessage>(JoinedLobby{{}});
  ExpectRoundTrip<ServerMessage>(LeftLobby{});
  // The second room has zero counts and no properties, the empty counterpart of the first.
  ExpectRoundTrip<ServerMessage>(
      RoomList{true, {{"a", true, true, false, 3, 6, true, props}, {"b", false, true, true, 0, 0, false, {}}}});
  ExpectRoundTrip<ServerMessage>(AppStats{10, 4, 2});
  ExpectRoundTrip<ServerMessage>(JoinedRoom{true,
                                            "room",
                                            {"rank", LobbyType::SqlFilter},
                                            2,
                                            1,
                                            2,
                                            true,
                                            true,
                                            false,
                                            true,
                                            props,
                                            {"C0"},
                                            {{1, "kim", props}, {2, "lee", {}}},
                                            "RoomScene"});
  ExpectRoundTrip<ServerMessage>(LeftRoom{LeaveReason::Kicked});
  ExpectRoundTrip<ServerMessage>(PlayerJoined{{3, "park", {}}});
  ExpectRoundTrip<ServerMessage>(PlayerLeft{1, 2});
  ExpectRoundTrip<ServerMessage>(MasterChanged{2});
  // A key with a null value must not be lost in decoding, since a null is how members learn that a
  // property was removed.
  ExpectRoundTrip<ServerMessage>(PropertiesChanged{0, 1, {{"map", Value()}}});
  ExpectRoundTrip<ServerMessage>(RoomStateChanged{4, false, true});
  ExpectRoundTrip<ServerMessage>(RpcCall{2, 7, "OnGameTimer", {Value(std::int32_t{180})}, 1000});
  ExpectRoundTrip<ServerMessage>(EventRaised{1, 1, Value(ValueArray{Value(Vec3f{0, 0, 0}), Value("Jump")})});
  ExpectRoundTrip<ServerMessage>(Instantiated{
      100001, "Ninja", 1, 1, {0, 1, 0}, 0, 0, false, OwnershipMode::Fixed, {Value("kim"), Value("Yusung")}, 5});
  ExpectRoundTrip<ServerMessage>(Destroyed{{100001, 100002}});
  ExpectRoundTrip<ServerMessage>(OwnerChanged{100001, 0, 1});
  ExpectRoundTrip<ServerMessage>(OwnershipRequested{100001, 2});
  ExpectRoundTrip<ServerMessage>(StateRelay{1, 900, {{100001, {Value(false)}}}});
  ExpectRoundTrip<ServerMessage>(SceneChanged{"RacingRankScene"});
}

TEST(MessageCodecTest, APacketCarriesSeveralMessagesInOrder) {
  std::vector<std::uint8_t> packet;
  ASSERT_TRUE(AppendMessage(packet, Ping{1}));
  // A message without fields, whose body is the type byte alone; it must still come out as a body
  // of its own between its neighbours.
  ASSERT_TRUE(AppendMessage(packet, LeaveRoom{}));
  ASSERT_TRUE(AppendMessage(packet, LoadScene{"RoomScene"}));
  std::vector<std::span<const std::uint8_t>> bodies;
  std::string error;
  ASSERT_TRUE(SplitPacket(packet, bodies, error)) << error;
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<Ping>(*DecodeClientMessage(bodies[0], error)));
  EXPECT_TRUE(std::holds_alternative<LeaveRoom>(*DecodeClientMessage(bodies[1], error)));
  EXPECT_EQ(std::get<LoadScene>(*DecodeClientMessage(bodies[2], error)).scene, "RoomScene");
}

TEST(MessageCodecTest, BrokenFramingIsRefused) {
  using Bytes = std::vector<std::uint8_t>;
  struct Case {
    const char* what;
    Bytes packet;
  };
  // The case of length 5 is followed by only two bytes. In the next one the high bit of 0x80 says
  // that more of the length follows, but the packet ends there. The last packet is one byte over
  // the limit.
  const Case cases[] = {
      {"empty packet", {}},
      {"zero length", {0}},
      {"length past the end", {5, 2, 0}},
      {"length without end", {0x80}},
      {"length over the message limit", {0x81, 0x80, 0x04, 2}},
      {"packet over the limit", Bytes(limits::PACKET_BYTES + 1, 1)},
  };
  for (const Case& c : cases) {
    std::vector<std::span<const std::uint8_t>> bodies;
    // Fresh for each case, so a reason found below was written by this very call.
    std::string error;
    EXPECT_FALSE(SplitPacket(c.packet, bodies, error)) << c.what;
    EXPECT_NE(error, "") << c.what;
  }
}

TEST(MessageCodecTest, MalformedBodiesAreRefusedWithAReason) {
  using Bytes = std::vector<std::uint8_t>;
  struct Case {
    const char* what;
    Bytes body;
    // Text the reason must contain, so a case cannot pass by being refused for something else.
    const char* mentions;
  };
  // These bodies go straight to the decoder, so they start with the type byte and have no length
  // in front. In the SendRpc case the 1 and 'X' are the method name and the 9 after them is the
  // target; in the JoinLobby case the 0 is an empty name and the 7 is the lobby type.
  const Case cases[] = {
      {"unknown type", {200}, "unknown message type"},
      {"server message sent by a client",
       {static_cast<std::uint8_t>(MessageType::Welcome), 1, 0, 0},
       "unknown message type"},
      {"trailing bytes", {static_cast<std::uint8_t>(MessageType::LeaveRoom), 7}, "left over"},
      {"truncated field", {static_cast<std::uint8_t>(MessageType::Ping)}, "client time"},
      {"target out of range", {static_cast<std::uint8_t>(MessageType::SendRpc), 2, 1, 'X', 9, 0, 0, 0}, "target"},
      {"lobby type out of range", {static_cast<std::uint8_t>(MessageType::JoinLobby), 0, 7}, "lobby type"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeClientMessage(c.body, error).has_value()) << c.what;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
  }
}

TEST(MessageCodecTest, AMessageOverItsLimitsIsNotEncodedAndLeavesThePacketAlone) {
  std::vector<std::uint8_t> packet;
  ASSERT_TRUE(AppendMessage(packet, Ping{1}));
  // The copy holds a packet with one good message, to show that a later failure neither removes it
  // nor leaves part of the new one behind it.
  const std::vector<std::uint8_t> before = packet;
  std::string error;
  // One character over the limit, the smallest ticket that has to be refused.
  EXPECT_FALSE(AppendMessage(packet, Hello{PROTOCOL_VERSION, "1", std::string(room_tickets::MAX_TICKET_BYTES + 1, 't')},
                             &error));
  EXPECT_NE(error.find("ticket"), std::string::npos) << error;
  EXPECT_EQ(packet, before);
  // Many values that pass one by one can still make the message too long.
  RaiseEvent big;
  // Each string is exactly at the text limit and so allowed by itself; it is the sum of 200 of
  // them that breaks the limit for the whole message.
  big.content = Value(ValueArray(200, Value(std::string(limits::TEXT_BYTES, 'x'))));
  EXPECT_FALSE(AppendMessage(packet, big, &error));
  EXPECT_NE(error.find("too long"), std::string::npos) << error;
  // The packet must also be unchanged when the message fails on its total length and not on a
  // single field.
  EXPECT_EQ(packet, before);
}

}  // namespace
}  // namespace protocol
