#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Value.h"

namespace roomserver {

// A filter over a room's lobby-listed properties, as random joins in a filter lobby send it,
// e.g. `C0 > 850 AND C0 < 1150 AND C1 != "abc"`. It is parsed into an expression tree of our
// own and only that tree is ever evaluated.
//
//   expression := or
//   or         := and { OR and }
//   and        := not { AND not }
//   not        := NOT not | '(' expression ')' | comparison
//   comparison := operand ( '=' | '==' | '!=' | '<>' | '<' | '<=' | '>' | '>=' ) operand
//   operand    := property name | integer | string
//
// Keywords are case-insensitive. Integers are decimal with an optional minus sign and fit in
// 64 bits. Strings are in double or single quotes; the quote itself is written twice inside.
// Property names are letters, digits and '_' (not starting with a digit).
//
// Evaluation follows SQL: comparing a missing property, or a number with a string, is
// unknown; NOT unknown is unknown; AND/OR use three-valued logic; only true matches. Bools
// compare as 0 and 1; numbers compare by value, strings byte by byte.
class LobbyFilter {
 public:
  static constexpr std::size_t MAX_NODES = 256;
  static constexpr std::size_t MAX_DEPTH = 32;

  // Nullopt, with a message naming the position, when the text does not parse.
  static std::optional<LobbyFilter> Parse(std::string_view text, std::string& error);

  bool Matches(const protocol::ValueMap& properties) const;

 private:
  enum class Truth : std::uint8_t { False, True, Unknown };
  enum class Kind : std::uint8_t { Or, And, Not, Compare };
  enum class Op : std::uint8_t { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
  struct Operand {
    enum class Kind : std::uint8_t { Property, Integer, String } kind = Kind::Integer;
    std::string text;  // property name or string literal
    std::int64_t integer = 0;
  };
  struct Node {
    Kind kind = Kind::Compare;
    int left = -1;  // Or, And: left and right children; Not: left only
    int right = -1;
    Op op = Op::Equal;
    Operand a, b;
  };
  class Parser;

  Truth Evaluate(int node, const protocol::ValueMap& properties) const;
  static Truth Compare(const Node& node, const protocol::ValueMap& properties);

  std::vector<Node> nodes_;
  int root_ = -1;
};

}  // namespace roomserver
