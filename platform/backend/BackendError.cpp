/*
 * Turns the error names the server sends into the smaller set of kinds the game tells apart, by
 * searching one fixed table.
 */
#include "platform/backend/BackendError.h"

#include <array>
#include <utility>

namespace platform::backend {

ErrorKind ErrorKindFromWire(std::string_view name) {
  // The size must match the rows: an extra row does not compile, while a larger size pads the
  // table with empty names that an empty `name` would match.
  static constexpr std::array<std::pair<std::string_view, ErrorKind>, 16> kNames{{
      {"item_not_found", ErrorKind::ItemNotFound},
      {"wrong_currency", ErrorKind::WrongCurrency},
      {"wrong_price", ErrorKind::WrongPrice},
      {"insufficient_funds", ErrorKind::InsufficientFunds},
      {"account_not_found", ErrorKind::AccountNotFound},
      {"not_allowed", ErrorKind::NotAllowed},
      {"name_conflict", ErrorKind::NameConflict},
      {"limit_exceeded", ErrorKind::LimitExceeded},
      {"duplicate", ErrorKind::Duplicate},
      {"invalid_request", ErrorKind::InvalidRequest},
      {"not_signed_in", ErrorKind::NotSignedIn},
      {"not_found", ErrorKind::NotFound},
      {"too_large", ErrorKind::TooLarge},
      {"timeout", ErrorKind::ServerBusy},
      {"too_many_connections", ErrorKind::ServerBusy},
      {"busy", ErrorKind::ServerBusy},
  }};
  // Matching is exact, case included, so "Busy" gives Unknown while "busy" gives ServerBusy.
  for (const auto& [wire, kind] : kNames) {
    if (wire == name) return kind;
  }
  return ErrorKind::Unknown;
}

}  // namespace platform::backend
