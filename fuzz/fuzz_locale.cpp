// Any bytes as the locale file. A refused file is reported once by name and leaves the table
// as it was; an accepted one gives every text it holds under its key.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "fuzz/FuzzCheck.h"
#include "platform/localization/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetStderrEnabled(false);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto file = fuzz::ScratchFolder::Write("ko.json", bytes);

  // The table is static and outlives one input, so each run first puts in a known entry. Both
  // outcomes are judged by it: a refused file must leave it there, an accepted one must drop it.
  platform::Localization::SetTable({{"fuzz.before", "kept"}});
  std::vector<std::string> errors;
  engine::ScopedLogSink sink([&](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
  });
  const bool loaded = platform::Localization::Load(file);
  if (!loaded) {
    fuzz::Require(errors.size() == 1 && errors.front().find(file.string()) != std::string::npos,
                  "a refused locale file is reported once, by name");
    fuzz::Require(platform::Localization::Get("fuzz.before") == "kept", "a refused file leaves the table as it was");
    return 0;
  }
  fuzz::Require(errors.empty(), "an accepted locale file logs no error");
  // With exceptions off, text that does not parse comes back as a discarded value, which is no
  // object, so the next check reports it instead of a throw.
  const nlohmann::json table = nlohmann::json::parse(bytes, nullptr, false);
  fuzz::Require(table.is_object(), "an accepted locale file is an object");
  for (const auto& [key, text] : table.items()) {
    // For a repeated key, nlohmann keeps the last value, so the loader must settle on that one
    // too.
    fuzz::Require(platform::Localization::Has(key) && platform::Localization::Get(key) == text.get<std::string>(),
                  "every text of an accepted file is found under its key");
  }
  // A file may hold this key itself, and then finding it proves nothing.
  fuzz::Require(table.contains("fuzz.before") || !platform::Localization::Has("fuzz.before"),
                "an accepted file replaces the whole table");
  return 0;
}
