/*
 * Turns the raw HTTP status and text of a backend answer into typed results. ReadAnswer comes
 * first and sorts the text into a success object or an error. Each reader after it passes a parse
 * function to Read, which hands on an earlier error untouched or runs the parse on the body. The
 * small field helpers throw Malformed at the first field that does not fit, and Read turns that
 * into a MalformedAnswer error, so one bad field refuses the whole answer.
 */
#include "platform/backend/BackendAnswer.h"

#include <limits>
#include <utility>

#include "common/backend_api/ApiNames.h"

namespace platform::backend {
namespace {

using nlohmann::json;
namespace field = common::backend_api::field;

// What is wrong with an answer. Thrown by the field readers below and caught in Read, so it
// never leaves this file.
struct Malformed {
  std::string what;
};

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// The base of the other field helpers. The object check comes first because list entries arrive
// here unchecked: in "items": [5] the entry 5 is reported as not being an object. The returned
// reference points into the answer's body and is valid only as long as that is.
const json& Field(const json& object, std::string_view key) {
  if (!object.is_object()) throw Malformed{"an entry holding " + Quoted(key) + " is not an object"};
  const auto it = object.find(key);
  if (it == object.end()) throw Malformed{Quoted(key) + " is missing"};
  return *it;
}

std::string Text(const json& object, std::string_view key) {
  const json& value = Field(object, key);
  if (!value.is_string()) throw Malformed{Quoted(key) + " is not a text"};
  return value.get<std::string>();
}

// The JSON library keeps non-negative whole numbers as unsigned, so those are checked against the
// signed maximum before the cast: 9223372036854775808 is out of range instead of turning negative.
// Negative whole numbers take the second path. A number written as 1.0 is a floating-point value
// and is refused. The key only serves the error text.
std::int64_t Integer(const json& value, std::string_view key) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw Malformed{Quoted(key) + " is out of range"};
    }
    return static_cast<std::int64_t>(number);
  }
  if (!value.is_number_integer()) throw Malformed{Quoted(key) + " is not a whole number"};
  return value.get<std::int64_t>();
}

std::int64_t IntegerField(const json& object, std::string_view key) { return Integer(Field(object, key), key); }

bool Flag(const json& object, std::string_view key) {
  const json& value = Field(object, key);
  if (!value.is_boolean()) throw Malformed{Quoted(key) + " is not true or false"};
  return value.get<bool>();
}

const json& List(const json& object, std::string_view key) {
  const json& value = Field(object, key);
  if (!value.is_array()) throw Malformed{Quoted(key) + " is not a list"};
  return value;
}

const json& Object(const json& object, std::string_view key) {
  const json& value = Field(object, key);
  if (!value.is_object()) throw Malformed{Quoted(key) + " is not an object"};
  return value;
}

// An error names the entry by its path, such as "data.color" for a number under "color" in "data".
// An empty object gives an empty map.
std::map<std::string, std::string> TextMap(const json& object, std::string_view key) {
  std::map<std::string, std::string> out;
  for (const auto& [name, value] : Object(object, key).items()) {
    if (!value.is_string()) throw Malformed{Quoted(std::string(key) + "." + name) + " is not a text"};
    out.emplace(name, value.get<std::string>());
  }
  return out;
}

// Negative balances are let through; only the range of a signed 64-bit number is checked.
std::map<std::string, std::int64_t> Balances(const json& body) {
  std::map<std::string, std::int64_t> out;
  for (const auto& [currency, value] : Object(body, field::BALANCES).items()) {
    out.emplace(currency, Integer(value, "balances." + currency));
  }
  return out;
}

// Keeps the order and any repeated ids of the list, so an item listed twice appears twice.
std::vector<std::string> ItemIds(const json& body) {
  std::vector<std::string> out;
  for (const json& item : List(body, field::ITEMS)) out.push_back(Text(item, field::ITEM_ID));
  return out;
}

std::vector<StatisticInfo> Statistics(const json& body) {
  std::vector<StatisticInfo> out;
  for (const json& entry : List(body, field::STATISTICS))
    out.push_back({Text(entry, field::NAME), IntegerField(entry, field::VALUE)});
  return out;
}

// The one place where Malformed is caught, so field helpers may only be called from inside a parse
// function given to it. When the parse throws, result.value is never assigned and only the error
// carries meaning.
template <class T, class Parse>
Result<T> Read(const Answer& answer, Parse parse) {
  Result<T> result;
  if (!answer.ok) {
    result.error = answer.error;
    return result;
  }
  try {
    result.value = parse(answer.body);
  } catch (const Malformed& malformed) {
    result.error = {ErrorKind::MalformedAnswer, "the answer is malformed: " + malformed.what};
  }
  return result;
}

}  // namespace

// Only status 200 is a success; any other code, 204 included, is read as an error and needs the
// server's error object. Both paths insist on a JSON object at the top, which lets the readers
// look fields up in the body directly.
Answer ReadAnswer(int status, std::string_view text) {
  Answer answer;
  // With exceptions turned off, text that is not JSON gives a discarded value. That value is no
  // object, so the is_object checks below catch it too.
  json body = json::parse(text.begin(), text.end(), nullptr, false);
  const std::string http = "HTTP " + std::to_string(status);
  // Fills in the error and returns a copy of the answer, whose ok is still false. The status goes
  // in front, as in "HTTP 502: the error answer is not a JSON object".
  auto malformed = [&](const std::string& what) {
    answer.error = {ErrorKind::MalformedAnswer, http + ": " + what};
    return answer;
  };
  if (status == 200) {
    if (!body.is_object()) return malformed("the answer is not a JSON object");
    answer.ok = true;
    answer.body = std::move(body);
    return answer;
  }
  if (!body.is_object()) return malformed("the error answer is not a JSON object");
  const auto error = body.find(field::ERROR);
  if (error == body.end() || !error->is_object()) return malformed("the error answer has no \"error\" object");
  const auto kind = error->find(field::KIND);
  const auto message = error->find(field::MESSAGE);
  if (kind == error->end() || !kind->is_string()) return malformed("the error's \"kind\" is not a text");
  if (message == error->end() || !message->is_string()) return malformed("the error's \"message\" is not a text");
  // A reference into body, which stays valid because body is only moved from on the success path
  // above.
  const std::string& name = kind->get_ref<const std::string&>();
  answer.error.kind = common::backend_api::ClientKindFromWireName(name);
  answer.error.message = message->get<std::string>();
  // Keeps the message from being empty: status 500 with an empty message and an empty kind reads
  // "HTTP 500: an error".
  if (answer.error.message.empty()) answer.error.message = http + ": " + (name.empty() ? "an error" : name);
  return answer;
}

Result<std::string> ReadDeviceCode(const Answer& answer) {
  return Read<std::string>(answer, [](const json& b) { return Text(b, field::CODE); });
}

// The ticket is read only to insist that it is there and is a text; its value is dropped. A
// missing ticket therefore fails the sign-in even when the player id is fine.
Result<SignInInfo> ReadSignIn(const Answer& answer) {
  return Read<SignInInfo>(answer, [](const json& b) {
    // The ticket itself is kept by the client; a sign-in without one is no sign-in.
    Text(b, field::SESSION_TICKET);
    return SignInInfo{Text(b, field::PLAYER_ID), Flag(b, field::NEWLY_CREATED)};
  });
}

Result<std::map<std::string, std::string>> ReadTextData(const Answer& answer) {
  return Read<std::map<std::string, std::string>>(answer, [](const json& b) { return TextMap(b, field::DATA); });
}

Result<AccountInfo> ReadAccount(const Answer& answer) {
  return Read<AccountInfo>(answer, [](const json& b) {
    return AccountInfo{Text(b, field::PLAYER_ID), Text(b, field::DISPLAY_NAME)};
  });
}

Result<std::map<std::string, std::int64_t>> ReadBalances(const Answer& answer) {
  return Read<std::map<std::string, std::int64_t>>(answer, Balances);
}

// Ignores the fields of the body, so success here means only that the answer itself was one.
Result<Nothing> ReadNothing(const Answer& answer) {
  return Read<Nothing>(answer, [](const json&) { return Nothing{}; });
}

Result<InventoryInfo> ReadInventory(const Answer& answer) {
  return Read<InventoryInfo>(answer, [](const json& b) { return InventoryInfo{ItemIds(b), Balances(b)}; });
}

// A single bad item or price fails the whole list, so the caller never gets a shop with items
// silently left out.
Result<std::vector<StoreItemInfo>> ReadStoreItems(const Answer& answer) {
  return Read<std::vector<StoreItemInfo>>(answer, [](const json& b) {
    std::vector<StoreItemInfo> items;
    for (const json& item : List(b, field::ITEMS)) {
      StoreItemInfo info{Text(item, field::ITEM_ID), {}};
      for (const auto& [currency, value] : Object(item, field::PRICES).items()) {
        const std::int64_t price = Integer(value, "prices." + currency);
        // Checked before the cast to 32 bits, which would wrap: 4294967296 would become a price of
        // 0 and -1 the highest price there is.
        if (price < 0 || price > std::numeric_limits<std::uint32_t>::max()) {
          throw Malformed{Quoted("prices." + currency) + " is out of range"};
        }
        info.prices.emplace(currency, static_cast<std::uint32_t>(price));
      }
      items.push_back(std::move(info));
    }
    return items;
  });
}

Result<PurchaseInfo> ReadPurchase(const Answer& answer) {
  return Read<PurchaseInfo>(answer, [](const json& b) {
    return PurchaseInfo{ItemIds(b), Text(b, field::CURRENCY), IntegerField(b, field::PRICE), Balances(b)};
  });
}

Result<std::int64_t> ReadBalance(const Answer& answer) {
  return Read<std::int64_t>(answer, [](const json& b) { return IntegerField(b, field::BALANCE); });
}

// The one reader that accepts a missing field, so a script that returns nothing gives null and not
// an error. The result may be of any JSON type.
Result<json> ReadScriptResult(const Answer& answer) {
  return Read<json>(answer, [](const json& b) {
    const auto result = b.find(field::RESULT);
    return result == b.end() ? json() : *result;
  });
}

Result<std::vector<StatisticInfo>> ReadStatistics(const Answer& answer) {
  return Read<std::vector<StatisticInfo>>(answer, Statistics);
}

// Rows stay in the order the server sent them, and the position is taken from each row, not
// counted here. That matters for a board around a player, which need not start at the top.
Result<std::vector<LeaderboardEntry>> ReadLeaderboard(const Answer& answer) {
  return Read<std::vector<LeaderboardEntry>>(answer, [](const json& b) {
    std::vector<LeaderboardEntry> rows;
    for (const json& row : List(b, field::ROWS)) {
      rows.push_back({Text(row, field::PLAYER_ID), Text(row, field::DISPLAY_NAME), IntegerField(row, field::POSITION),
                      IntegerField(row, field::VALUE)});
    }
    return rows;
  });
}

Result<RoomTicketInfo> ReadRoomTicket(const Answer& answer) {
  return Read<RoomTicketInfo>(answer, [](const json& b) {
    return RoomTicketInfo{Text(b, field::ROOM_TICKET), Text(b, field::DISPLAY_NAME),
                          IntegerField(b, field::EXPIRES_AT)};
  });
}

// The shared API code does the parsing and reports failure through an empty value and a text.
// Throwing that text as Malformed gives it the same form as the other readers' errors.
Result<MatchClaimAnswer> ReadMatchClaimAnswer(const Answer& answer) {
  return Read<MatchClaimAnswer>(answer, [](const json& b) {
    std::string error;
    auto claimAnswer = common::backend_api::MatchClaimAnswerFromJson(b, error);
    if (!claimAnswer) throw Malformed{error};
    return *claimAnswer;
  });
}

}  // namespace platform::backend
