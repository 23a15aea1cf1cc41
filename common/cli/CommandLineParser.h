#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace common::cli {

// One program's flags and options, read by CLI11. Handlers run in command-line order, as each
// flag or option is read; an option's value is handed over verbatim (it may begin with "-").
// A program keeps its own words for what is wrong: the parser only reports which argument.
class CommandLineParser {
 public:
  // Takes an option's value; returns the message that refuses it, or an empty text.
  using TakeValue = std::function<std::string(const std::string& value)>;

  CommandLineParser();
  ~CommandLineParser();
  CommandLineParser(const CommandLineParser&) = delete;
  CommandLineParser& operator=(const CommandLineParser&) = delete;

  // `names`: "--trace", or several separated by commas ("-h,--help"). A flag that `stops`
  // ends the reading: what follows it is neither read nor refused.
  void Flag(const std::string& names, std::function<void()> set, bool stops = false);
  // An option with one value; given again, it is handed each value in turn.
  void Option(const std::string& name, TakeValue take);

  struct Outcome {
    // The first refusal: a handler's message, or "--name needs a value" for an option that ends
    // the line without its value. Empty when nothing was refused.
    std::string error;
    // Arguments that are no flag or option of this program (unknown options and positional
    // words), in command-line order; a program with positional arguments reads them here.
    std::vector<std::string> extras;
  };
  Outcome Parse(const std::vector<std::string>& args);

 private:
  std::unique_ptr<CLI::App> app_;
  std::string error_;     // the first refusal of the current Parse
  bool stopped_ = false;  // a stopping flag was read
};

}  // namespace common::cli
