/*
 * Checks the loading of a room-ticket key from a file: whitespace around the digits is accepted,
 * while a damaged or missing file throws. Each test makes a random key, writes variants of its
 * text to a scratch folder and loads them back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/room_tickets/RoomTicket.h"
#include "services/backend/RoomTicketKeyFile.h"
#include "tests/support/ScratchFolder.h"

namespace services::backend::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(RoomTicketKeyFileTest, ReadsTheDigitsWithWhitespaceAroundThem) {
  test_support::ScratchFolder folder{"room-ticket-key"};
  const std::string hex = room_tickets::NewTicketKeyText();
  for (const std::string& text : {hex, hex + "\n", "  \t" + hex + "\r\n\n"}) {
    folder.Write("key", text);
    EXPECT_EQ(LoadRoomTicketKey(folder.Path("key")), *room_tickets::ParseTicketKey(hex));
  }
}

// A damaged file is refused with its name, and the message never repeats what it holds.
TEST(RoomTicketKeyFileTest, RefusesAnythingButOneKeyNamingTheFileNotItsContent) {
  test_support::ScratchFolder folder{"room-ticket-key"};
  const std::string hex = room_tickets::NewTicketKeyText();
  // In order: empty, blank, one digit short, one too many, the right length with two letters that
  // are not hexadecimal, a space in the middle, and two keys.
  const std::string damaged[] = {
      "",
      "\n",
      hex.substr(0, 63),
      hex + "0",
      "zz" + hex.substr(2),
      hex.substr(0, 32) + " " + hex.substr(32),
      hex + "\n" + hex,
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE("\"" + text + "\"");
    folder.Write("key", text);
    try {
      LoadRoomTicketKey(folder.Path("key"));
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(folder.Path("key").string()));
      EXPECT_THAT(error.what(), HasSubstr("64 hexadecimal digits"));
      // The first 16 digits are looked for rather than all 64, so a message that quotes only part
      // of the key fails too.
      EXPECT_THAT(error.what(), Not(HasSubstr(hex.substr(0, 16))));
    }
  }
  EXPECT_THROW(LoadRoomTicketKey(folder.Path("missing")), std::runtime_error);
}

}  // namespace
}  // namespace services::backend::testing
