/*
 * Writes through a logger to files, to stderr and to sinks, and compares the exact text that
 * arrives. The constructor takes the stderr format first and the file format second, and each
 * output can be checked alone because stderr can be switched off. Files live in a scratch folder
 * that belongs to the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/log/Logger.h"
#include "tests/support/ScratchFolder.h"

namespace common::log::testing {
namespace {

using Format = LineFormat;

// A scratch folder, removed afterwards.
class LoggerTest : public ::testing::Test {
 protected:
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test_support::ScratchFolder scratch_{"logger-test"};
  // Initialised from scratch_, so it has to be declared after it.
  const std::filesystem::path folder_ = scratch_.Path();
};

TEST_F(LoggerTest, EachLineFormatShapesTheLines) {
  const struct {
    Format format;
    Level level;
    const char* line;  // a regular expression
  } cases[] = {
      {{Format::Stamp::None, Format::Word::Bracketed}, Level::Debug, R"(\[debug\] the text %s \{\}\n)"},
      {{Format::Stamp::LocalSeconds, Format::Word::Bracketed},
       Level::Error,
       R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[error\] the text %s \{\}\n)"},
      {{Format::Stamp::UtcSeconds, Format::Word::Upper},
       Level::Info,
       R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ INFO the text %s \{\}\n)"},
      {{Format::Stamp::UtcSeconds, Format::Word::Upper},
       Level::Error,
       R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ ERROR the text %s \{\}\n)"},
      {{Format::Stamp::UtcMilliseconds, Format::Word::Lower},
       Level::Warning,
       R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z warning the text %s \{\}\n)"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The test does not make the "logs" folder itself, so OpenFile has to create it. Each case
    // gets its own file because an existing one would be appended to.
    const std::filesystem::path file = folder_ / "logs" / ("case" + std::to_string(n++) + ".log");
    Logger logger("test", Format{}, c.format);
    logger.SetStderrEnabled(false);
    ASSERT_TRUE(logger.OpenFile(file));
    // The text is written as it is: no formatting of its own braces or percent signs.
    logger.Write(c.level, "the text %s {}");
    logger.CloseFile();
    logger.Write(c.level, "after closing");
    // regex_match has to cover the whole file, so an "after closing" line would fail the test too.
    EXPECT_TRUE(std::regex_match(Read(file), std::regex(c.line))) << Read(file);
  }
}

TEST_F(LoggerTest, AFileIsAppendedTo) {
  const std::filesystem::path file = folder_ / "app.log";
  for (const char* text : {"first", "second"}) {
    // The logger is destroyed at the end of each round, so the second one opens a file that
    // already has a line.
    Logger logger("test", Format{}, Format{});
    logger.SetStderrEnabled(false);
    ASSERT_TRUE(logger.OpenFile(file));
    logger.Write(Level::Debug, text);
  }
  EXPECT_EQ(Read(file), "[debug] first\n[debug] second\n");
}

TEST_F(LoggerTest, StderrCarriesItsFormatUntilSwitchedOff) {
  Logger logger("test", Format{Format::Stamp::None, Format::Word::Lower});
  ::testing::internal::CaptureStderr();
  logger.Write(Level::Info, "shown");
  logger.SetStderrEnabled(false);
  logger.Write(Level::Info, "hidden");
  logger.SetStderrEnabled(true);
  logger.Write(Level::Error, "shown again");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "info shown\nerror shown again\n");
}

TEST_F(LoggerTest, AFileThatCannotBeOpenedIsReportedOnStderrEvenWhenItIsOff) {
  std::ofstream(folder_ / "plain") << "not a folder";
  Logger logger("test", Format{});
  logger.SetStderrEnabled(false);
  ::testing::internal::CaptureStderr();
  // "plain" is a regular file, so no folder can be made in its place and opening must fail.
  const std::filesystem::path file = folder_ / "plain" / "app.log";
  EXPECT_FALSE(logger.OpenFile(file));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] cannot open log file \"" + file.string() + "\"\n");
}

TEST_F(LoggerTest, SinksSeeEveryLineInOrderAndMayRemoveThemselves) {
  Logger logger("test", Format{});
  logger.SetStderrEnabled(false);
  std::vector<std::string> seen;
  int once = 0;
  // The sink's number is known only after AddSink returns. The callback captures once by reference
  // and reads it when the first line arrives, by which time it is set.
  once = logger.AddSink([&](Level, const std::string& text) {
    seen.push_back("once:" + text);
    logger.RemoveSink(once);
  });
  logger.AddSink([&](Level level, const std::string& text) {
    seen.push_back((level == Level::Error ? "error:" : "other:") + text);
    // The check for "a" keeps the nested line from triggering another one without end. Sinks
    // therefore run where both Write and RemoveSink can be called again: a plain mutex held around
    // them would deadlock.
    if (text == "a") logger.Write(Level::Debug, "from a sink");
  });
  logger.Write(Level::Error, "a");
  logger.Write(Level::Info, "b");
  // For "a", the first sink notes it and removes itself, then the second notes it and writes the
  // nested line, which only the second still sees. "b" follows once that is done.
  EXPECT_EQ(seen, (std::vector<std::string>{"once:a", "error:a", "other:from a sink", "other:b"}));
}

}  // namespace
}  // namespace common::log::testing
