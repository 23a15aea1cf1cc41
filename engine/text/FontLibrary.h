#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open fonts by family and pixel size. A family is a font file name without ".ttf" in the
// font folder ("NanumGothic"); bold uses "<family>Bold.ttf" when it exists and the regular
// file made bold otherwise. A family that cannot be opened falls back to the default family,
// with one log line per family.
class FontLibrary {
 public:
  static constexpr std::string_view DEFAULT_FAMILY = "NanumGothic";

  static FontLibrary& Global();
  // Debian's fonts-nanum folder; NINJA_FONT_DIR overrides it.
  static std::filesystem::path FontFolder();

  ~FontLibrary();

  // Null only when not even the default family opens.
  TTF_Font* Get(std::string_view family, int pixelSize, bool bold);

 private:
  FontLibrary() = default;
  TTF_Font* Open(const std::string& family, int pixelSize, bool bold);

  bool ready_ = false;
  bool failed_ = false;
  std::vector<TTF_Font*> opened_;                                  // owned; closed with the library
  std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;  // a fallback may appear under several keys
  std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
