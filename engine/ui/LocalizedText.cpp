/*
 * Fills the label on the same object from a key, through one lookup shared by every instance.
 * SetKey and OnEnable both end in Refresh, which writes the formatted text; SetLookup refreshes
 * nothing, so labels already shown keep their text until their next Refresh.
 */
#include "engine/ui/LocalizedText.h"

#include "common/text/Placeholders.h"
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

void LocalizedText::SetLookup(Lookup lookup) { CurrentLookup() = std::move(lookup); }

std::string LocalizedText::Format(std::string_view key, const std::vector<std::string>& arguments) {
  // An empty std::function tests false, so the key stands in for the text and still has its
  // placeholders filled.
  return common::text::FillPlaceholders(CurrentLookup() ? CurrentLookup()(key) : std::string(key), arguments);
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
