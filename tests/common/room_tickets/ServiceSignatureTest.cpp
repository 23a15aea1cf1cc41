/*
 * Checks that a signature over a time, a body and a key is accepted only with those same three
 * values and close to the signing time. Times are in seconds and the current time is an argument,
 * so both edges of the window can be tried exactly.
 */
#include <gtest/gtest.h>

#include "common/room_tickets/ServiceSignature.h"

namespace room_tickets::testing {
namespace {

TEST(ServiceSignatureTest, OnlyTheSameBodyTimeAndKeyWithinTheWindowPass) {
  const auto key = *ParseTicketKey(NewTicketKeyText());
  const auto other = *ParseTicketKey(NewTicketKeyText());
  const std::string body = R"({"matchId":"m1"})";
  const std::int64_t now = 1'800'000'000;
  const auto signature = SignServiceCall(key, now, body);
  EXPECT_TRUE(VerifyServiceCall(key, now, body, signature, now));
  // The window includes its last second; the table below goes one second beyond it in both
  // directions.
  EXPECT_TRUE(VerifyServiceCall(key, now, body, signature, now + SERVICE_CALL_WINDOW_SECONDS));

  std::string flipped = signature;
  // The replacement is another hexadecimal digit, so the signature stays well formed and only its
  // value is wrong.
  flipped[0] = flipped[0] == 'a' ? 'b' : 'a';
  // The calls run while the table is being built; the loop afterwards only reports which ones
  // passed.
  const struct {
    const char* what;
    bool passes;
  } cases[] = {
      {"another body", VerifyServiceCall(key, now, R"({"matchId":"m2"})", signature, now)},
      {"another time", VerifyServiceCall(key, now + 1, body, signature, now)},
      {"another key", VerifyServiceCall(other, now, body, signature, now)},
      {"a changed digit", VerifyServiceCall(key, now, body, flipped, now)},
      {"cut short", VerifyServiceCall(key, now, body, signature.substr(1), now)},
      {"not hexadecimal", VerifyServiceCall(key, now, body, std::string(signature.size(), 'z'), now)},
      {"too old", VerifyServiceCall(key, now, body, signature, now + SERVICE_CALL_WINDOW_SECONDS + 1)},
      {"from the future", VerifyServiceCall(key, now, body, signature, now - SERVICE_CALL_WINDOW_SECONDS - 1)},
  };
  for (const auto& c : cases) EXPECT_FALSE(c.passes) << c.what;
}

}  // namespace
}  // namespace room_tickets::testing
