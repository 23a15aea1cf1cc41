/*
 * Hands out SDL_ttf fonts through a cache keyed by family, pixel size and bold. Get starts SDL_ttf
 * on the first request, looks the key up, and otherwise has Open load the file. The library owns
 * the fonts it returns, so callers must not close them.
 */
#include "engine/text/FontLibrary.h"

#include <SDL_ttf.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

FontLibrary& FontLibrary::Global() {
  static FontLibrary library;
  return library;
}

std::filesystem::path FontLibrary::FontFolder() {
  if (const char* overridden = std::getenv("NINJA_FONT_DIR"); overridden != nullptr && *overridden != '\0') {
    return overridden;
  }
  return "/usr/share/fonts/truetype/nanum";
}

// Only opened_ is closed: a fallback puts one pointer under several keys of fonts_, and closing
// from there would free it twice. Fonts must be closed before TTF_Quit.
FontLibrary::~FontLibrary() {
  fonts_.clear();
  for (TTF_Font* font : opened_) TTF_CloseFont(font);
  opened_.clear();
  if (ready_) TTF_Quit();
}

TTF_Font* FontLibrary::Open(const std::string& family, int pixelSize, bool bold) {
  const std::filesystem::path folder = FontFolder();
  const std::filesystem::path boldFile = folder / (family + "Bold.ttf");
  const bool boldFileExists = bold && std::filesystem::exists(boldFile);
  const std::filesystem::path file = boldFileExists ? boldFile : folder / (family + ".ttf");
  TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
  if (font == nullptr) return nullptr;
  opened_.push_back(font);
  if (bold && !boldFileExists) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  return font;
}

TTF_Font* FontLibrary::Get(std::string_view family, int pixelSize, bool bold) {
  if (failed_) return nullptr;
  if (!ready_) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("Fonts: SDL_ttf does not start: ") + TTF_GetError());
      failed_ = true;
      return nullptr;
    }
    ready_ = true;
  }
  pixelSize = std::max(pixelSize, 1);
  const std::string name = family.empty() ? std::string(DEFAULT_FAMILY) : std::string(family);
  const auto key = std::make_tuple(name, pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = Open(name, pixelSize, bold);
  if (font == nullptr) {
    if (reported_.insert(name).second) {
      Log::Error("Fonts: cannot open '" + name + "' in " + FontFolder().string() + ": " + TTF_GetError());
    }
    // The recursion below ends here, as the default family returns null instead of calling Get
    // again. With no font cached at all, failed_ makes later calls return at once.
    if (name == DEFAULT_FAMILY) {
      if (fonts_.empty()) failed_ = true;
      return nullptr;
    }
    font = Get(DEFAULT_FAMILY, pixelSize, bold);
    if (font == nullptr) return nullptr;
  }
  // Stored under the requested key, so a missing family goes through its fallback once per size
  // and weight.
  fonts_.emplace(key, font);
  return font;
}

}  // namespace engine
