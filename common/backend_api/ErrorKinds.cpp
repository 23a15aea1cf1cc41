/*
 * Translates backend error kinds into wire names, HTTP statuses and the coarser kinds the game
 * acts on, all from one constant table. Lookups by kind share a scan that falls back to the
 * table's last row, while the lookup by name reports a miss instead. A wire name reaches its game
 * kind in two steps, first to an ErrorKind and then to a ClientErrorKind.
 */
#include "common/backend_api/ErrorKinds.h"

#include <array>

namespace common::backend_api {
namespace {

struct KindInfo {
  ErrorKind kind;
  std::string_view name;
  int status;
  ClientErrorKind client;
};

using Client = ClientErrorKind;

// A new ErrorKind needs a row here and a larger array size, placed before Internal, because Info
// answers with the last row for a kind it cannot find. Names have to stay unique, since the
// reverse lookup takes the first match.
constexpr std::array<KindInfo, 19> kKinds{{
    {ErrorKind::ItemNotFound, "item_not_found", 404, Client::ItemNotFound},
    {ErrorKind::WrongCurrency, "wrong_currency", 400, Client::WrongCurrency},
    {ErrorKind::WrongPrice, "wrong_price", 409, Client::WrongPrice},
    {ErrorKind::InsufficientFunds, "insufficient_funds", 409, Client::InsufficientFunds},
    {ErrorKind::AccountNotFound, "account_not_found", 404, Client::AccountNotFound},
    {ErrorKind::NotAllowed, "not_allowed", 403, Client::NotAllowed},
    {ErrorKind::NameConflict, "name_conflict", 409, Client::NameConflict},
    {ErrorKind::LimitExceeded, "limit_exceeded", 422, Client::LimitExceeded},
    {ErrorKind::Duplicate, "duplicate", 409, Client::Duplicate},
    {ErrorKind::InvalidRequest, "invalid_request", 400, Client::InvalidRequest},
    {ErrorKind::NotSignedIn, "not_signed_in", 401, Client::NotSignedIn},
    {ErrorKind::NoDisplayName, "no_display_name", 409, Client::NoDisplayName},
    {ErrorKind::NotConfigured, "not_configured", 503, Client::NotConfigured},
    {ErrorKind::NotFound, "not_found", 404, Client::NotFound},
    {ErrorKind::TooLarge, "too_large", 413, Client::TooLarge},
    {ErrorKind::Timeout, "timeout", 408, Client::ServerBusy},
    {ErrorKind::TooManyConnections, "too_many_connections", 429, Client::ServerBusy},
    {ErrorKind::Busy, "busy", 503, Client::ServerBusy},
    {ErrorKind::Internal, "internal", 500, Client::Unknown},
}};

const KindInfo& Info(ErrorKind kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return info;
  }
  return kKinds.back();
}

}  // namespace

std::string_view WireName(ErrorKind kind) { return Info(kind).name; }

std::optional<ErrorKind> ErrorKindFromWireName(std::string_view name) {
  for (const KindInfo& info : kKinds) {
    if (info.name == name) return info.kind;
  }
  return std::nullopt;
}

int HttpStatus(ErrorKind kind) { return Info(kind).status; }

ClientErrorKind ClientKind(ErrorKind kind) { return Info(kind).client; }

// For example, "timeout" gives ErrorKind::Timeout and then ServerBusy, while "internal" and an
// unlisted name both end as Unknown.
ClientErrorKind ClientKindFromWireName(std::string_view name) {
  const std::optional<ErrorKind> kind = ErrorKindFromWireName(name);
  return kind ? ClientKind(*kind) : ClientErrorKind::Unknown;
}

}  // namespace common::backend_api
