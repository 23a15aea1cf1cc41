#include "common/room_keys/RoomKeys.h"

#include <algorithm>

namespace common::room_keys {

bool IsReserved(std::string_view key) { return std::find(RESERVED.begin(), RESERVED.end(), key) != RESERVED.end(); }

std::int32_t NicknameHash(std::string_view nickname) {
  std::uint32_t hash = 2166136261u;
  for (char c : nickname) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

const MethodRule* FindMethodRule(std::string_view method) {
  auto it = std::find_if(METHOD_RULES.begin(), METHOD_RULES.end(),
                         [method](const MethodRule& rule) { return rule.method == method; });
  return it != METHOD_RULES.end() ? &*it : nullptr;
}

const TemplateRule* FindTemplateRule(std::string_view prefab) {
  auto it = std::find_if(TEMPLATE_RULES.begin(), TEMPLATE_RULES.end(),
                         [prefab](const TemplateRule& rule) { return rule.prefab == prefab; });
  return it != TEMPLATE_RULES.end() ? &*it : nullptr;
}

std::int32_t TeamFor(bool teamRoom, std::int32_t actor, std::string_view nickname) {
  return teamRoom ? actor % 2 : NicknameHash(nickname);
}

}  // namespace common::room_keys
