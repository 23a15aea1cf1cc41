#pragma once

#include <functional>
#include <string_view>

namespace services::backend {

// The server's log (a common::log::Logger): one line per call on stderr,
// "2027-01-04T21:36:13Z INFO text" (or DEBUG, ERROR), safe from any thread.
// Never give it secrets (tickets, codes, device secrets, passwords).
class ServerLog {
 public:
  static void Debug(std::string_view text);  // what changes nothing (a repeated call)
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  // Tests capture lines instead of (not in addition to) stderr; an empty sink restores stderr.
  static void SetSink(std::function<void(bool error, std::string_view text)> sink);
};

}  // namespace services::backend
