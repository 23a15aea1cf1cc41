/*
 * Turns sheet paths under the asset folder into SpriteSheet objects, either from an atlas JSON
 * with its PNG or from a lone PNG taken as one sprite. The atlas readers throw ContentError, which
 * ReadSpriteSheet converts into a null result and an error text. SpriteResolver builds on that:
 * Check reads a sheet directly and remembers the outcome, and only paths that pass are requested
 * from the ResourceCache. RegisterSpriteLoaders connects the cache back to this code, and
 * LoadAllSprites gathers the sheets of one folder into a sorted list.
 */
#include "engine/sprites/SpriteLoading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <system_error>

#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/sprites/JsonFields.h"
#include "engine/sprites/PngHeader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Rethrows an image problem as a ContentError on field `key`, so the message names the atlas as
// well as the image.
PngSize ReadImageSize(const JsonFields& fields, std::string_view key, const fs::path& image) {
  std::string reason;
  std::optional<PngSize> size = ReadPngSize(image, &reason);
  if (!size) fields.Fail(key, reason);
  return *size;
}

// Checks that [start, start + length) lies inside [0, limit); `startKey`/`lengthKey` name the
// fields to blame.
void CheckSpan(const JsonFields& fields, std::string_view startKey, std::string_view lengthKey, int start, int length,
               int limit, std::string_view edge) {
  if (start < 0) fields.Fail(startKey, "must not be negative");
  if (length <= 0) fields.Fail(lengthKey, "must be positive");
  if (start >= limit) {
    fields.Fail(startKey, std::to_string(start) + " lies outside the image (" + std::string(edge) + " " +
                              std::to_string(limit) + " pixels)");
  }
  // The sum is taken in 64 bits because a length near the int limit would overflow. With limit 64
  // and start 48, length 16 ends at 64 and passes, while 17 ends at 65 and is refused.
  if (std::int64_t{start} + length > limit) {
    fields.Fail(lengthKey, "the rect ends at " + std::to_string(std::int64_t{start} + length) + ", past the image's " +
                               std::string(edge) + " of " + std::to_string(limit) + " pixels");
  }
}

// Reads "pixelsPerUnit" (else `fallback`): positive, and large enough that `width` x `height`
// pixels have a finite size in world units.
float ReadPixelsPerUnit(const JsonFields& fields, float fallback, int width, int height) {
  const float pixelsPerUnit = fields.Number("pixelsPerUnit", fallback);
  if (pixelsPerUnit <= 0.0f) fields.Fail("pixelsPerUnit", "must be positive");
  // 100 pixels at 1e-37 pixels per unit would be 1e39 units, which a float can only hold as
  // infinity.
  if (!std::isfinite(static_cast<float>(width) / pixelsPerUnit) ||
      !std::isfinite(static_cast<float>(height) / pixelsPerUnit)) {
    fields.Fail("pixelsPerUnit", "is too small: the size in world units would be endless");
  }
  return pixelsPerUnit;
}

Vec2 ReadPivot(const JsonFields& fields) {
  const nlohmann::json* pivot = fields.Find("pivot");
  if (pivot == nullptr) return {0.5f, 0.5f};
  if (!pivot->is_array() || pivot->size() != 2) fields.Fail("pivot", "must be two numbers [x, y]");
  const float x = fields.AsNumber("pivot", (*pivot)[0]);
  const float y = fields.AsNumber("pivot", (*pivot)[1]);
  // AsNumber has already refused values that are not finite, so these comparisons cover what is
  // left. 0, 0 is the rect's bottom-left corner and 1, 1 its top-right.
  if (x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f) fields.Fail("pivot", "must lie within 0..1 of the rect");
  return {x, y};
}

// Any bad field throws, so one faulty sprite refuses the whole sheet. The JsonFields objects refer
// into `document`, which therefore has to live until the end of the function.
std::shared_ptr<SpriteSheet> ReadAtlas(std::string_view path, const fs::path& atlas) {
  const nlohmann::json document = ReadJsonFile(atlas);
  const JsonFields top(document, atlas.string());
  top.AllowOnly({"image", "pixelsPerUnit", "sprites"});
  // Without an "image" field, "Kunai.json" uses "Kunai.png".
  const std::string imageName = top.String("image", atlas.stem().string() + ".png");
  // LoadAllSprites matches claimed images by bare file name, which relies on the image lying in
  // the atlas's own folder.
  if (imageName.find_first_of("/\\") != std::string::npos) top.Fail("image", "must be a file name beside the atlas");
  const fs::path image = (atlas.parent_path() / imageName).lexically_normal();
  const PngSize size = ReadImageSize(top, "image", image);
  // The sheet's value is checked against the full image here, then serves as the default for each
  // sprite below.
  const float sheetPixelsPerUnit = ReadPixelsPerUnit(top, DEFAULT_PIXELS_PER_UNIT, size.width, size.height);

  const nlohmann::json& list = top.Array("sprites", true);
  if (list.empty()) top.Fail("sprites", "must list at least one sprite");
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string element = top.ElementName("sprites", i);
    // Until the sprite's name is known, it is named by its place in the list.
    const JsonFields unnamed(list[i], top.Where(), element + ".", element);
    const std::string name = unnamed.String("name");
    // Resolve splits a path at this character to get the sheet and the sprite name.
    if (name.find(SPRITE_NAME_SEPARATOR) != std::string::npos) unnamed.Fail("name", "must not contain '#'");
    // A second reader over the same object, so that later messages give the sprite's name instead
    // of its list position.
    const JsonFields fields(list[i], top.Where() + ": sprite '" + name + "'");
    fields.AllowOnly({"name", "x", "y", "w", "h", "pivot", "pixelsPerUnit"});
    // PickSprite looks sprites up by name, so a duplicate would make the result ambiguous.
    if (!names.insert(name).second) fields.Fail("name", "another sprite of this sheet has the same name");

    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texturePath = image.string();
    sprite->x = fields.Integer("x");
    sprite->y = fields.Integer("y");
    sprite->w = fields.Integer("w");
    sprite->h = fields.Integer("h");
    CheckSpan(fields, "x", "w", sprite->x, sprite->w, size.width, "width");
    CheckSpan(fields, "y", "h", sprite->y, sprite->h, size.height, "height");
    sprite->pivot = ReadPivot(fields);
    // Checked again with the rect's own size, since a sprite may override the sheet's value with a
    // smaller one.
    sprite->pixelsPerUnit = ReadPixelsPerUnit(fields, sheetPixelsPerUnit, sprite->w, sprite->h);
    sprites.push_back(std::move(sprite));
  }
  return std::make_shared<SpriteSheet>(std::string(path), atlas.string(), image.string(), size.width, size.height,
                                       std::move(sprites));
}

// The rect starts at 0, 0 and keeps the default centre pivot and 100 pixels per unit, so a 200 x
// 100 image measures 2 x 1 world units.
std::shared_ptr<SpriteSheet> ReadWholeImage(std::string_view path, const fs::path& image, std::string* error) {
  std::optional<PngSize> size = ReadPngSize(image, error);
  if (!size) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = image.stem().string();
  sprite->texturePath = image.string();
  sprite->w = size->width;
  sprite->h = size->height;
  return std::make_shared<SpriteSheet>(std::string(path), image.string(), image.string(), size->width, size->height,
                                       std::vector<std::shared_ptr<Sprite>>{std::move(sprite)});
}

// The sprite `name` of `sheet`, or without a name its only sprite or the one named like
// the sheet's file.
std::shared_ptr<Sprite> PickSprite(const SpriteSheet& sheet, std::optional<std::string_view> name, std::string* error) {
  // An empty name, as in "Sheet#", still counts as a name and is looked up instead of falling
  // through to the default choice.
  if (name) {
    if (auto sprite = sheet.Find(*name)) return sprite;
    if (error != nullptr) *error = sheet.SourceFile() + ": sprite '" + std::string(*name) + "': no such sprite";
    return nullptr;
  }
  // A lone sprite is returned whatever it is called.
  if (sheet.Sprites().size() == 1) return sheet.Sprites().front();
  const std::string stem = fs::path(sheet.Path()).filename().string();
  if (auto sprite = sheet.Find(stem)) return sprite;
  // front() below is valid because ReadAtlas refuses an empty list and ReadWholeImage makes
  // exactly one sprite.
  if (error != nullptr) {
    *error = sheet.SourceFile() + ": holds " + std::to_string(sheet.Sprites().size()) + " sprites and none is named '" +
             stem + "'; name one as '" + sheet.Path() + "#" + sheet.Sprites().front()->name + "'";
  }
  return nullptr;
}

// "Sprites//" becomes "Sprites" and "/" becomes empty, meaning the asset folder itself.
// LoadAllSprites adds its own single slash afterwards.
std::string TrimSlashes(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

}  // namespace

// An atlas wins over an image of the same name, and a refused atlas gives null without falling
// back to the image.
std::shared_ptr<SpriteSheet> ReadSpriteSheet(const fs::path& root, std::string_view path, std::string* error) {
  const fs::path base = root / fs::path(std::string(path));
  fs::path atlas = base;
  // Appending keeps dots in the name: "hero.v2" becomes "hero.v2.json", where replace_extension
  // would drop ".v2".
  atlas += ".json";
  fs::path image = base;
  image += ".png";
  std::error_code ignored;
  if (fs::is_regular_file(atlas, ignored)) {
    try {
      return ReadAtlas(path, atlas);
    } catch (const ContentError& refused) {
      if (error != nullptr) *error = refused.what();
      return nullptr;
    }
  }
  if (fs::is_regular_file(image, ignored)) return ReadWholeImage(path, image, error);
  if (error != nullptr) {
    *error = base.string() + ": no sprite sheet (neither " + atlas.filename().string() + " nor " +
             image.filename().string() + " exists)";
  }
  return nullptr;
}

// Remembers successes and refusals alike, so this resolver reads a path once and does not notice
// later changes to the file. It bypasses the cache because the loader registered there logs each
// failure, whereas here the caller gets the reason and decides.
std::shared_ptr<SpriteSheet> SpriteResolver::Check(const std::string& sheetPath, std::string* error) {
  if (auto it = checked_.find(sheetPath); it != checked_.end()) return it->second;
  if (auto it = refused_.find(sheetPath); it != refused_.end()) {
    if (error != nullptr) *error = it->second;
    return nullptr;
  }
  std::string reason;
  auto sheet = ReadSpriteSheet(AssetDirectory(), sheetPath, &reason);
  if (!sheet) {
    // The reason is copied out before the next line moves it into refused_.
    if (error != nullptr) *error = reason;
    refused_.emplace(sheetPath, std::move(reason));
    return nullptr;
  }
  checked_.emplace(sheetPath, sheet);
  return sheet;
}

// The sheet returned is the cache's object, not the one Check read, so callers share what the
// cache hands out.
std::shared_ptr<SpriteSheet> SpriteResolver::Sheet(const std::string& sheetPath, std::string* error) {
  if (!Check(sheetPath, error)) return nullptr;
  auto sheet = cache_.Load<SpriteSheet>(sheetPath);
  if (!sheet && error != nullptr) *error = "sprite sheet '" + sheetPath + "' could not be loaded";
  return sheet;
}

std::shared_ptr<Sprite> SpriteResolver::Resolve(std::string_view path, std::string* error) {
  const std::size_t separator = path.find(SPRITE_NAME_SEPARATOR);
  std::optional<std::string_view> name;
  if (separator != std::string_view::npos) name = path.substr(separator + 1);
  // "Sprites/Items#Coin" gives sheet "Sprites/Items" and name "Coin". Without a '#', separator is
  // npos and substr takes the whole path.
  const std::string sheetPath(path.substr(0, separator));
  // Pick from the checked sheet first, so an unknown name costs no log line either.
  auto checked = Check(sheetPath, error);
  if (!checked || !PickSprite(*checked, name, error)) return nullptr;
  auto sheet = Sheet(sheetPath, error);
  // The sprite is picked again from the cache's sheet, since the first pick belongs to the checked
  // copy and only proved that the name exists.
  return sheet ? PickSprite(*sheet, name, error) : nullptr;
}

void RegisterSpriteLoaders(ResourceCache& cache) {
  cache.SetLoader<SpriteSheet>([](const std::string& path) {
    std::string error;
    auto sheet = ReadSpriteSheet(AssetDirectory(), path, &error);
    if (!sheet) Log::Error(error);
    return sheet;
  });
  // The lambda keeps a reference to the cache, which must stay at the same address while this
  // loader is in use. Resolve asks the same cache for the SpriteSheet, so a Sprite load runs a
  // sheet load inside it. The resolver is new on each call, so no refusal is remembered between
  // loads.
  cache.SetLoader<Sprite>([&cache](const std::string& path) {
    SpriteResolver resolver(cache);
    std::string error;
    auto sprite = resolver.Resolve(path, &error);
    if (!sprite) Log::Error(error);
    return sprite;
  });
}

// Looks at files directly in the folder, not in subfolders. A sheet that fails is logged and left
// out while the others are still returned; a folder that is missing or cannot be listed gives an
// empty result.
std::vector<std::shared_ptr<Sprite>> LoadAllSprites(ResourceCache& cache, std::string_view folderPath) {
  const std::string folder = TrimSlashes(folderPath);
  const fs::path directory = AssetDirectory() / fs::path(folder);
  std::error_code failure;
  if (!fs::is_directory(directory, failure)) {
    Log::Error("Sprite folder '" + folder + "' (" + directory.string() + ") does not exist");
    return {};
  }
  // Sets make the loading order independent of the order in which the file system lists the
  // folder.
  std::set<std::string> atlasStems;
  std::set<std::string> images;
  for (fs::directory_iterator it(directory, failure), end; !failure && it != end; it.increment(failure)) {
    if (!it->is_regular_file(failure)) continue;
    const fs::path& file = it->path();
    if (file.extension() == ".json") atlasStems.insert(file.stem().string());
    if (file.extension() == ".png") images.insert(file.filename().string());
  }
  // A failed step ends the loop above, and the partial lists are then dropped rather than used.
  if (failure) {
    Log::Error("Sprite folder '" + folder + "' could not be listed: " + failure.message());
    return {};
  }

  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  SpriteResolver resolver(cache);
  std::vector<std::shared_ptr<SpriteSheet>> sheets;
  std::set<std::string> claimedImages;  // images an atlas of this folder cuts up
  auto add = [&](const std::string& stem) {
    std::string error;
    if (auto sheet = resolver.Sheet(prefix + stem, &error)) {
      claimedImages.insert(fs::path(sheet->TexturePath()).filename().string());
      sheets.push_back(std::move(sheet));
    } else {
      Log::Error(error);
    }
  };
  // Atlases go first because they fill claimedImages, which the next loop reads. If Items.json
  // cuts up pack.png, pack.png is not added again as a whole image.
  for (const std::string& stem : atlasStems) add(stem);
  for (const std::string& image : images) {
    const std::string stem = fs::path(image).stem().string();
    // ReadSpriteSheet prefers the atlas, so adding an image whose stem has one would load that
    // same sheet twice, or log its error twice.
    if (!atlasStems.contains(stem) && !claimedImages.contains(image)) add(stem);
  }
  std::sort(sheets.begin(), sheets.end(), [](const auto& a, const auto& b) { return a->Path() < b->Path(); });

  std::vector<std::shared_ptr<Sprite>> sprites;
  for (const auto& sheet : sheets) sprites.insert(sprites.end(), sheet->Sprites().begin(), sheet->Sprites().end());
  // The stable sort keeps equal names in sheet path order, then atlas order. Sheet A with run,
  // idle and sheet B with idle give A's idle, B's idle, A's run.
  std::stable_sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
  return sprites;
}

std::vector<std::shared_ptr<Sprite>> LoadAllSprites(std::string_view folderPath) {
  if (Engine* engine = Engine::CurrentOrNull()) return LoadAllSprites(engine->Resources(), folderPath);
  // With no current engine, a temporary cache serves this one call and needs its loaders before
  // use. The returned shared pointers keep the sprites alive after it is gone.
  ResourceCache cache;
  RegisterSpriteLoaders(cache);
  return LoadAllSprites(cache, folderPath);
}

}  // namespace engine
