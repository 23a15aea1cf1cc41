#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry;

// Puts the text of a localization key into the Text on its object, with "{0}", "{1}"...
// replaced by `arguments`. The table is the game's: it installs the lookup (until then the
// key itself is shown).
class LocalizedText : public Component {
 public:
  using Lookup = std::function<std::string(std::string_view key)>;

  std::string key;
  std::vector<std::string> arguments;

  static void SetLookup(Lookup lookup);
  // The looked-up text of `key` with its arguments in place.
  static std::string Format(std::string_view key, const std::vector<std::string>& arguments);

  // Sets the key (and arguments) and shows the text at once.
  void SetKey(std::string newKey, std::vector<std::string> newArguments = {});
  void Refresh();

  void OnEnable() override;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
