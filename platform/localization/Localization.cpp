/*
 * Looks up texts in one process-wide table, which is read from the default file on first use
 * unless Load or SetTable has filled it earlier. Get, Format and Has all go through Table, which
 * guarantees that a table exists, even if empty. The state has no lock, so calls from several
 * threads need outside synchronisation.
 */
#include "platform/localization/Localization.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "common/text/Placeholders.h"
#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"

namespace platform {
namespace {

struct State {
  std::optional<std::map<std::string, std::string, std::less<>>> table;  // loaded on first use
  std::set<std::string, std::less<>> reportedMissing;
};

State& Current() {
  static State state;
  return state;
}

std::optional<std::map<std::string, std::string, std::less<>>> Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    engine::Log::Error("Localization: cannot read " + file.string());
    return std::nullopt;
  }
  // With exceptions turned off by the last argument, a syntax error yields a discarded value,
  // which the next check catches.
  const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    engine::Log::Error("Localization: " + file.string() + " is not a JSON object");
    return std::nullopt;
  }
  std::map<std::string, std::string, std::less<>> table;
  for (const auto& [key, value] : data.items()) {
    // One non-string value rejects the whole file, so a partly filled table is never returned.
    if (!value.is_string()) {
      engine::Log::Error("Localization: " + file.string() + ": the value of \"" + key + "\" is not a string");
      return std::nullopt;
    }
    table.emplace(key, value.get<std::string>());
  }
  return table;
}

const std::map<std::string, std::string, std::less<>>& Table() {
  State& state = Current();
  if (!state.table) {
    state.table = Read(Localization::DefaultFile());
    // An empty table after a failed read stops every later lookup from opening the file and
    // logging again; keys then show as themselves until Load or SetTable succeeds.
    if (!state.table) state.table.emplace();
  }
  return *state.table;
}

}  // namespace

std::filesystem::path Localization::DefaultFile() { return engine::AssetDirectory() / "locale" / "ko.json"; }

std::string Localization::Get(std::string_view key) {
  const auto& table = Table();
  if (auto it = table.find(key); it != table.end()) return it->second;
  // A label that has not been given its key yet reads as empty, without an error line.
  if (key.empty()) return {};
  // The insertion succeeds only the first time a key is missed, which limits the log to one line
  // per key.
  if (Current().reportedMissing.emplace(key).second) {
    engine::Log::Error("Localization: no text for key \"" + std::string(key) + "\"");
  }
  return std::string(key);
}

std::string Localization::Format(std::string_view key, const std::vector<std::string>& arguments) {
  return common::text::FillPlaceholders(Get(key), arguments);
}

bool Localization::Has(std::string_view key) { return Table().count(key) != 0; }

bool Localization::Load(const std::filesystem::path& file) {
  auto table = Read(file);
  if (!table) return false;
  SetTable(std::move(*table));
  return true;
}

void Localization::SetTable(std::map<std::string, std::string, std::less<>> table) {
  Current().table = std::move(table);
  // A key missing from the old table is reported afresh if the new one lacks it too.
  Current().reportedMissing.clear();
}

}  // namespace platform
