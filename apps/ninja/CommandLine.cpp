/*
 * Reads the game's command line into a CommandLine, or gives back nothing and one error message.
 * Each option registers a callback that checks its own value and writes it into the result,
 * returning an empty string when it is satisfied. Once the parser has gone through the arguments,
 * a second stage checks what single options cannot know: which of them exclude or need each other.
 * A caller therefore gets a line that has passed both stages or none at all.
 */
#include "apps/ninja/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "common/cli/CommandLineParser.h"
#include "game/core/ResourcePaths.h"

namespace apps {
namespace {

// Accepts the text only if the number uses up all of it: "12" passes, while "12px", " 12", "+12"
// and an empty text fail. Callers parse into a local or give up on failure.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  return code == std::errc() && end == text.data() + text.size();
}

// from_chars also reads "inf" and "nan", which would make a useless position, so these are refused
// by isfinite.
bool ParseFinite(std::string_view text, float& value) {
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  return code == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// "x,y" in world units.
std::optional<engine::Vec2> ParsePoint(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  engine::Vec2 point;
  const std::string_view all(text);
  // Split at the first comma: "1.5,-2" gives 1.5 and -2. In "1,2,3" the second part is "2,3",
  // which is not one number, so the point is refused.
  if (!ParseFinite(all.substr(0, comma), point.x) || !ParseFinite(all.substr(comma + 1), point.y)) return std::nullopt;
  return point;
}

// "S-N" as a story map code; INVALID when it is not one.
int ParseStage(const std::string& text) {
  // The first dash splits the text: "2-8" is season 2, stage 8. With a leading dash, as in "-1-2",
  // the season part is empty and fails.
  const std::size_t dash = text.find('-');
  int season = 0;
  int stage = 0;
  if (dash == std::string::npos || !ParseWhole(text.substr(0, dash), season) ||
      !ParseWhole(text.substr(dash + 1), stage)) {
    return game::StoryMapCode::INVALID;
  }
  // Only the form has been checked so far; whether such a season and stage exist is left to
  // FromSeasonStage, whose INVALID is passed on to the caller.
  return game::StoryMapCode::FromSeasonStage(season, stage);
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: ninja [--headless] [--scene NAME | --check-scene | --map PATH | --stage S-N [--training]]\n"
         "             [--frames N] [--input FILE] [--assets-extra DIR]... [--spawn X,Y] [--trace] [--record FILE]\n"
         "             [--screenshot FILE] [--width W] [--height H] [--fullscreen] [--profile NAME]\n"
         "             [--room-server HOST:PORT]\n"
         "  --headless         run without window or sound and print what happens as JSON lines\n"
         "  --scene NAME       the scene to start in (default: the boot scene, then the main screen)\n"
         "  --check-scene      start in the visual check scene (controls, sprites, text, widgets)\n"
         "  --map PATH         play the map template PATH (e.g. a story map) with the ninja; a match\n"
         "                     map plays as its race once the start line opens: the line is gone, a\n"
         "                     failure goes back to the start, and the goal logs when it is reached\n"
         "  --stage S-N        play story stage N of season S (1-1 to 2-8) in the story stage scene\n"
         "  --training         with --stage: practise the stage in the training scene instead\n"
         "  --assets-extra DIR a further folder searched for templates and maps (repeatable)\n"
         "  --spawn X,Y        where the ninja starts (default: the map's SpawnPoint, else the\n"
         "                     first of its SpawnPoints)\n"
         "  --real-time        headless: every frame lasts its frame time in real time\n"
         "  --trace            headless with --map: print the ninja's state at every physics step\n"
         "                     (it is always printed at the end and at the script's marks)\n"
         "  --record FILE      in a window: write the keys pressed and released as an input script\n"
         "                     (game time then runs at a fixed 1/60 s per frame, as headless)\n"
         "  --frames N         frames to run (headless default: the input script's end line, else\n"
         "                     120; in a window: until it closes)\n"
         "  --input FILE       scripted input, one JSON object per line (headless)\n"
         "  --screenshot FILE  save the last frame as a PNG (in a window, or drawn offscreen headless)\n"
         "  --width W          window width in pixels (default 540)\n"
         "  --height H         window height in pixels (default 1110)\n"
         "  --fullscreen       fill the screen\n"
         "  --profile NAME     play as another player on this machine: settings, device identity and\n"
         "                     log in the data folder's profiles/NAME (letters, digits, - and _)\n"
         "  --room-server HOST:PORT  the room server for online play (default: $NINJA_ROOM_ADDRESS\n"
         "                     and $NINJA_ROOM_PORT, else 127.0.0.1:7420, where play.sh starts one)\n"
         "In a window F12 saves a screenshot into the data folder's screenshots/.\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  common::cli::CommandLineParser parser;
  // The helpers below capture the target by reference. The targets are members of `line`, which
  // lives until after Parse, when the callbacks have run.
  auto flag = [&](const char* names, bool& into) { parser.Flag(names, [&into] { into = true; }); };
  // Takes any value, even an empty one. The checks further down treat an empty string as an option
  // that was not given.
  auto text = [&](const char* name, std::string& into) {
    parser.Option(name, [&into](const std::string& value) {
      into = value;
      return std::string();
    });
  };
  auto size = [&](const char* name, int& into) {
    parser.Option(name, [name, &into](const std::string& value) {
      int pixels = 0;
      // The limits are tested on a local number, so the default width or height stays in place
      // when the value is refused.
      if (!ParseWhole(value, pixels) || pixels < MIN_WINDOW_SIZE || pixels > MAX_WINDOW_SIZE) {
        return std::string(name) + " needs a whole number of pixels from " + std::to_string(MIN_WINDOW_SIZE) + " to " +
               std::to_string(MAX_WINDOW_SIZE) + ", not \"" + value + "\"";
      }
      into = pixels;
      return std::string();
    });
  };
  flag("--headless", line.headless);
  flag("-h,--help", line.help);
  text("--scene", line.scene);
  flag("--check-scene", line.checkScene);
  text("--map", line.map);
  parser.Option("--stage", [&](const std::string& value) {
    // Stored before it is tested; a refused value does no harm, because the error discards the
    // whole line.
    line.stage = ParseStage(value);
    if (line.stage != game::StoryMapCode::INVALID) return std::string();
    return "--stage needs a story stage as SEASON-STAGE, 1-1 to 2-8, not \"" + value + "\"";
  });
  flag("--training", line.training);
  parser.Option("--assets-extra", [&](const std::string& value) {
    // Appended rather than replaced, so the option can be repeated and the folders keep the order
    // in which they were given.
    line.assetFolders.push_back(value);
    return std::string();
  });
  parser.Option("--spawn", [&](const std::string& value) {
    line.spawn = ParsePoint(value);
    if (line.spawn) return std::string();
    return "--spawn needs two numbers as X,Y (world units), not \"" + value + "\"";
  });
  flag("--trace", line.trace);
  flag("--real-time", line.realTime);
  text("--record", line.recordFile);
  parser.Option("--frames", [&](const std::string& value) {
    std::int64_t frames = 0;
    // Tells a given count from the default, which --frames 0 could not do by its number alone.
    line.framesGiven = true;
    if (!ParseWhole(value, frames) || frames < 0) {
      return "--frames needs a whole number of at least 0, not \"" + value + "\"";
    }
    line.frames = frames;
    return std::string();
  });
  text("--input", line.inputFile);
  text("--screenshot", line.screenshotFile);
  size("--width", line.width);
  size("--height", line.height);
  flag("--fullscreen", line.fullscreen);
  parser.Option("--profile", [&](const std::string& value) {
    // The name becomes a folder name: nothing that could leave the profiles folder.
    const bool plain =
        !value.empty() && value.size() <= MAX_PROFILE_CHARACTERS && std::all_of(value.begin(), value.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
        });
    if (!plain) {
      return "--profile needs a name of 1 to " + std::to_string(MAX_PROFILE_CHARACTERS) +
             " letters, digits, - or _, not \"" + value + "\"";
    }
    line.profile = value;
    return std::string();
  });
  parser.Option("--room-server", [&](const std::string& value) {
    // The last colon is taken, so a host may contain colons itself: "[::1]:7420" gives the host
    // "[::1]" and the port 7420.
    const std::size_t colon = value.rfind(':');
    const std::string host = colon == std::string::npos ? std::string() : value.substr(0, colon);
    int port = 0;
    const bool plainHost = !host.empty() && std::none_of(host.begin(), host.end(), [](char c) {
      return std::isspace(static_cast<unsigned char>(c)) != 0 || std::iscntrl(static_cast<unsigned char>(c)) != 0;
    });
    // The host is tested first. Without a colon it is empty, so the test ends there and the
    // substring after the colon is never taken. Port 0 is refused, since a client needs an actual
    // port to connect to.
    if (!plainHost || !ParseWhole(value.substr(colon + 1), port) || port < 1 || port > 65535) {
      return "--room-server needs HOST:PORT with a port from 1 to 65535, not \"" + value + "\"";
    }
    line.roomServerHost = host;
    // Cannot lose anything: the port has just been limited to 65535.
    line.roomServerPort = static_cast<std::uint16_t>(port);
    return std::string();
  });

  const common::cli::CommandLineParser::Outcome outcome = parser.Parse(args);
  error = outcome.error;
  // The game takes no bare arguments, so any leftover is an error; the first one is named, unless
  // an option has already failed.
  if (error.empty() && !outcome.extras.empty()) error = "unknown option \"" + outcome.extras.front() + "\"";
  if (!error.empty()) return std::nullopt;
  // Adds up how many starts were named, each counting as 0 or 1: --map with --stage makes 2 and is
  // refused. None at all is fine and leaves the default start. A stage of 0 means that --stage was
  // not given.
  if (static_cast<int>(line.checkScene) + static_cast<int>(!line.scene.empty()) + static_cast<int>(!line.map.empty()) +
          static_cast<int>(line.stage != 0) >
      1) {
    error = "--check-scene, --scene, --map and --stage each name a start; give one";
    return std::nullopt;
  }
  if (line.training && line.stage == 0) {
    error = "--training needs --stage";
    return std::nullopt;
  }
  // Both concern the ninja placed in a map started by --map. When both are given without it, the
  // message names --trace.
  if (line.map.empty() && (line.trace || line.spawn)) {
    error = std::string(line.trace ? "--trace" : "--spawn") + " needs --map";
    return std::nullopt;
  }
  // Recording takes the keys of a window, which a headless run does not have.
  if (line.headless && !line.recordFile.empty()) {
    error = "--record records play in a window; replay the file with --headless --input";
    return std::nullopt;
  }
  // The opposite case: scripted input and the trace belong to a headless run. This test follows
  // the one for --map, so --trace with neither option complains about the map first.
  if (!line.headless && (line.trace || !line.inputFile.empty())) {
    error = std::string(line.trace ? "--trace prints" : "--input replays into") + " a headless run; add --headless";
    return std::nullopt;
  }
  return line;
}

}  // namespace apps
