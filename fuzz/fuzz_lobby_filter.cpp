// Any text as the filter of a random join, evaluated against a few rooms' listed properties. A
// refusal says why; an accepted filter answers the same every time, and a room it matches is
// never matched by its negation (SQL logic: NOT of unknown is unknown, so the converse need
// not hold).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "services/room/LobbyFilter.h"

namespace {

const std::vector<protocol::ValueMap>& Rooms() {
  static const std::vector<protocol::ValueMap> rooms = {
      {},
      {{"C0", protocol::Value(1000)}, {"C1", protocol::Value("abc")}},
      {{"C0", protocol::Value(true)}, {"C1", protocol::Value("it's")}, {"mode", protocol::Value(0)}},
      {{"C0", protocol::Value(-2147483647 - 1)}, {"C1", protocol::Value(2.5f)}, {"map", protocol::Value("")}},
  };
  return rooms;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<roomserver::LobbyFilter> filter = roomserver::LobbyFilter::Parse(text, error);
  if (!filter) {
    fuzz::Require(!error.empty(), "a refused filter says why");
    return 0;
  }
  const std::optional<roomserver::LobbyFilter> again = roomserver::LobbyFilter::Parse(text, error);
  fuzz::Require(again.has_value(), "an accepted filter is accepted again");
  // The negation can meet the node or depth limit that the filter itself just kept within.
  const std::optional<roomserver::LobbyFilter> negated =
      roomserver::LobbyFilter::Parse("NOT (" + std::string(text) + ")", error);
  for (const protocol::ValueMap& room : Rooms()) {
    const bool matches = filter->Matches(room);
    fuzz::Require(matches == filter->Matches(room) && matches == again->Matches(room),
                  "a filter answers the same every time");
    if (negated) fuzz::Require(!(matches && negated->Matches(room)), "a matched room fails the negated filter");
  }
  return 0;
}
