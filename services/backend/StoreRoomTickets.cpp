// Store: the room tickets the room server admits players with.
#include "services/backend/ServiceError.h"
#include "services/backend/Store.h"

namespace services::backend {

RoomTicketGrant Store::IssueRoomTicket(const std::string& accountId) {
  // Checked before the profile is read, so without a key the answer is NotConfigured whatever the
  // account.
  if (!config_.roomTicketKey) {
    throw ServiceError(ErrorKind::NotConfigured, "online play is not configured on this server (no room-ticket key)");
  }
  const AccountInfo account = Profile(accountId);
  if (account.displayName.empty()) {
    throw ServiceError(ErrorKind::NoDisplayName, "choose a display name before playing online");
  }
  RoomTicketGrant grant;
  grant.displayName = account.displayName;
  grant.expiresAt = Now() + ROOM_TICKET_LIFETIME_SECONDS;
  // The grant gives its expiry in seconds while the signed ticket carries a thousand times that,
  // in milliseconds: 1700000000 goes in as 1700000000000.
  grant.ticket =
      room_tickets::SignTicket({account.playerId, account.displayName, grant.expiresAt * 1000}, *config_.roomTicketKey);
  return grant;
}

}  // namespace services::backend
