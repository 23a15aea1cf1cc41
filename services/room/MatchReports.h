#pragma once

#include "common/backend_api/MatchSettlement.h"

namespace roomserver {

// Where the room server sends what its matches owe and, at each match's end, the whole
// record. The server loop calls these and must never wait on them: an implementation queues
// the report and returns.
class MatchReports {
 public:
  virtual ~MatchReports() = default;
  virtual void Settle(const common::backend_api::MatchSettlement& settlement) = 0;
  virtual void Record(const common::backend_api::MatchRecord& record) = 0;
};

}  // namespace roomserver
