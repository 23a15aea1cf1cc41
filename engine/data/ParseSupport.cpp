/*
 * Turns JSON text into checked values for the template and map parsers. ParseJson tests the size,
 * then the nesting, then the syntax, after which the parsers convert single values through the
 * Read functions and JsonToField. Each of these takes a Site, which supplies the start of the
 * message if the value is refused. Nothing here logs or returns an error code: the first problem
 * throws, and the exception unwinds to Guarded, which turns it into a DataResult.
 */
#include "engine/data/ParseSupport.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::data_detail {
namespace {

// Line and column (both from 1) of byte `offset` of `text`.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// The deepest nesting of arrays and objects, and where it first goes past the limit; the
// parser's own work (and every walk over the tree afterwards) then stays shallow.
void CheckDepth(std::string_view text, const std::string& file) {
  int depth = 0;
  // Brackets inside strings are text, not nesting, so the scan has to know when it is within
  // quotes.
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // A backslash covers just the byte after it: \" does not end the string, while in "a\\" the
      // second backslash is used up and the closing quote counts.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The 128th open bracket still passes and the 129th is refused.
      if (++depth > DataLimits::MAX_JSON_DEPTH) {
        const auto [line, column] = LineAndColumn(text, i);
        throw DataError{file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                        ": arrays and objects are nested more than " + std::to_string(DataLimits::MAX_JSON_DEPTH) +
                        " deep"};
      }
    } else if (c == ']' || c == '}') {
      // Brackets are not matched by kind here; Json::parse runs next and refuses a stray or wrong
      // closer.
      --depth;
    }
  }
}

}  // namespace

Site::Site(std::string_view file, std::string_view object, std::string_view what) {
  // The 4 extra bytes hold the ": " and ", " separators.
  text_.reserve(file.size() + object.size() + what.size() + 4);
  text_.append(file).append(": ").append(object);
  if (!what.empty()) text_.append(", ").append(what);
}

void Site::Fail(std::string_view problem) const { throw DataError{text_ + ": " + std::string(problem)}; }

Json ParseJson(std::string_view text, const std::string& file) {
  // Tested before any scan; a file of exactly 16777216 bytes is still accepted.
  if (text.size() > DataLimits::MAX_FILE_BYTES) {
    throw DataError{file + ": is " + std::to_string(text.size()) + " bytes, more than the " +
                    std::to_string(DataLimits::MAX_FILE_BYTES) + " a data file may have"};
  }
  // Must come before Json::parse, so that no overly deep tree is ever built.
  CheckDepth(text, file);
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    // what() reads "[json.exception.parse_error.101] parse error at line 3, column 7: ...".
    std::string reason = error.what();
    // rfind with position 0 is a prefix test. Only a leading library tag is cut, up to and
    // including "] ", so a message of another form is kept whole.
    if (const std::size_t close = reason.find("] ");
        reason.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
      reason.erase(0, close + 2);
    }
    throw DataError{file + ": not valid JSON: " + reason};
  }
}

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

bool ReadBool(const Json& value, const Site& site) {
  if (!value.is_boolean()) site.Fail("expected true or false, got " + Describe(value));
  return value.get<bool>();
}

int ReadInt(const Json& value, const Site& site) {
  constexpr auto LOW = static_cast<double>(std::numeric_limits<int>::min());
  constexpr auto HIGH = static_cast<double>(std::numeric_limits<int>::max());
  // Tested first because is_number_integer() is true for unsigned values too. Read as a signed
  // 64-bit number, 18446744073709551615 would become -1 and pass the range check.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) site.Fail("integer out of range");
    return static_cast<int>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) site.Fail("integer out of range");
    return static_cast<int>(v);
  }
  if (value.is_number_float()) {
    const double v = value.get<double>();
    // Accepts 3.0 but refuses 3.5. The range is tested before the cast because converting an
    // out-of-range double to int is undefined; the negated form also refuses NaN.
    if (!(v >= LOW && v <= HIGH) || std::floor(v) != v) site.Fail("expected an integer, got " + value.dump());
    return static_cast<int>(v);
  }
  site.Fail("expected an integer, got " + Describe(value));
}

float CheckedFloat(double value, const Site& site, float limit) {
  // The limit itself is allowed. The default limit lies just under the largest float, so the cast
  // below cannot overflow to infinity.
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(limit)) {
    char bound[32];
    std::snprintf(bound, sizeof bound, "%g", static_cast<double>(limit));
    site.Fail(std::string("number out of range (at most ") + bound + " in magnitude)");
  }
  return static_cast<float>(value);
}

float ReadFloat(const Json& value, const Site& site, float limit) {
  if (!value.is_number()) site.Fail("expected a number, got " + Describe(value));
  return CheckedFloat(value.get<double>(), site, limit);
}

// The reference points into `value`, so it is valid only while that Json lives.
const std::string& ReadString(const Json& value, const Site& site) {
  if (!value.is_string()) site.Fail("expected a string, got " + Describe(value));
  return value.get_ref<const std::string&>();
}

std::string ReadName(const Json& value, const Site& site) {
  const std::string& name = ReadString(value, site);
  if (name.empty()) site.Fail("a name may not be empty");
  if (name.find('/') != std::string::npos) site.Fail("a name may not contain '/' (it separates names in paths)");
  return name;
}

namespace {

Vec2 ReadVec2(const Json& value, const Site& site) {
  if (!value.is_array() || value.size() != 2) site.Fail("expected [x, y], got " + Describe(value));
  return {ReadFloat(value[0], site), ReadFloat(value[1], site)};
}

// A missing z becomes 0: [1, 2] reads as (1, 2, 0).
Vec3 ReadVec3(const Json& value, const Site& site) {
  if (!value.is_array() || (value.size() != 2 && value.size() != 3)) {
    site.Fail("expected [x, y] or [x, y, z], got " + Describe(value));
  }
  return {ReadFloat(value[0], site), ReadFloat(value[1], site), value.size() == 3 ? ReadFloat(value[2], site) : 0.0f};
}

// Callers run this before they reserve memory for the items.
void CheckListSize(const Json& value, const Site& site) {
  if (!value.is_array()) site.Fail("expected an array, got " + Describe(value));
  if (value.size() > DataLimits::MAX_LIST_ITEMS) {
    site.Fail("a list may have at most " + std::to_string(DataLimits::MAX_LIST_ITEMS) + " items");
  }
}

}  // namespace

// List items share the field's Site, so a bad item is reported under the field without its index.
FieldValue JsonToField(const Json& value, FieldType type, const Site& site) {
  switch (type) {
    case FieldType::Bool:
      return ReadBool(value, site);
    case FieldType::Int:
      return ReadInt(value, site);
    case FieldType::Float:
      return ReadFloat(value, site);
    case FieldType::String:
      return ReadString(value, site);
    case FieldType::Vec2:
      return ReadVec2(value, site);
    case FieldType::Vec3:
      return ReadVec3(value, site);
    case FieldType::StringList: {
      CheckListSize(value, site);
      std::vector<std::string> items;
      items.reserve(value.size());
      for (const Json& item : value) items.push_back(ReadString(item, site));
      return items;
    }
    case FieldType::Vec2List: {
      CheckListSize(value, site);
      std::vector<Vec2> items;
      items.reserve(value.size());
      for (const Json& item : value) items.push_back(ReadVec2(item, site));
      return items;
    }
  }
  site.Fail("field of an unsupported type");
}

std::size_t AddObjects(std::size_t count, std::size_t more, const Site& site) {
  // Testing `more` by itself first keeps a huge value from wrapping the sum. With 99999 objects
  // counted, one more passes and two are refused.
  if (more > DataLimits::MAX_OBJECTS || count + more > DataLimits::MAX_OBJECTS) {
    site.Fail("the file would build more than " + std::to_string(DataLimits::MAX_OBJECTS) + " objects");
  }
  return count + more;
}

std::size_t ResolveNested(const ParseOptions& options, const std::string& path, const Site& site) {
  if (path.empty()) site.Fail("a template path may not be empty");
  // Calling an empty std::function would throw bad_function_call, so a missing resolver is
  // reported as an unknown template.
  if (!options.resolveTemplate) site.Fail("unknown template '" + path + "'");
  const NestedTemplate found = options.resolveTemplate(path);
  switch (found.status) {
    case NestedTemplate::Status::Found:
      return found.objectCount;
    case NestedTemplate::Status::Unknown:
      // Fail never returns, so these cases do not fall through into the next.
      site.Fail("unknown template '" + path + "'");
    case NestedTemplate::Status::Recursive:
      site.Fail("template '" + path + "' would contain itself (" + found.chain + ")");
    case NestedTemplate::Status::TooDeep:
      site.Fail("templates nested more than " + std::to_string(DataLimits::MAX_TEMPLATE_NESTING) + " deep");
    case NestedTemplate::Status::Reported:
      // Carries no message: Guarded then leaves `error` empty, and the cause is not logged a
      // second time.
      throw AlreadyReported{};
  }
  site.Fail("unknown template '" + path + "'");
}

const ComponentRegistry& RegistryOf(const ParseOptions& options) {
  return options.components != nullptr ? *options.components : ComponentRegistry::Global();
}

}  // namespace engine::data_detail
