#pragma once

#include <functional>
#include <string_view>

namespace services::backend {

// The server's log: one line per call on stderr, with a UTC time stamp, safe from any thread.
// Never give it secrets (tickets, codes, device secrets, passwords).
class ServerLog {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  // Tests capture lines instead of (not in addition to) stderr; an empty sink restores stderr.
  static void SetSink(std::function<void(bool error, std::string_view text)> sink);
};

}  // namespace services::backend
