/*
 * Reads the game's arguments into a CommandLine, or gives nothing back and one error text. Parse
 * works in two passes: a loop handles each flag by itself, checking the form and range of its
 * value, and the checks after it refuse combinations that make no sense together. The small
 * parsers at the top accept a value only when all of its text was used. No check looks at the
 * disk, so a missing map or input file shows up later.
 */
#include "apps/ninja/CommandLine.h"

#include <charconv>
#include <cmath>

#include "game/core/ResourcePaths.h"

namespace apps {
namespace {

// True only when the whole text is one whole number that fits T. Blanks or a plus sign in front
// fail. "12x" fails too but has already written 12, so callers use the value only after a true
// result.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  return code == std::errc() && end == text.data() + text.size();
}

// from_chars also reads "inf" and "nan" as numbers, hence the isfinite test. It works on a pointer
// range, so a part of a longer string needs no terminating zero.
bool ParseFinite(std::string_view text, float& value) {
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  return code == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// "x,y" in world units.
std::optional<engine::Vec2> ParsePoint(const std::string& text) {
  // Splits at the first comma: "1.5,-2" gives (1.5, -2), while "1,2,3" fails because "2,3" isn't
  // one number. An empty half fails as well.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  engine::Vec2 point;
  const std::string_view all(text);
  if (!ParseFinite(all.substr(0, comma), point.x) || !ParseFinite(all.substr(comma + 1), point.y)) return std::nullopt;
  return point;
}

// "S-N" as a story map code; INVALID when it is not one.
int ParseStage(const std::string& text) {
  // Splits at the first dash, so "2-8" is season 2, stage 8, and a leading minus leaves the season
  // empty and fails. The numbers' range is left to FromSeasonStage.
  const std::size_t dash = text.find('-');
  int season = 0;
  int stage = 0;
  if (dash == std::string::npos || !ParseWhole(text.substr(0, dash), season) || !ParseWhole(text.substr(dash + 1), stage)) {
    return game::StoryMapCode::INVALID;
  }
  return game::StoryMapCode::FromSeasonStage(season, stage);
}

}  // namespace

// The defaults in this text are typed by hand and have to follow the fields they describe.
const char* CommandLine::Usage() {
  return "usage: ninja [--headless] [--scene NAME | --check-scene | --map PATH | --stage S-N [--training]]\n"
         "             [--frames N] [--input FILE] [--assets-extra DIR]... [--spawn X,Y] [--trace] [--record FILE]\n"
         "             [--screenshot FILE] [--width W] [--height H] [--fullscreen]\n"
         "  --headless         run without window or sound and print what happens as JSON lines\n"
         "  --scene NAME       the scene to start in (default: the boot scene, then the main screen)\n"
         "  --check-scene      start in the visual check scene (controls, sprites, text, widgets)\n"
         "  --map PATH         play the map template PATH (e.g. a story map) with the ninja\n"
         "  --stage S-N        play story stage N of season S (1-1 to 2-8) in the story stage scene\n"
         "  --training         with --stage: practise the stage in the training scene instead\n"
         "  --assets-extra DIR a further folder searched for templates and maps (repeatable)\n"
         "  --spawn X,Y        where the ninja starts (default: the map's SpawnPoint, else the\n"
         "                     first of its SpawnPoints)\n"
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
         "In a window F12 saves a screenshot into the data folder's screenshots/.\n";
}

// A repeated flag overwrites its earlier value, except --assets-extra, which collects folders in
// the order given. --help only sets a field and the loop goes on, so a wrong flag after it is
// still an error.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves i on to the value, so the loop doesn't read it as a flag. The next argument is taken
    // as it is: "--scene --trace" starts a scene named "--trace".
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    auto text = [&](std::string& into) {
      const std::string* given = value();
      if (given == nullptr) return false;
      into = *given;
      return true;
    };
    // Writes into the field only after the range check, with both limits allowed.
    auto size = [&](int& into) {
      const std::string* given = value();
      if (given == nullptr) return false;
      int pixels = 0;
      if (!ParseWhole(*given, pixels) || pixels < MIN_WINDOW_SIZE || pixels > MAX_WINDOW_SIZE) {
        error = flag + " needs a whole number of pixels from " + std::to_string(MIN_WINDOW_SIZE) + " to " +
                std::to_string(MAX_WINDOW_SIZE) + ", not \"" + *given + "\"";
        return false;
      }
      into = pixels;
      return true;
    };
    bool ok = true;
    if (flag == "--headless") {
      line.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      line.help = true;
    } else if (flag == "--scene") {
      ok = text(line.scene);
    } else if (flag == "--check-scene") {
      line.checkScene = true;
    } else if (flag == "--map") {
      ok = text(line.map);
    } else if (flag == "--stage") {
      const std::string* given = value();
      ok = given != nullptr;
      // Assigns and tests in one step. A stage of 0 means none was given, which the checks after
      // the loop rely on.
      if (ok && (line.stage = ParseStage(*given)) == game::StoryMapCode::INVALID) {
        error = "--stage needs a story stage as SEASON-STAGE, 1-1 to 2-8, not \"" + *given + "\"";
        ok = false;
      }
    } else if (flag == "--training") {
      line.training = true;
    } else if (flag == "--assets-extra") {
      // Adds an empty entry and fills it in place. If the value is missing the entry stays empty,
      // but the whole line is then dropped.
      ok = text(line.assetFolders.emplace_back());
    } else if (flag == "--spawn") {
      const std::string* given = value();
      ok = given != nullptr;
      if (ok && !(line.spawn = ParsePoint(*given))) {
        error = "--spawn needs two numbers as X,Y (world units), not \"" + *given + "\"";
        ok = false;
      }
    } else if (flag == "--trace") {
      line.trace = true;
    } else if (flag == "--record") {
      ok = text(line.recordFile);
    } else if (flag == "--frames") {
      const std::string* given = value();
      ok = given != nullptr;
      std::int64_t frames = 0;
      if (ok && (!ParseWhole(*given, frames) || frames < 0)) {
        error = "--frames needs a whole number of at least 0, not \"" + *given + "\"";
        ok = false;
      }
      line.frames = frames;
      // Tells an explicit "--frames 0" from no --frames at all.
      line.framesGiven = true;
    } else if (flag == "--input") {
      ok = text(line.inputFile);
    } else if (flag == "--screenshot") {
      ok = text(line.screenshotFile);
    } else if (flag == "--width") {
      ok = size(line.width);
    } else if (flag == "--height") {
      ok = size(line.height);
    } else if (flag == "--fullscreen") {
      line.fullscreen = true;
    } else {
      error = "unknown option \"" + flag + "\"";
      ok = false;
    }
    if (!ok) return std::nullopt;
  }
  // Counts the starts that were given by adding truth values: --map with --stage makes 2 and is
  // refused, while none at all is fine. An empty scene or map name counts as not given.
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
  // With both flags present the message names --trace. This runs before the headless check, so a
  // lone --trace is first told about --map and, once that is added, about --headless.
  if (line.map.empty() && (line.trace || line.spawn)) {
    error = std::string(line.trace ? "--trace" : "--spawn") + " needs --map";
    return std::nullopt;
  }
  if (line.headless && !line.recordFile.empty()) {
    error = "--record records play in a window; replay the file with --headless --input";
    return std::nullopt;
  }
  if (!line.headless && (line.trace || !line.inputFile.empty())) {
    error = std::string(line.trace ? "--trace prints" : "--input replays into") + " a headless run; add --headless";
    return std::nullopt;
  }
  return line;
}

}  // namespace apps
