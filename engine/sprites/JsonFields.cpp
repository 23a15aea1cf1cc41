/*
 * Reads JSON content strictly: ReadJsonFile parses a file, and JsonFields wraps one object of it
 * and checks presence, type and range as each field is asked for. A refusal is a ContentError
 * whose text is joined from where_, prefix_ and the key, so callers get a usable value or an
 * exception. Fallbacks stand in for absent fields only; a present field of the wrong kind, an
 * explicit null included, is refused. The wrapper holds a reference to the JSON object, so the
 * parsed document must outlive it.
 */
#include "engine/sprites/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

// Static storage lets Array return a reference for an absent field without it dangling.
const nlohmann::json& EmptyArray() {
  static const nlohmann::json empty = nlohmann::json::array();
  return empty;
}

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) throw ContentError(file.string() + ": does not exist");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": cannot be opened");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::exception& error) {
    // A syntax error, or a number too large for a double (an out_of_range error). nlohmann's
    // text starts with "[json.exception.parse_error.101] "; keep only the reason.
    std::string reason = error.what();
    // Text without that marker is kept whole.
    if (auto end = reason.find("] "); end != std::string::npos) reason.erase(0, end + 2);
    throw ContentError(file.string() + ": not valid JSON: " + reason);
  }
}

// The messages use where_ because the parameter `where` has already been moved from.
JsonFields::JsonFields(const nlohmann::json& object, std::string where, std::string prefix, std::string_view self)
    : object_(object), where_(std::move(where)), prefix_(std::move(prefix)) {
  if (object_.is_object()) return;
  if (self.empty()) throw ContentError(where_ + ": must be a JSON object");
  throw ContentError(where_ + ": field '" + std::string(self) + "': must be an object");
}

// With prefix_ "sprites[2]." and key "name", the text reads "<where>: field 'sprites[2].name':
// <problem>".
void JsonFields::Fail(std::string_view key, std::string_view problem) const {
  throw ContentError(where_ + ": field '" + FieldName(key) + "': " + std::string(problem));
}

void JsonFields::AllowOnly(std::initializer_list<std::string_view> known) const {
  for (const auto& [key, value] : object_.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) Fail(key, "unknown field");
  }
}

// The pointer leads into the wrapped document. Null means the key is absent; a JSON null gives a
// pointer to a null value.
const nlohmann::json* JsonFields::Find(std::string_view key) const {
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

const nlohmann::json& JsonFields::Required(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) Fail(key, "missing");
  return *value;
}

std::string JsonFields::String(std::string_view key) const {
  const nlohmann::json& value = Required(key);
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) Fail(key, "must be a non-empty string");
  return value.get<std::string>();
}

// A present but empty string is refused by the other overload, not replaced by the fallback.
std::string JsonFields::String(std::string_view key, std::string fallback) const {
  return Find(key) == nullptr ? fallback : String(key);
}

bool JsonFields::Bool(std::string_view key, bool fallback) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return fallback;
  if (!value->is_boolean()) Fail(key, "must be true or false");
  return value->get<bool>();
}

float JsonFields::AsNumber(std::string_view key, const nlohmann::json& value) const {
  if (!value.is_number()) Fail(key, "must be a number");
  const double number = value.get<double>();
  // 1e39 is a valid double but exceeds the largest float, about 3.4e38, so it must be refused
  // before the cast.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) Fail(key, "is out of range");
  return static_cast<float>(number);
}

int JsonFields::AsInteger(std::string_view key, const nlohmann::json& value) const {
  // A number written as 2.0 is stored as floating-point and refused here.
  if (!value.is_number_integer()) Fail(key, "must be a whole number");
  // Values above the signed 64-bit range would turn negative if read as std::int64_t and could
  // pass the check below, so unsigned ones are compared as unsigned.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      Fail(key, "is out of range");
    }
    return static_cast<int>(value.get<std::uint64_t>());
  }
  const std::int64_t number = value.get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    Fail(key, "is out of range");
  }
  return static_cast<int>(number);
}

float JsonFields::Number(std::string_view key) const { return AsNumber(key, Required(key)); }

float JsonFields::Number(std::string_view key, float fallback) const {
  const nlohmann::json* value = Find(key);
  return value == nullptr ? fallback : AsNumber(key, *value);
}

int JsonFields::Integer(std::string_view key) const { return AsInteger(key, Required(key)); }

int JsonFields::Integer(std::string_view key, int fallback) const {
  const nlohmann::json* value = Find(key);
  return value == nullptr ? fallback : AsInteger(key, *value);
}

const nlohmann::json& JsonFields::Array(std::string_view key, bool required) const {
  const nlohmann::json* value = required ? &Required(key) : Find(key);
  // Reached only for an optional array, since Required throws when the key is absent.
  if (value == nullptr) return EmptyArray();
  if (!value->is_array()) Fail(key, "must be an array");
  return *value;
}

std::string JsonFields::ElementName(std::string_view key, std::size_t index) const {
  return FieldName(key) + "[" + std::to_string(index) + "]";
}

}  // namespace engine
