// ninja-map-check [--assets DIR] [--extra DIR]... [MAP...]
//
// Checks the game's maps: every map under the asset folder's Story, Tutorial and Multi
// folders, or the maps named (template paths such as "Multi/Racing/RacingMap1"). Prints one
// line per problem, "<map>: <object>: <problem>", and exits with 1 when there is any.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"
#include "tools/map_check/MapChecker.h"

namespace {

constexpr const char* USAGE =
    "usage: ninja-map-check [--assets DIR] [--extra DIR]... [MAP...]\n"
    "  --assets DIR  the folder the maps' paths are in (default: the game's assets)\n"
    "  --extra DIR   a further folder for the templates the maps use (repeatable)\n"
    "  MAP           a map's template path, e.g. Multi/Racing/RacingMap1 (default: every map\n"
    "                under Story, Tutorial and Multi)\n";

// Returns 2 so that a script can tell a bad command line from maps with problems, which give 1.
// The text goes to stderr, apart from the results on stdout.
int Usage(const std::string& error) {
  std::fprintf(stderr, "ninja-map-check: %s\n%s", error.c_str(), USAGE);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  tools::CheckOptions options{.assetDirectory = engine::AssetDirectory(), .extraDirectories = {}};
  std::vector<std::string> maps;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--assets" || arg == "--extra") {
      // The folder is checked through i + 1 first; the ++i below then consumes it, so the loop
      // does not read it as a map name.
      if (i + 1 >= argc) return Usage(arg + " needs a folder");
      std::error_code code;
      if (!std::filesystem::is_directory(argv[i + 1], code)) {
        return Usage("no folder \"" + std::string(argv[i + 1]) + "\"");
      }
      if (arg == "--assets") {
        // A repeated --assets replaces the earlier folder, while --extra adds to the list in the
        // order given.
        options.assetDirectory = argv[++i];
      } else {
        options.extraDirectories.emplace_back(argv[++i]);
      }
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (arg.starts_with("-")) {
      return Usage("unknown option " + arg);
    } else {
      maps.push_back(arg);
    }
  }
  // Done after the whole command line is read, so --assets counts wherever it stands. If the
  // search finds nothing either, that is a usage error rather than a successful run over zero
  // maps.
  if (maps.empty()) maps = tools::FindMaps(options.assetDirectory);
  if (maps.empty()) return Usage("no maps under " + options.assetDirectory.string());

  engine::Log::SetStderrEnabled(false);  // the log's lines come back as problems
  std::size_t failed = 0;
  for (const std::string& map : maps) {
    const std::optional<tools::MapKind> kind = tools::KindOf(map);
    // A path with no kind counts as failed, and the remaining maps are still checked.
    if (!kind) {
      std::printf("%s: not a map the game plays (Story/, Tutorial/, Multi/Room, Multi/Racing/, Multi/Survival/)\n",
                  map.c_str());
      ++failed;
      continue;
    }
    const std::vector<tools::Problem> problems = tools::CheckMap(map, *kind, options);
    for (const tools::Problem& problem : problems) {
      if (problem.object.empty()) {
        std::printf("%s: %s\n", map.c_str(), problem.text.c_str());
      } else {
        std::printf("%s: %s: %s\n", map.c_str(), problem.object.c_str(), problem.text.c_str());
      }
    }
    if (problems.empty()) {
      // A string_view need not end in a null character, which %s requires, hence the copy into a
      // string.
      std::printf("ok %s (%s)\n", map.c_str(), std::string(tools::KindName(*kind)).c_str());
    } else {
      ++failed;
    }
  }
  // The second number counts maps, not problems: a map with three problems adds one.
  std::printf("%zu maps checked, %zu with problems\n", maps.size(), failed);
  return failed == 0 ? 0 : 1;
}
