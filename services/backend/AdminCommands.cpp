/*
 * Carries out one administration command against the store and reports it as text. The parsed
 * command line picks a case, which calls the store and then prints a result on `out`; a refusal,
 * whether a bad count or a ServiceError from the store, goes to `err` with exit code 1. Match
 * listings have their own helper, which formats times in UTC.
 */
#include "services/backend/AdminCommands.h"

#include <charconv>
#include <ctime>

#include "services/backend/ServiceError.h"

namespace services::backend {
namespace {

constexpr std::int64_t DEFAULT_MATCH_COUNT = 20;

std::string UtcTime(std::int64_t seconds) {
  // gmtime_r fills the local struct and applies no time zone, which is what makes the literal Z in
  // the format true: 86400 gives 1970-01-02T00:00:00Z.
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// One line per match, then one per settlement:
//   match M (racing, 4 players) began 2027-01-04T21:36:13Z, recorded 2027-01-04T21:39:02Z
//     PLAYER place 1: +100 silver at 2027-01-04T21:38:40Z
void ListMatches(Store& store, std::int64_t count, std::ostream& out) {
  // Matches are printed in the order the store returns them; nothing is sorted here.
  const auto matches = store.RecentMatches(count);
  if (matches.empty()) out << "no matches\n";
  for (const MatchSummary& match : matches) {
    out << "match " << match.matchId << " (" << common::backend_api::KindName(match.kind) << ", "
        << match.playersAtStart << (match.playersAtStart == 1 ? " player" : " players") << ") began "
        << UtcTime(match.createdAt) << ", "
        << (match.recordedAt ? "recorded " + UtcTime(*match.recordedAt) : std::string("not recorded")) << "\n";
    for (const PaidSettlement& paid : match.settlements) {
      out << "  " << paid.settlement.playerId << " " << DescribePayment(paid) << " at " << UtcTime(paid.settledAt)
          << "\n";
    }
  }
}

}  // namespace

int RunAdminCommand(const ServerCommandLine& line, Store& store, std::ostream& out, std::ostream& err) {
  using C = ServerCommandLine::Command;
  // The cases index `args` without looking at its size, so the line must already hold the
  // arguments its command needs.
  const auto& args = line.arguments;
  try {
    switch (line.command) {
      case C::CreateSentinel:
        store.EnsureSentinel();  // Prepare has done it too; this states it
        out << "sentinel account ready\n";
        return 0;
      case C::Inspect:
        out << store.Inspect(args[0]).dump(2) << "\n";
        return 0;
      case C::GrantName:
        store.GrantName(args[0], args[1]);
        out << "account " << args[0] << " is named " << args[1] << "\n";
        return 0;
      case C::ReserveName:
        // The first argument is the name and the rest go to the store as a list. With one argument
        // that list is empty, and the message says "for nobody".
        store.ReserveName(args[0], {args.begin() + 1, args.end()});
        out << "name " << args[0] << " reserved" << (args.size() > 1 ? "" : " for nobody") << "\n";
        return 0;
      case C::CreateAccount: {
        // The account comes first because the name is granted to the id it returns. The id is
        // printed after both steps have succeeded.
        const std::string id = store.CreateCustomIdAccount(line.customId);
        if (!line.name.empty()) store.GrantName(id, line.name);
        out << id << "\n";
        return 0;
      }
      case C::SetUserData:
        store.UpdateUserData(args[0], {{args[1], args[2]}}, true);
        out << "user data " << args[1] << " of " << args[0] << " set\n";
        return 0;
      case C::ListMatches: {
        std::int64_t count = DEFAULT_MATCH_COUNT;
        if (!args.empty()) {
          const auto [end, error] = std::from_chars(args[0].data(), args[0].data() + args[0].size(), count);
          // from_chars stops at the first character that is not a digit, so "20x" parses as 20 but
          // ends early and is refused by the `end` test. Empty or overflowing text sets `error`.
          if (error != std::errc() || end != args[0].data() + args[0].size() || count < 1) {
            err << "list-matches takes a count of at least 1\n";
            return 1;
          }
        }
        ListMatches(store, count, out);
        return 0;
      }
      // These commands are not run here; they fall through to the refusal below.
      case C::Serve:
      case C::Help:
        break;
    }
    err << "not an administration command\n";
    return 1;
  } catch (const ServiceError& error) {
    // Other exception types are not caught and reach the caller.
    err << WireName(error.Kind()) << ": " << error.what() << "\n";
    return 1;
  }
}

}  // namespace services::backend
