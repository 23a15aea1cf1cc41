// Feeds arbitrary bytes to the backend answer readers: the first byte picks the HTTP status,
// the rest is the answer's body, read by every typed reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/backend/BackendAnswer.h"

namespace {

using namespace platform::backend;

// What every reading must hold to: a refusal says why, and a malformed success is its own kind.
template <class T>
void Check(const Answer& answer, Result<T> (*read)(const Answer&)) {
  const Result<T> result = read(answer);
  if (result.Ok()) {
    if (!answer.ok) std::abort();
    return;
  }
  if (result.error.message.empty()) std::abort();
  if (answer.ok && result.error.kind != ErrorKind::MalformedAnswer) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr int STATUSES[] = {200, 200, 400, 401, 403, 404, 409, 422, 500, 502};
  const int status = STATUSES[data[0] % (sizeof STATUSES / sizeof STATUSES[0])];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Answer answer = ReadAnswer(status, text);
  if (answer.ok != (status == 200 && answer.body.is_object())) std::abort();
  if (!answer.ok && answer.error.message.empty()) std::abort();
  Check(answer, ReadDeviceCode);
  Check(answer, ReadSignIn);
  Check(answer, ReadTextData);
  Check(answer, ReadAccount);
  Check(answer, ReadBalances);
  Check(answer, ReadNothing);
  Check(answer, ReadInventory);
  Check(answer, ReadStoreItems);
  Check(answer, ReadPurchase);
  Check(answer, ReadBalance);
  Check(answer, ReadScriptResult);
  Check(answer, ReadStatistics);
  Check(answer, ReadLeaderboard);
  return 0;
}
