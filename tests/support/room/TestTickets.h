#pragma once

#include <string>

#include "common/room_tickets/RoomTicket.h"
#include "services/room/ServerConfig.h"

// Room tickets for tests: one fixed key that test servers hold and test clients sign with.
namespace test_support {

const room_tickets::TicketKey& TestTicketKey();
// The key as a key file holds it: 64 hexadecimal digits.
std::string TestTicketKeyText();
// `config` holding the test key.
roomserver::ServerConfig WithTestTicketKey(roomserver::ServerConfig config = {});
// A ticket naming `nickname`, valid for an hour of wall time. An empty `account` gives an account
// id no other ticket of this process has.
std::string TestTicket(const std::string& nickname, const std::string& account = {});

}  // namespace test_support
