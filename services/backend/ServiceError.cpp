/*
 * Maps error kinds to the names and HTTP statuses sent to clients, and names back to kinds, by
 * scanning one shared table so that the directions cannot disagree.
 */
#include "services/backend/ServiceError.h"

#include <array>
#include <utility>

namespace services::backend {
namespace {

struct KindInfo {
  ErrorKind kind;
  std::string_view name;
  int status;
};

// A new kind needs a row here and a larger array size. Names must stay unique for the reverse
// lookup; statuses may repeat, as 409 does, so a status alone does not identify a kind.
constexpr std::array<KindInfo, 17> kKinds{{
    {ErrorKind::ItemNotFound, "item_not_found", 404},
    {ErrorKind::WrongCurrency, "wrong_currency", 400},
    {ErrorKind::WrongPrice, "wrong_price", 409},
    {ErrorKind::InsufficientFunds, "insufficient_funds", 409},
    {ErrorKind::AccountNotFound, "account_not_found", 404},
    {ErrorKind::NotAllowed, "not_allowed", 403},
    {ErrorKind::NameConflict, "name_conflict", 409},
    {ErrorKind::LimitExceeded, "limit_exceeded", 422},
    {ErrorKind::Duplicate, "duplicate", 409},
    {ErrorKind::InvalidRequest, "invalid_request", 400},
    {ErrorKind::NotSignedIn, "not_signed_in", 401},
    {ErrorKind::NotFound, "not_found", 404},
    {ErrorKind::TooLarge, "too_large", 413},
    {ErrorKind::Timeout, "timeout", 408},
    {ErrorKind::TooManyConnections, "too_many_connections", 429},
    {ErrorKind::Busy, "busy", 503},
    {ErrorKind::Internal, "internal", 500},
}};

}  // namespace

std::string_view WireName(ErrorKind kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return info.name;
  }
  // Reached when a kind has no row; HttpStatus falls back to the matching 500.
  return "internal";
}

std::optional<ErrorKind> ErrorKindFromWireName(std::string_view name) {
  for (const KindInfo& info : kKinds) {
    if (info.name == name) return info.kind;
  }
  // An unknown name stays distinguishable from a real "internal".
  return std::nullopt;
}

int HttpStatus(ErrorKind kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return info.status;
  }
  return 500;
}

}  // namespace services::backend
