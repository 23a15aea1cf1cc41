/*
 * Loads the room-ticket key and the service key from text files of hexadecimal digits. Both public
 * functions go through LoadKeyFile and differ only in the name used in its errors. A file that
 * cannot be opened, read or parsed throws, so a caller never gets an empty key in its place.
 */
#include "services/backend/RoomTicketKeyFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace services::backend {
namespace {

// `what`: "room-ticket key", "service key".
room_tickets::TicketKey LoadKeyFile(const std::filesystem::path& file, const std::string& what) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw std::runtime_error(file.string() + ": the " + what + " file cannot be opened");
  const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error(file.string() + ": the " + what + " file cannot be read");
  const char* space = " \t\r\n\v\f";
  const std::size_t first = content.find_first_not_of(space);
  const std::size_t last = content.find_last_not_of(space);
  // Drops surrounding white space such as an editor's final newline: in "ab\n" first is 0 and last
  // is 1, which leaves two characters. A blank file gives an empty view.
  const std::string_view digits =
      first == std::string::npos ? std::string_view() : std::string_view(content).substr(first, last - first + 1);
  const auto key = room_tickets::ParseTicketKey(digits);
  if (!key) {
    // Names the file but does not quote its content, which may be most of a real key.
    throw std::runtime_error(file.string() + ": is not a " + what + " (64 hexadecimal digits expected)");
  }
  return *key;
}

}  // namespace

room_tickets::TicketKey LoadRoomTicketKey(const std::filesystem::path& file) {
  return LoadKeyFile(file, "room-ticket key");
}

room_tickets::TicketKey LoadServiceKey(const std::filesystem::path& file) { return LoadKeyFile(file, "service key"); }

}  // namespace services::backend
