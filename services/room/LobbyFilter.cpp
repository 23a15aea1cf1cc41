/*
 * Turns filter text into a flat vector of tree nodes and decides whether a set of properties
 * satisfies it. Parse works in two passes: Tokenize cuts the whole text into tokens closed by an
 * End token, then Parser descends over them and appends nodes that refer to their children by
 * index. Matches walks that tree from root_ through Evaluate, which hands each comparison to
 * Compare. Failures travel up the parser as -1 or false while the message waits in the caller's
 * error string. Matching changes nothing in the filter, so one parsed filter can be tried against
 * many rooms.
 */
#include "services/room/LobbyFilter.h"

#include <cctype>
#include <limits>

namespace roomserver {
namespace {

enum class TokenKind { End, Name, Integer, String, LeftParen, RightParen, And, Or, Not, Operator };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // name, string contents or operator
  std::int64_t integer = 0;
  std::size_t position = 0;  // byte offset, for messages
};

// The cast keeps bytes from 0x80 up from turning negative, for which isalpha and isalnum have
// undefined behaviour.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Splits the whole text into tokens, or fails with a message.
bool Tokenize(std::string_view text, std::vector<Token>& tokens, std::string& error) {
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    Token token;
    // Taken after the blanks are skipped, so messages point at the token itself.
    token.position = at;
    // End is pushed for empty text too, so the parser can count on at least one token and on the
    // last one being End.
    if (at == text.size()) {
      tokens.push_back(token);
      return true;
    }
    const char c = text[at];
    if (c == '(' || c == ')') {
      token.kind = c == '(' ? TokenKind::LeftParen : TokenKind::RightParen;
      ++at;
    } else if (IsNameStart(c)) {
      const std::size_t start = at;
      while (at < text.size() && IsNameChar(text[at])) ++at;
      token.text = std::string(text.substr(start, at - start));
      // Keywords are tested before a word counts as a name, so a property called "and", "or" or
      // "not" cannot be named in a filter.
      if (EqualsIgnoringCase(token.text, "AND")) {
        token.kind = TokenKind::And;
      } else if (EqualsIgnoringCase(token.text, "OR")) {
        token.kind = TokenKind::Or;
      } else if (EqualsIgnoringCase(token.text, "NOT")) {
        token.kind = TokenKind::Not;
      } else {
        token.kind = TokenKind::Name;
      }
    } else if (IsDigit(c) || (c == '-' && at + 1 < text.size() && IsDigit(text[at + 1]))) {
      // A minus sign belongs to a number only when a digit follows directly; otherwise it ends in
      // the unexpected character message. There is no subtraction, so C0>-5 is three tokens: C0, >
      // and -5.
      const bool negative = c == '-';
      if (negative) ++at;
      // Accumulate as a negative number so the most negative 64-bit value parses too.
      std::int64_t value = 0;
      constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
      while (at < text.size() && IsDigit(text[at])) {
        const int digit = text[at] - '0';
        // Tested before multiplying, since signed overflow is undefined. With value at
        // -922337203685477580, digit 8 gives that same number as the bound and passes, landing
        // exactly on the lowest value; digit 9 gives -922337203685477579 and is refused.
        if (value < (lowest + digit) / 10) {
          error = "integer out of range at " + std::to_string(token.position);
          return false;
        }
        value = value * 10 - digit;
        ++at;
      }
      // Keeps 12ab from being read as the number 12 followed by the name ab.
      if (at < text.size() && IsNameChar(text[at])) {
        error = "bad number at " + std::to_string(token.position);
        return false;
      }
      if (!negative) {
        // The lowest value has no positive counterpart in 64 bits, so 9223372036854775808 is
        // accepted only with a minus sign.
        if (value == lowest) {
          error = "integer out of range at " + std::to_string(token.position);
          return false;
        }
        value = -value;
      }
      token.kind = TokenKind::Integer;
      token.integer = value;
    } else if (c == '"' || c == '\'') {
      const char quote = c;
      ++at;
      bool closed = false;
      while (at < text.size()) {
        if (text[at] == quote) {
          // A doubled quote stands for one quote and does not end the string: 'it''s' yields it's.
          if (at + 1 < text.size() && text[at + 1] == quote) {
            token.text += quote;
            at += 2;
            continue;
          }
          ++at;
          closed = true;
          break;
        }
        token.text += text[at++];
      }
      if (!closed) {
        error = "unterminated string at " + std::to_string(token.position);
        return false;
      }
      token.kind = TokenKind::String;
    } else {
      // The first match wins, so the two-character operators must come first: with < ahead of <=,
      // the text <= would split into < and =.
      static constexpr std::string_view operators[] = {"==", "!=", "<>", "<=", ">=", "=", "<", ">"};
      for (std::string_view op : operators) {
        if (text.substr(at, op.size()) == op) {
          token.kind = TokenKind::Operator;
          token.text = std::string(op);
          at += op.size();
          break;
        }
      }
      // A new token's kind is End, so anything but Operator here means that no entry matched.
      if (token.kind != TokenKind::Operator) {
        error = "unexpected character '" + std::string(1, c) + "' at " + std::to_string(at);
        return false;
      }
    }
    tokens.push_back(std::move(token));
  }
}

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::End:
      return "end of filter";
    case TokenKind::Name:
      return "'" + token.text + "'";
    case TokenKind::Integer:
      return std::to_string(token.integer);
    case TokenKind::String:
      return "a string";
    case TokenKind::LeftParen:
      return "'('";
    case TokenKind::RightParen:
      return "')'";
    case TokenKind::And:
      return "AND";
    case TokenKind::Or:
      return "OR";
    case TokenKind::Not:
      return "NOT";
    case TokenKind::Operator:
      return "'" + token.text + "'";
  }
  return "?";
}

}  // namespace

// Recursive descent over the tokens, writing straight into the filter's nodes_. The methods that
// build nodes return the index of the node, or -1 once Fail has recorded why, and on success leave
// at_ on the first token they did not use.
class LobbyFilter::Parser {
 public:
  Parser(const std::vector<Token>& tokens, LobbyFilter& filter, std::string& error)
      : tokens_(tokens), filter_(filter), error_(error) {}

  bool Run() {
    filter_.root_ = ParseOr(0);
    if (filter_.root_ < 0) return false;
    // Anything after a complete expression is an error: in a = 1 b = 2 the parser stops at b.
    if (Peek().kind != TokenKind::End) return Fail("unexpected " + Describe(Peek()));
    return true;
  }

 private:
  const Token& Peek() const { return tokens_[at_]; }
  // Steps on but stays put on the last token, so Peek has a valid token even after the end is
  // reached.
  const Token& Next() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }

  bool Fail(const std::string& what) {
    // The first message is kept. The position is that of the current token, so Fail has to be
    // called before Next moves past the culprit.
    if (error_.empty()) error_ = what + " at " + std::to_string(Peek().position);
    return false;
  }

  static Node Branch(Kind kind, int left, int right = -1) {
    Node node;
    node.kind = kind;
    node.left = left;
    node.right = right;
    return node;
  }

  // Children are added before their parent, so a child index points to an earlier node and the
  // tree cannot contain a cycle. Indices stay valid when nodes_ reallocates, which pointers would
  // not.
  int Add(Node node) {
    if (filter_.nodes_.size() >= MAX_NODES) {
      Fail("filter is too long");
      return -1;
    }
    filter_.nodes_.push_back(std::move(node));
    return static_cast<int>(filter_.nodes_.size() - 1);
  }

  // OR binds loosest, so each side is a whole AND chain: a = 1 OR b = 2 AND c = 3 groups the last
  // two. Chains grow in the loop and not by recursion, so their length is held by MAX_NODES and
  // not by MAX_DEPTH.
  int ParseOr(std::size_t depth) {
    int left = ParseAnd(depth);
    while (left >= 0 && Peek().kind == TokenKind::Or) {
      Next();
      const int right = ParseAnd(depth);
      if (right < 0) return -1;
      left = Add(Branch(Kind::Or, left, right));
    }
    return left;
  }

  // Chains lean left. For C0 > 850 AND C0 < 1150 AND C1 != "abc" the comparisons become nodes 0, 1
  // and 3, node 2 joins 0 and 1, and node 4 joins 2 and 3 and is the root.
  int ParseAnd(std::size_t depth) {
    int left = ParseNot(depth);
    while (left >= 0 && Peek().kind == TokenKind::And) {
      Next();
      const int right = ParseNot(depth);
      if (right < 0) return -1;
      left = Add(Branch(Kind::And, left, right));
    }
    return left;
  }

  // NOT and parentheses both come back here with depth + 1, so this one check bounds the parser's
  // recursion; depths 0 to 31 pass. NOT covers only the next comparison or group, so NOT a = 1 AND
  // b = 2 negates just the first comparison.
  int ParseNot(std::size_t depth) {
    if (depth >= MAX_DEPTH) {
      Fail("filter is nested too deeply");
      return -1;
    }
    if (Peek().kind == TokenKind::Not) {
      Next();
      const int inner = ParseNot(depth + 1);
      if (inner < 0) return -1;
      return Add(Branch(Kind::Not, inner));
    }
    if (Peek().kind == TokenKind::LeftParen) {
      Next();
      const int inner = ParseOr(depth + 1);
      if (inner < 0) return -1;
      if (Peek().kind != TokenKind::RightParen) {
        Fail("expected ')' but found " + Describe(Peek()));
        return -1;
      }
      Next();
      return inner;
    }
    return ParseComparison();
  }

  // Either side of a comparison may be a property or a literal, so 850 < C0 is as valid as C0 >
  // 850.
  bool ParseOperand(Operand& operand) {
    const Token& token = Peek();
    switch (token.kind) {
      case TokenKind::Name:
        operand = {Operand::Kind::Property, token.text, 0};
        break;
      case TokenKind::Integer:
        operand = {Operand::Kind::Integer, {}, token.integer};
        break;
      case TokenKind::String:
        operand = {Operand::Kind::String, token.text, 0};
        break;
      default:
        return Fail("expected a property, a number or a string but found " + Describe(token));
    }
    Next();
    return true;
  }

  int ParseComparison() {
    Node node;
    node.kind = Kind::Compare;
    if (!ParseOperand(node.a)) return -1;
    const Token& op = Peek();
    if (op.kind != TokenKind::Operator) {
      Fail("expected a comparison but found " + Describe(op));
      return -1;
    }
    if (op.text == "=" || op.text == "==") {
      node.op = Op::Equal;
    } else if (op.text == "!=" || op.text == "<>") {
      node.op = Op::NotEqual;
    } else if (op.text == "<") {
      node.op = Op::Less;
    } else if (op.text == "<=") {
      node.op = Op::LessEqual;
    } else if (op.text == ">") {
      node.op = Op::Greater;
    } else {
      // Only >= is left, since the tokenizer yields no other operator.
      node.op = Op::GreaterEqual;
    }
    Next();
    if (!ParseOperand(node.b)) return -1;
    return Add(std::move(node));
  }

  const std::vector<Token>& tokens_;
  LobbyFilter& filter_;
  std::string& error_;
  std::size_t at_ = 0;
};

std::optional<LobbyFilter> LobbyFilter::Parse(std::string_view text, std::string& error) {
  // Fail keeps a message that is already there, so a leftover from an earlier call would hide the
  // new one.
  error.clear();
  std::vector<Token> tokens;
  if (!Tokenize(text, tokens, error)) return std::nullopt;
  // Limits the work before a tree is built: at most 256 * 4 = 1024 tokens, End included.
  if (tokens.size() > MAX_NODES * 4) {
    error = "filter is too long";
    return std::nullopt;
  }
  LobbyFilter filter;
  Parser parser(tokens, filter, error);
  if (!parser.Run()) return std::nullopt;
  return filter;
}

bool LobbyFilter::Matches(const protocol::ValueMap& properties) const {
  return root_ >= 0 && Evaluate(root_, properties) == Truth::True;
}

// A long AND or OR chain leans left, so this recursion can go deeper than MAX_DEPTH; MAX_NODES is
// what bounds it.
LobbyFilter::Truth LobbyFilter::Evaluate(int index, const protocol::ValueMap& properties) const {
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  switch (node.kind) {
    case Kind::Compare:
      return Compare(node, properties);
    case Kind::Not: {
      const Truth inner = Evaluate(node.left, properties);
      return inner == Truth::Unknown ? Truth::Unknown : (inner == Truth::True ? Truth::False : Truth::True);
    }
    case Kind::And: {
      const Truth a = Evaluate(node.left, properties);
      // False settles an AND even when the other side is unknown: with C1 missing, C0 > 850 AND C1
      // = 1 is False for C0 = 800 and Unknown for C0 = 900.
      if (a == Truth::False) return Truth::False;
      const Truth b = Evaluate(node.right, properties);
      if (b == Truth::False) return Truth::False;
      return a == Truth::True && b == Truth::True ? Truth::True : Truth::Unknown;
    }
    case Kind::Or: {
      const Truth a = Evaluate(node.left, properties);
      // The mirror of And: one true side is enough, whatever is unknown on the other.
      if (a == Truth::True) return Truth::True;
      const Truth b = Evaluate(node.right, properties);
      if (b == Truth::True) return Truth::True;
      return a == Truth::False && b == Truth::False ? Truth::False : Truth::Unknown;
    }
  }
  return Truth::Unknown;
}

namespace {

// An operand's value for comparing: a number (integral or not) or a string; none when the
// property is missing or of a type that does not compare.
struct Comparable {
  enum class Kind { None, Integer, Real, String } kind = Kind::None;
  std::int64_t integer = 0;
  double real = 0.0;
  const std::string* text = nullptr;
};

// Bools, bytes and ints all widen to a 64-bit integer, so true equals 1. A string is pointed to,
// not copied, so the result must not outlive the value. Null and the remaining types give None.
Comparable FromValue(const protocol::Value& value) {
  if (const bool* b = value.GetBool()) return {Comparable::Kind::Integer, *b ? 1 : 0, 0.0, nullptr};
  if (const std::uint8_t* byte = value.GetByte()) return {Comparable::Kind::Integer, *byte, 0.0, nullptr};
  if (const std::int32_t* number = value.GetInt()) return {Comparable::Kind::Integer, *number, 0.0, nullptr};
  if (const float* real = value.GetFloat()) return {Comparable::Kind::Real, 0, *real, nullptr};
  if (const std::string* text = value.GetString()) return {Comparable::Kind::String, 0, 0.0, text};
  return {};
}

// Reduces a comparison to -1, 0 or 1, from which all six operators can be read.
template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

LobbyFilter::Truth LobbyFilter::Compare(const Node& node, const protocol::ValueMap& properties) {
  // Text pointers lead into the node or the property map, both of which outlive this call.
  auto resolve = [&properties](const Operand& operand) -> Comparable {
    switch (operand.kind) {
      case Operand::Kind::Integer:
        return {Comparable::Kind::Integer, operand.integer, 0.0, nullptr};
      case Operand::Kind::String:
        return {Comparable::Kind::String, 0, 0.0, &operand.text};
      case Operand::Kind::Property: {
        auto it = properties.find(operand.text);
        return it == properties.end() ? Comparable{} : FromValue(it->second);
      }
    }
    return {};
  };
  const Comparable a = resolve(node.a);
  const Comparable b = resolve(node.b);
  // Decided before the operator is looked at, so even C1 != "abc" does not match a room without
  // C1.
  if (a.kind == Comparable::Kind::None || b.kind == Comparable::Kind::None) return Truth::Unknown;
  const bool aText = a.kind == Comparable::Kind::String;
  const bool bText = b.kind == Comparable::Kind::String;
  if (aText != bText) return Truth::Unknown;

  int order = 0;
  if (aText) {
    order = Order(*a.text, *b.text);
  } else if (a.kind == Comparable::Kind::Integer && b.kind == Comparable::Kind::Integer) {
    order = Order(a.integer, b.integer);
  } else {
    // With a float on either side both are compared as doubles: 850 against 850.5 gives -1. Two
    // integers take the branch above and stay exact.
    const double x = a.kind == Comparable::Kind::Integer ? static_cast<double>(a.integer) : a.real;
    const double y = b.kind == Comparable::Kind::Integer ? static_cast<double>(b.integer) : b.real;
    order = Order(x, y);
  }
  bool holds = false;
  switch (node.op) {
    case Op::Equal:
      holds = order == 0;
      break;
    case Op::NotEqual:
      holds = order != 0;
      break;
    case Op::Less:
      holds = order < 0;
      break;
    case Op::LessEqual:
      holds = order <= 0;
      break;
    case Op::Greater:
      holds = order > 0;
      break;
    case Op::GreaterEqual:
      holds = order >= 0;
      break;
  }
  return holds ? Truth::True : Truth::False;
}

}  // namespace roomserver
