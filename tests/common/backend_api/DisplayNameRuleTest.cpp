#include <gtest/gtest.h>

#include "common/backend_api/DisplayNameRule.h"

namespace common::backend_api::testing {
namespace {

TEST(DisplayNameRuleTest, CharactersFirstThenLength) {
  const std::pair<const char*, std::optional<DisplayNameProblem>> cases[] = {
      {"abc", std::nullopt},
      {"닌자왕", std::nullopt},
      {"Ninja2024", std::nullopt},
      {"abcdefghijklmno", std::nullopt},                   // 15 units
      {"\xF0\x9D\x90\xAD\xF0\x9D\x90\x9A", std::nullopt},  // two letters past U+FFFF: 4 units
      {"ab", DisplayNameProblem::Length},
      {"", DisplayNameProblem::Length},
      {"abcdefghijklmnop", DisplayNameProblem::Length},
      {"abcdefghijklmn\xF0\x9D\x90\xAD", DisplayNameProblem::Length},  // 16 units in 15 characters
      {"a_b", DisplayNameProblem::Characters},
      {"a b", DisplayNameProblem::Characters},
      {"점프!", DisplayNameProblem::Characters},
      {"_", DisplayNameProblem::Characters},  // characters are checked before the length
      {"\xff\xfe\xfd", DisplayNameProblem::Characters},
      {"\xed\xa0\x80xx", DisplayNameProblem::Characters},  // an encoded surrogate
      {"\xc1\xa1xy", DisplayNameProblem::Characters},      // an overlong "a" is not UTF-8
      {"\xc0\xafxx", DisplayNameProblem::Characters},      // an overlong "/"
  };
  for (const auto& [name, problem] : cases) EXPECT_EQ(CheckDisplayName(name), problem) << name;
}

}  // namespace
}  // namespace common::backend_api::testing
