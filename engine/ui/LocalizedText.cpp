/*
 * Turns a key and its arguments into the string shown by the Text on the same object, on enabling,
 * on SetKey or on Refresh. All instances share one lookup function.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

LocalizedText::Lookup& CurrentLookup() {
  static LocalizedText::Lookup lookup;
  return lookup;
}

}  // namespace

// Labels already shown keep their text until their next Refresh.
void LocalizedText::SetLookup(Lookup lookup) { CurrentLookup() = std::move(lookup); }

std::string LocalizedText::Format(std::string_view key, const std::vector<std::string>& arguments) {
  const std::string pattern = CurrentLookup() ? CurrentLookup()(key) : std::string(key);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i);
      // Accepts one to three digits between the braces, so stoul cannot overflow. With the single
      // argument "3", "{0} of {12}" becomes "3 of {12}": an index without an argument stays as
      // written.
      if (close != std::string::npos && close > i + 1 && close - i <= 4) {
        const std::string digits = pattern.substr(i + 1, close - i - 1);
        if (digits.find_first_not_of("0123456789") == std::string::npos) {
          const std::size_t index = std::stoul(digits);
          if (index < arguments.size()) {
            out += arguments[index];
            // Jumps past the placeholder in the pattern, so braces inside an argument are not
            // expanded.
            i = close;
            continue;
          }
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

void LocalizedText::SetKey(std::string newKey, std::vector<std::string> newArguments) {
  key = std::move(newKey);
  arguments = std::move(newArguments);
  Refresh();
}

void LocalizedText::Refresh() {
  if (auto* label = GetComponent<Text>()) label->text = Format(key, arguments);
}

void LocalizedText::OnEnable() { Refresh(); }

void LocalizedText::Register(ComponentRegistry& registry) {
  registry.Register<LocalizedText>("LocalizedText", [](FieldList<LocalizedText>& fields) {
    fields.Add("key", &LocalizedText::key).Add("arguments", &LocalizedText::arguments);
  });
}

}  // namespace engine
