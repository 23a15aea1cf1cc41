#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A content file that was refused. The text names the file, the object and the field, e.g.
// "/assets/Sprites/Kunai.json: sprite 'Kunai': field 'w': must be positive".
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a JSON content file; a missing or malformed file throws ContentError naming it.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

// Reads the fields of one JSON object of a content file and throws ContentError at the first
// problem. `where` names the file and the object ("<file>: state 'Idle'"); `prefix` goes in
// front of field names of nested objects ("transitions[1].").
class JsonFields {
 public:
  // Throws when `object` is not a JSON object; `self` is its field name for that message
  // (empty for the file's top level).
  JsonFields(const nlohmann::json& object, std::string where, std::string prefix = {}, std::string_view self = {});

  const std::string& Where() const { return where_; }
  std::string FieldName(std::string_view key) const { return prefix_ + std::string(key); }
  [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

  // Refuses a key outside `known`, so a misspelt field is not silently ignored.
  void AllowOnly(std::initializer_list<std::string_view> known) const;

  const nlohmann::json* Find(std::string_view key) const;
  const nlohmann::json& Required(std::string_view key) const;

  std::string String(std::string_view key) const;  // required, not empty
  std::string String(std::string_view key, std::string fallback) const;
  bool Bool(std::string_view key, bool fallback) const;
  float Number(std::string_view key) const;
  float Number(std::string_view key, float fallback) const;
  int Integer(std::string_view key) const;
  int Integer(std::string_view key, int fallback) const;
  // The array under `key`; an absent optional array reads as empty.
  const nlohmann::json& Array(std::string_view key, bool required) const;

  // Checks a value read from under `key` (already known to be present).
  float AsNumber(std::string_view key, const nlohmann::json& value) const;
  int AsInteger(std::string_view key, const nlohmann::json& value) const;

  // Field name of element `index` of the array under `key`: "frames[2]".
  std::string ElementName(std::string_view key, std::size_t index) const;

 private:
  const nlohmann::json& object_;
  std::string where_;
  std::string prefix_;
};

}  // namespace engine
