#include "common/cli/CommandLineParser.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace common::cli {

CommandLineParser::CommandLineParser() : app_(std::make_unique<CLI::App>()) {
  // The programs print their own usage and words; unknown arguments are the caller's to judge.
  app_->set_help_flag();
  app_->allow_extras();
}

CommandLineParser::~CommandLineParser() = default;

void CommandLineParser::Flag(const std::string& names, std::function<void()> set, bool stops) {
  app_->add_flag_callback(names,
                          [this, set = std::move(set), stops] {
                            if (stopped_ || !error_.empty()) return;
                            set();
                            stopped_ = stops;
                          })
      ->trigger_on_parse()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void CommandLineParser::Option(const std::string& name, TakeValue take) {
  app_->add_option(name,
                   [this, take = std::move(take)](const CLI::results_t& values) {
                     if (stopped_ || !error_.empty() || values.empty()) return true;
                     error_ = take(values.back());
                     return true;
                   })
      ->trigger_on_parse()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CommandLineParser::Outcome CommandLineParser::Parse(const std::vector<std::string>& args) {
  error_.clear();
  stopped_ = false;
  Outcome outcome;
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 reads from the back
  try {
    app_->parse(reversed);
  } catch (const CLI::ArgumentMismatch& mismatch) {
    // Values are taken verbatim, so only an option that ends the line can lack its value.
    if (error_.empty() && !stopped_) error_ = args.empty() ? mismatch.what() : args.back() + " needs a value";
  } catch (const CLI::ParseError& error) {
    if (error_.empty() && !stopped_) error_ = error.what();
  }
  outcome.error = error_;
  if (!stopped_) outcome.extras = app_->remaining();
  return outcome;
}

}  // namespace common::cli
