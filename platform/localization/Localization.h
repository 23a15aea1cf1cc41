#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The game's texts by key (Korean), from assets/locale/ko.json: one JSON object of
// key -> text. A missing key shows the key itself and writes one error line per key. A text
// with values in it marks their places "{0}", "{1}"... (as LocalizedText does).
class Localization {
 public:
  // The text for `key`; the key itself when the table has none. The empty key (a label not yet
  // given one) is the empty text.
  static std::string Get(std::string_view key);
  // The text for `key` with "{N}" replaced by arguments[N]; a placeholder without an argument
  // stays as written, so a missing value shows.
  static std::string Format(std::string_view key, const std::vector<std::string>& arguments);
  static bool Has(std::string_view key);

  // Loads a table file in place of the current one. False, with an error line, for a file
  // that is missing or not an object of strings; the table is then left as it was.
  static bool Load(const std::filesystem::path& file);
  // Replaces the table (tests).
  static void SetTable(std::map<std::string, std::string, std::less<>> table);
  static std::filesystem::path DefaultFile();
};

}  // namespace platform
