/*
 * Checks the round trip of a room ticket: signing turns the ticket into text made of a payload, a
 * dot and a code, and verifying takes that text, the key and a time and returns either the ticket
 * or the problem found. The time is passed in, so expiry is tested without a clock. Damaged texts
 * are built from properly signed ones, so each case differs from a good ticket in a known way.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/room_tickets/RoomTicket.h"

namespace room_tickets {
namespace {

constexpr std::int64_t NOW = 1'800'000'000'000;

// The check is an EXPECT because ASSERT macros cannot be used in a function that returns a value;
// the fallback key lets the helper return after a failure.
TicketKey Key(const std::string& hex) {
  const std::optional<TicketKey> key = ParseTicketKey(hex);
  EXPECT_TRUE(key.has_value()) << hex;
  return key.value_or(TicketKey{});
}

const TicketKey KEY = Key(std::string(64, 'a'));
const RoomTicket ALICE{.accountId = "0123456789ABCDEF", .displayName = "닌자 alice", .expiresAtMs = NOW + 60'000};

TEST(RoomTicketTest, ASignedTicketGivesBackWhoItNames) {
  const std::string text = SignTicket(ALICE, KEY);
  EXPECT_LE(text.size(), MAX_TICKET_BYTES);
  const TicketCheck check = VerifyTicket(text, KEY, NOW);
  ASSERT_EQ(check.problem, TicketProblem::None);
  EXPECT_EQ(check.ticket.accountId, ALICE.accountId);
  EXPECT_EQ(check.ticket.displayName, ALICE.displayName);
  EXPECT_EQ(check.ticket.expiresAtMs, ALICE.expiresAtMs);

  // 200 bytes is the longest either field may be; with both full the text must still fit the limit
  // that verification applies. One byte more makes signing throw.
  const RoomTicket longest{std::string(200, 'i'), std::string(200, 'n'), NOW + 1};
  EXPECT_LE(SignTicket(longest, KEY).size(), MAX_TICKET_BYTES);
  EXPECT_EQ(VerifyTicket(SignTicket(longest, KEY), KEY, NOW).ticket.displayName, longest.displayName);
  EXPECT_THROW(SignTicket({"id", std::string(201, 'n'), NOW}, KEY), std::invalid_argument);
}

TEST(RoomTicketTest, ATicketExpiresAtItsTime) {
  const std::string text = SignTicket(ALICE, KEY);
  EXPECT_EQ(VerifyTicket(text, KEY, ALICE.expiresAtMs - 1).problem, TicketProblem::None);
  // The expiry time itself is already too late; the last valid millisecond is the one before it.
  EXPECT_EQ(VerifyTicket(text, KEY, ALICE.expiresAtMs).problem, TicketProblem::Expired);
}

TEST(RoomTicketTest, AForgedOrDamagedTicketIsRefused) {
  const std::string text = SignTicket(ALICE, KEY);
  const std::size_t dot = text.find('.');
  // Another name under alice's code: the payload of a ticket signed for "mallory".
  const std::string mallory = SignTicket({ALICE.accountId, "mallory", ALICE.expiresAtMs}, KEY);
  const std::string swapped = mallory.substr(0, mallory.find('.')) + text.substr(dot);
  std::string flipped = text;
  // Half the dot's position lies inside the payload. Choosing B for A and A for anything else
  // guarantees a change that stays within the base64 alphabet, so the signature is what fails.
  flipped[dot / 2] = flipped[dot / 2] == 'A' ? 'B' : 'A';

  struct Case {
    std::string what;
    std::string text;
    TicketKey key;
    TicketProblem problem;
  };
  // A text of the wrong shape, a shortened code included, is Malformed; BadSignature is kept for
  // well-formed texts whose code does not match the payload and key.
  const Case cases[] = {
      {"another key", text, Key(std::string(64, 'b')), TicketProblem::BadSignature},
      {"a payload under another ticket's code", swapped, KEY, TicketProblem::BadSignature},
      {"one character of the payload changed", flipped, KEY, TicketProblem::BadSignature},
      {"empty", "", KEY, TicketProblem::Malformed},
      {"no dot", text.substr(0, dot), KEY, TicketProblem::Malformed},
      {"code cut short", text.substr(0, text.size() - 4), KEY, TicketProblem::Malformed},
      {"not base64", "!!.??", KEY, TicketProblem::Malformed},
      {"a second dot", text + ".x", KEY, TicketProblem::Malformed},
      {"too long", text + std::string(MAX_TICKET_BYTES, 'A'), KEY, TicketProblem::Malformed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VerifyTicket(c.text, c.key, NOW).problem, c.problem) << c.what;
  }
}

TEST(RoomTicketTest, KeysAreSixtyFourHexadecimalDigits) {
  EXPECT_TRUE(ParseTicketKey(NewTicketKeyText()).has_value());
  EXPECT_NE(NewTicketKeyText(), NewTicketKeyText());
  // The last entry is 64 characters long, so only the check of the digits can refuse its two
  // spaces.
  for (const std::string& bad :
       {std::string(), std::string(63, 'a'), std::string(65, 'a'), std::string(64, 'g'), std::string(62, 'a') + "  "}) {
    EXPECT_FALSE(ParseTicketKey(bad).has_value()) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace room_tickets
