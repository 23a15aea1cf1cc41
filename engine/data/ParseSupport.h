#pragma once

// Helpers shared by the template and map parsers (not part of the library's interface).

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/data/ObjectData.h"

namespace engine::data_detail {

// Objects keep their keys in file order, so the first problem reported is the first in the file.
using Json = nlohmann::ordered_json;

// A refusal: the complete message, logged once where parsing started.
struct DataError {
  std::string message;
};
// A nested template's load failed and already logged why.
struct AlreadyReported {};

// Where a value sits: "<file>: <object>, <what>". Every refusal starts with it.
class Site {
 public:
  Site(std::string_view file, std::string_view object, std::string_view what);
  [[noreturn]] void Fail(std::string_view problem) const;

 private:
  std::string text_;
};

// Parses JSON text; refuses text nested deeper than DataLimits::MAX_JSON_DEPTH and larger
// than DataLimits::MAX_FILE_BYTES, naming the line and column of a syntax error.
Json ParseJson(std::string_view text, const std::string& file);

// "a string", "an array"... for messages.
std::string Describe(const Json& value);

bool ReadBool(const Json& value, const Site& site);
int ReadInt(const Json& value, const Site& site);
// Any JSON number that fits a float and stays within `limit` in magnitude.
float ReadFloat(const Json& value, const Site& site, float limit = 3.4e38f);
const std::string& ReadString(const Json& value, const Site& site);
// An object name: not empty, no '/', which separates names in Transform::Find paths.
std::string ReadName(const Json& value, const Site& site);
float CheckedFloat(double value, const Site& site, float limit = 3.4e38f);

// A value in the form the field declares (an int is accepted for a float; enums are ints).
FieldValue JsonToField(const Json& value, FieldType type, const Site& site);

// The object count with `more` added, refused beyond DataLimits::MAX_OBJECTS.
std::size_t AddObjects(std::size_t count, std::size_t more, const Site& site);

// A nested template reference: the count of objects one instance builds, or a refusal.
std::size_t ResolveNested(const ParseOptions& options, const std::string& path, const Site& site);

const ComponentRegistry& RegistryOf(const ParseOptions& options);

// Runs a parse body and turns its refusal into a DataResult.
template <class Body>
DataResult Guarded(const std::string& file, Body&& body) {
  DataResult result;
  try {
    result.roots = body();
    result.ok = true;
  } catch (const DataError& error) {
    result.roots.clear();
    result.error = error.message;
  } catch (const AlreadyReported&) {
    result.roots.clear();
  } catch (const std::exception& error) {
    result.roots.clear();
    result.error = file + ": could not be read: " + error.what();
  }
  return result;
}

}  // namespace engine::data_detail
