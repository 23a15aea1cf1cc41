// BackendManager: claims of what a match paid. The backend pays each match from the room
// server's settlement; the client's claim only confirms that it computed the same result.
#include "engine/base/Log.h"
#include "game/backend/BackendManager.h"
#include "game/backend/BackendMessages.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {

namespace msg = backend_messages;
using platform::Toast;
using platform::backend::ClaimKind;
using platform::backend::LoggedByClient;
using platform::backend::MatchClaimAnswer;
using platform::backend::Result;

// Sends what the client worked out for a match to the backend and takes over the values it answers
// with. UpdateSilver, UpdateRank and the two dodge methods are thin wrappers that choose the
// claim's kind and value and pass through ClaimMatch. On success the local silver and rank are
// updated before the caller's callback runs; on failure they stay as they were.
void BackendManager::ClaimMatch(const MatchId& match, ClaimKind kind, std::int64_t value,
                                std::function<void(const MatchClaimAnswer&)> onSuccess, Callback onFailed) {
  client_.ClaimMatch({match.value, kind, value},
                     [this, match, kind, value, onSuccess, onFailed](const Result<MatchClaimAnswer>& result) {
                       if (!result.Ok()) {
                         // The backend disagreeing with the client's result is worth a line; it paid what it decided.
                         if (!LoggedByClient(result.error.kind)) {
                           engine::Log::Error("Backend: the " + std::string(common::backend_api::ClaimName(kind)) +
                                              " claim " + std::to_string(value) + " of match " + match.value +
                                              " was refused: " + result.error.message);
                         }
                         if (onFailed) onFailed();
                         return;
                       }
                       // The answer holds the balance after the match, so it replaces the local
                       // one: a claim of 30 answered with 530 gives 530, with nothing added.
                       SetSilver(result.value->balance);
                       // Rank_ changes only if the answer carries a rating.
                       if (result.value->rating) Rank_ = *result.value->rating;
                       if (onSuccess) onSuccess(*result.value);
                     });
}

// Unlike the overload without a match, this one bypasses the silver queue and goes out at once as
// a claim.
void BackendManager::UpdateSilver(const MatchId& match, std::int32_t amount, Callback onSuccess, Callback onFailed) {
  ClaimMatch(
      match, ClaimKind::Silver, amount,
      [onSuccess](const MatchClaimAnswer&) {
        if (onSuccess) onSuccess();
      },
      std::move(onFailed));
}

void BackendManager::UpdateRank(const MatchId& match, std::int32_t newRank, Callback onSuccess, Callback onFailed) {
  ClaimMatch(
      match, ClaimKind::Rank, newRank,
      [onSuccess](const MatchClaimAnswer&) {
        if (onSuccess) onSuccess();
      },
      std::move(onFailed));
}

void BackendManager::DodgeSilverPenalty(const MatchId& match) {
  // A dodge claims the value 0, as the client has no amount of its own to confirm. The toast waits
  // until the claim is accepted.
  ClaimMatch(match, ClaimKind::Dodge, 0,
             [](const MatchClaimAnswer&) { Toast::Show(platform::Localization::Get(msg::SILVER_PENALTY_100)); }, {});
}

void BackendManager::DodgeRankPanalty(const MatchId& match) {
  // The claim is the same as in DodgeSilverPenalty; only the messages differ.
  ClaimMatch(match, ClaimKind::Dodge, 0,
             [](const MatchClaimAnswer&) {
               Toast::Show(platform::Localization::Get(msg::RANK_PENALTY));
               Toast::Show(platform::Localization::Get(msg::SILVER_PENALTY_200));
             },
             {});
}

}  // namespace game
