/*
 * Drives the parser through callbacks that note each call in a list, so the tests can check both
 * which values were handed over and in what order. Parse itself returns the error text and the
 * arguments it did not recognise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cli/CommandLineParser.h"

namespace common::cli::testing {
namespace {

using Args = std::vector<std::string>;

// A parser with a flag, a stopping flag and two options that record what they are handed, in order.
struct Recorder {
  // The callbacks hold this object's address, so a Recorder must stay where it was built and not
  // be copied or moved.
  Recorder() {
    parser.Flag("-v,--verbose", [this] { seen.push_back("verbose"); });
    parser.Flag(
        "-h,--help", [this] { seen.push_back("help"); }, true);
    parser.Option("--name", [this](const std::string& value) {
      seen.push_back("name=" + value);
      return std::string();
    });
    // An option callback accepts a value by returning an empty string; other text becomes the
    // parser's error. The value is noted before it is judged, so a refused "many" still appears in
    // seen.
    parser.Option("--count", [this](const std::string& value) {
      seen.push_back("count=" + value);
      return value == "many" ? "--count wants a number, not \"" + value + "\"" : std::string();
    });
  }
  CommandLineParser parser;
  std::vector<std::string> seen;
};

TEST(CommandLineParserTest, HandsOverEveryValueVerbatimInCommandLineOrder) {
  Recorder r;
  // The word after an option is its value even if it starts with a dash: the second --name takes
  // "--count", which therefore does not ask for a number.
  const auto outcome = r.parser.Parse({"--name", "-1,2", "-v", "--count", "3", "--name", "--count", "--verbose"});
  EXPECT_EQ(outcome.error, "");
  EXPECT_TRUE(outcome.extras.empty());
  EXPECT_EQ(r.seen, (Args{"name=-1,2", "verbose", "count=3", "name=--count", "verbose"}));
}

TEST(CommandLineParserTest, KeepsWhatItDoesNotKnowInOrder) {
  Recorder r;
  const auto outcome = r.parser.Parse({"grant", "--fly", "--name", "x", "A", "-q"});
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.extras, (Args{"grant", "--fly", "A", "-q"}));
  EXPECT_EQ(r.seen, (Args{"name=x"}));
}

TEST(CommandLineParserTest, TheFirstRefusalIsReportedAndNothingIsTakenAfterIt) {
  const struct {
    Args args;
    std::string error;
    Args seen;
  } cases[] = {
      {{"--name"}, "--name needs a value", {}},
      {{"--verbose", "--count"}, "--count needs a value", {"verbose"}},
      {{"--count", "many", "--name", "x"}, "--count wants a number, not \"many\"", {"count=many"}},
      {{"--count", "many", "--name"}, "--count wants a number, not \"many\"", {"count=many"}},
      {{"--count", "many", "--help"}, "--count wants a number, not \"many\"", {"count=many"}},
  };
  for (const auto& c : cases) {
    // A new Recorder for each case, so seen starts empty.
    Recorder r;
    EXPECT_EQ(r.parser.Parse(c.args).error, c.error) << c.args.front();
    EXPECT_EQ(r.seen, c.seen) << c.args.front();
  }
}

TEST(CommandLineParserTest, AStoppingFlagEndsTheReading) {
  Recorder r;
  // Each word after -h would leave a trace if it were read: "many" is refused, --fly is an extra
  // and the last --name lacks a value.
  const auto outcome = r.parser.Parse({"--name", "a", "-h", "--count", "many", "--fly", "--name"});
  EXPECT_EQ(outcome.error, "");
  EXPECT_TRUE(outcome.extras.empty());
  EXPECT_EQ(r.seen, (Args{"name=a", "help"}));
}

}  // namespace
}  // namespace common::cli::testing
