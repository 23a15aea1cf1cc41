/*
 * Checks how sprites are read from an atlas JSON with its PNG, or from a PNG alone, both through
 * the resource cache and by calling the readers directly. The fixture fills a temporary asset
 * folder from tests/data/sprites, registers the loaders with a cache of its own and collects error
 * lines. Tests of good files look at rects, pivots, world sizes and the sharing of cached objects.
 * Tests of bad files check that the message leads to the file, sprite and field at fault, and
 * several also count the lines logged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/sprites/PngHeader.h"
#include "engine/sprites/SpriteLoading.h"
#include "tests/engine/sprites/TestAssets.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TempAssets;

// Keeps the given order, so comparing with ElementsAre also checks how the sprites are sorted.
std::vector<std::string> Names(const std::vector<std::shared_ptr<Sprite>>& sprites) {
  std::vector<std::string> names;
  for (const auto& sprite : sprites) names.push_back(sprite->name);
  return names;
}

class SpriteSheetTest : public ::testing::Test {
 protected:
  // Declared first so that the asset directory is switched before the cache exists and restored
  // after the cache is gone. In the same way errors outlives the sink that appends to it.
  TempAssets assets{"sprites"};
  ResourceCache cache;
  std::vector<std::string> errors;
  ScopedLogSink sink{[this](const LogRecord& record) {
    if (record.level == LogLevel::Error) errors.push_back(record.text);
  }};

  // Each test starts with a new cache, so the loaders have to be registered again before its first
  // Load.
  void SetUp() override { RegisterSpriteLoaders(cache); }
};

TEST_F(SpriteSheetTest, AtlasGivesRectsPivotsAndTheImageInFileOrder) {
  auto sheet = cache.Load<SpriteSheet>("Sprites/Characters/Yusung");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->ImageWidth(), 128);
  EXPECT_EQ(sheet->ImageHeight(), 64);
  EXPECT_EQ(sheet->TexturePath(), assets.Path("Sprites/Characters/Yusung.png").string());
  EXPECT_THAT(Names(sheet->Sprites()), ElementsAre("Idle_0", "Idle_1", "Run_0", "Yusung"));

  // Find gives null for an unknown name, as the last check shows, so only names confirmed by the
  // list above are dereferenced.
  const Sprite& idle = *sheet->Find("Idle_1");
  EXPECT_EQ(idle.texturePath, sheet->TexturePath());
  // Putting the four numbers in arrays compares the rect at once and prints it whole on failure.
  // This one covers x from 32 up to 64 in the image 128 pixels wide.
  EXPECT_EQ((std::array{idle.x, idle.y, idle.w, idle.h}), (std::array{32, 0, 32, 48}));
  EXPECT_EQ(idle.pivot, Vec2(0.5f, 0.0f));
  EXPECT_EQ(sheet->Find("Run_0")->pivot, Vec2(0.5f, 0.5f));  // centre unless given
  EXPECT_EQ(sheet->Find("Missing"), nullptr);
}

// World size is the size in pixels divided by pixels per unit. Run_0 is 40 x 48 pixels, which at
// 32 gives 1.25 x 1.5. The sprite Yusung is 128 x 16 and has its own 64, giving 2 x 0.25, where
// the sheet's 32 would give 4 x 0.5.
TEST_F(SpriteSheetTest, WorldSizeUsesTheSpritesOwnPixelsPerUnitOrElseTheSheets) {
  struct Case {
    std::string path;
    Vec2 size;  // world units
  };
  const Case cases[] = {
      {"Sprites/Kunai", {0.64f, 0.16f}},                    // sheet: 100
      {"Sprites/Characters/Yusung#Run_0", {1.25f, 1.5f}},   // sheet: 32
      {"Sprites/Characters/Yusung#Yusung", {2.0f, 0.25f}},  // own: 64
  };
  for (const Case& c : cases) {
    auto sprite = cache.Load<Sprite>(c.path);
    ASSERT_NE(sprite, nullptr) << c.path;
    // Values such as 0.64 have no exact float form, so the comparison allows a small difference.
    EXPECT_TRUE(NearlyEqual(sprite->SizeInWorldUnits(), c.size)) << c.path;
  }
}

// With no atlas to supply them, the name comes from the file, the rect from the image size, and
// the pivot and scale from the defaults.
TEST_F(SpriteSheetTest, PngWithoutAtlasIsOneCentredSpriteOverTheWholeImage) {
  auto sprite = cache.Load<Sprite>("Backgrounds/Map1-1/Sky");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "Sky");
  EXPECT_EQ((std::array{sprite->x, sprite->y, sprite->w, sprite->h}), (std::array{0, 0, 320, 180}));
  EXPECT_EQ(sprite->pivot, Vec2(0.5f, 0.5f));
  EXPECT_EQ(sprite->pixelsPerUnit, DEFAULT_PIXELS_PER_UNIT);
}

// The comparisons are between pointers: a sprite path must yield the very object held by the
// cached sheet, not an equal copy.
TEST_F(SpriteSheetTest, SpritePathsShareTheCachedSheetsSprites) {
  auto sheet = cache.Load<SpriteSheet>("Sprites/Characters/Yusung");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(cache.Load<Sprite>("Sprites/Characters/Yusung#Idle_0"), sheet->Find("Idle_0"));
  // A sheet path alone is its sprite named like the file (or its only sprite).
  EXPECT_EQ(cache.Load<Sprite>("Sprites/Characters/Yusung"), sheet->Find("Yusung"));
  EXPECT_EQ(cache.Load<Sprite>("Sprites/Kunai")->name, "Kunai");
  EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteSheetTest, UnresolvedSpritePathsAreLoggedNamingTheFileAndTheSprite) {
  // Neither sprite is called Pair and there are two of them, so the bare sheet path cannot be
  // resolved. The message is expected to suggest a full path, Sprites/Pair#A.
  assets.Write("Sprites/Pair.json", R"({"sprites": [{"name": "A", "x": 0, "y": 0, "w": 1, "h": 1},
                                                    {"name": "B", "x": 1, "y": 0, "w": 1, "h": 1}]})");
  assets.Png("Sprites/Pair.png", 2, 1);
  struct Case {
    std::string path;
    std::vector<std::string> fragments;
  };
  const Case cases[] = {
      {"Sprites/Characters/Yusung#Jump_0", {"Yusung.json", "sprite 'Jump_0'", "no such sprite"}},
      {"Sprites/Pair", {"Pair.json", "holds 2 sprites", "Sprites/Pair#A"}},
      {"Sprites/Nothing#A", {"Sprites/Nothing", "neither Nothing.json nor Nothing.png"}},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that front() is the detailed line of this load and the count below
    // is not cumulative.
    errors.clear();
    EXPECT_EQ(cache.Load<Sprite>(c.path), nullptr) << c.path;
    ASSERT_FALSE(errors.empty()) << c.path;
    for (const std::string& fragment : c.fragments) EXPECT_THAT(errors.front(), HasSubstr(fragment)) << c.path;
    // The detailed line, then the cache's own; no cascade from the sheet behind it.
    EXPECT_EQ(errors.size(), 2u) << c.path;
  }
}

// Calls the reader directly, so the message arrives in a string and no cache is involved. Its form
// is the atlas path, then the sprite if one is known, then the field, as in "Bad.json: sprite 'A':
// field 'w': ...".
TEST_F(SpriteSheetTest, AtlasErrorsNameTheFileTheSpriteAndTheField) {
  struct Case {
    std::string atlas;
    std::string object;  // empty: a file-level field
    std::string problem;
  };
  // A valid rect for the cases that test something else, so that each atlas has one fault and the
  // message can only be about that.
  const std::string ok = R"("x": 0, "y": 0, "w": 8, "h": 8)";  // inside the 16x8 image
  // The image is 16 x 8, so columns run from 0 to 15 and x 16 is already outside. A rect at x 9
  // with width 8 ends at 17, and one at y 1 with height 8 ends at 9. 1e400 overflows a double and
  // fails in the parser, while 1e-40 parses but is below the smallest normal float. A sprite
  // without a usable name is identified by its index, as in sprites[1].name.
  const Case cases[] = {
      {R"({"sprites": [)", "", "not valid JSON"},
      {R"({"pixelsPerUnit": 1e400, "sprites": [{"name": "A", )" + ok + "}]}", "", "not valid JSON: number overflow"},
      {R"([1, 2])", "", "must be a JSON object"},
      {R"({"border": 1, "sprites": [{"name": "A", )" + ok + "}]}", "", "field 'border': unknown field"},
      {R"({"pixelsPerUnit": 0, "sprites": [{"name": "A", )" + ok + "}]}", "",
       "field 'pixelsPerUnit': must be positive"},
      {R"({"pixelsPerUnit": "big", "sprites": [{"name": "A", )" + ok + "}]}", "",
       "field 'pixelsPerUnit': must be a number"},
      {R"({"image": "Gone.png", "sprites": [{"name": "A", )" + ok + "}]}", "", "field 'image': "},
      {R"({"image": "../Bad.png", "sprites": [{"name": "A", )" + ok + "}]}", "", "field 'image': must be a file name"},
      {R"({"image": "Text.png", "sprites": [{"name": "A", )" + ok + "}]}", "", "Text.png: not a PNG image"},
      {R"({})", "", "field 'sprites': missing"},
      {R"({"sprites": []})", "", "field 'sprites': must list at least one sprite"},
      {R"({"sprites": [7]})", "", "field 'sprites[0]': must be an object"},
      {R"({"sprites": [{"name": "A", )" + ok + R"(}, {"x": 0}]})", "", "field 'sprites[1].name': missing"},
      {R"({"sprites": [{"name": "A#1", )" + ok + "}]}", "", "field 'sprites[0].name': must not contain '#'"},
      {R"({"sprites": [{"name": "A", )" + ok + R"(}, {"name": "A", )" + ok + "}]}", "A",
       "field 'name': another sprite"},
      {R"({"sprites": [{"name": "A", "x": -1, "y": 0, "w": 8, "h": 8}]})", "A", "field 'x': must not be negative"},
      {R"({"sprites": [{"name": "A", "x": 16, "y": 0, "w": 1, "h": 8}]})", "A", "field 'x': 16 lies outside the image"},
      {R"({"sprites": [{"name": "A", "x": 9, "y": 0, "w": 8, "h": 8}]})", "A", "field 'w': the rect ends at 17"},
      {R"({"sprites": [{"name": "A", "x": 0, "y": 1, "w": 8, "h": 8}]})", "A", "field 'h': the rect ends at 9"},
      {R"({"sprites": [{"name": "A", "x": 0, "y": 0, "w": 0, "h": 8}]})", "A", "field 'w': must be positive"},
      {R"({"sprites": [{"name": "A", "x": 0, "y": 0, "w": 2.5, "h": 8}]})", "A", "field 'w': must be a whole number"},
      {R"({"sprites": [{"name": "A", "x": 0, "y": 0, "w": 8}]})", "A", "field 'h': missing"},
      {R"({"sprites": [{"name": "A", )" + ok + R"(, "pivot": [0.5, 1.5]}]})", "A",
       "field 'pivot': must lie within 0..1"},
      {R"({"sprites": [{"name": "A", )" + ok + R"(, "pivot": [0.5]}]})", "A", "field 'pivot': must be two numbers"},
      {R"({"sprites": [{"name": "A", )" + ok + R"(, "pixelsPerUnit": -5}]})", "A",
       "field 'pixelsPerUnit': must be positive"},
      {R"({"pixelsPerUnit": 1e-40, "sprites": [{"name": "A", )" + ok + "}]}", "",
       "field 'pixelsPerUnit': is too small"},
      {R"({"sprites": [{"name": "A", )" + ok + R"(, "pixelsPerUnit": 1e-44}]})", "A",
       "field 'pixelsPerUnit': is too small"},
      {R"({"sprites": [{"name": "A", )" + ok + R"(, "border": [1, 1, 1, 1]}]})", "A", "field 'border': unknown field"},
  };
  assets.Png("Sprites/Bad.png", 16, 8);
  // This file has to exist, so that the case fails on its content and not because the image is
  // missing.
  assets.Write("Sprites/Text.png", "hello");
  for (const Case& c : cases) {
    assets.Write("Sprites/Bad.json", c.atlas);
    std::string error;
    EXPECT_EQ(ReadSpriteSheet(assets.Root(), "Sprites/Bad", &error), nullptr) << c.atlas;
    EXPECT_THAT(error, HasSubstr(assets.Path("Sprites/Bad.json").string() + ": ")) << c.atlas;
    if (!c.object.empty()) {
      EXPECT_THAT(error, HasSubstr(": sprite '" + c.object + "': ")) << c.atlas;
    }
    EXPECT_THAT(error, HasSubstr(c.problem)) << c.atlas;
  }
}

// A refused load must not be remembered: after the file is corrected, the same cache loads the
// same path. At first the rect is 5 wide in an image 4 wide.
TEST_F(SpriteSheetTest, RefusedSheetIsLoggedOnceAndLoadsOnceFixed) {
  assets.Png("Sprites/Fix.png", 4, 4);
  assets.Write("Sprites/Fix.json", R"({"sprites": [{"name": "A", "x": 0, "y": 0, "w": 5, "h": 4}]})");
  EXPECT_EQ(cache.Load<SpriteSheet>("Sprites/Fix"), nullptr);
  // One refused load gives two lines, the detailed reason first and the cache's own after it.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("Fix.json: sprite 'A': field 'w'"));

  assets.Write("Sprites/Fix.json", R"({"sprites": [{"name": "A", "x": 0, "y": 0, "w": 4, "h": 4}]})");
  EXPECT_NE(cache.Load<SpriteSheet>("Sprites/Fix"), nullptr);
}

TEST_F(SpriteSheetTest, PngHeaderIsCheckedBeforeItsSizeIsTrusted) {
  // Width and height differ so that swapping them would be noticed.
  const std::vector<std::uint8_t> good = test_support::PngBytes(3, 5);
  // Works on a copy of the valid image, so each case differs from it in a single byte.
  auto changed = [&](std::size_t at, std::uint8_t value) {
    auto bytes = good;
    bytes[at] = value;
    return bytes;
  };
  struct Case {
    const char* label;
    std::vector<std::uint8_t> bytes;
    const char* problem;  // empty: accepted
  };
  const Case cases[] = {
      {"valid", good, ""},
      {"signature", changed(1, 'Q'), "bad signature"},
      {"empty", {}, "bad signature"},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 20), "cut short"},
      {"other first chunk", changed(12, 'X'), "does not start with an IHDR chunk"},
      {"damaged size", changed(19, 4), "checksum mismatch"},
      {"zero width", test_support::WithHeaderSize(good, 0, 5), "0x5 is not valid"},
  };
  for (const Case& c : cases) {
    assets.WriteBytes("Image.png", c.bytes);
    std::string error;
    const std::optional<PngSize> size = ReadPngSize(assets.Path("Image.png"), &error);
    if (*c.problem == '\0') {
      // Must be an ASSERT, since the lines below dereference the optional.
      ASSERT_TRUE(size.has_value()) << error;
      EXPECT_EQ(size->width, 3);
      EXPECT_EQ(size->height, 5);
    } else {
      EXPECT_FALSE(size.has_value()) << c.label;
      EXPECT_THAT(error, HasSubstr("Image.png: ")) << c.label;
      EXPECT_THAT(error, HasSubstr(c.problem)) << c.label;
    }
  }
}

// A refused sheet costs only its own sprites: the rest of the folder is still returned. It logs
// one line here, where loading such a sheet directly logs two.
TEST_F(SpriteSheetTest, FolderListsEverySheetsSpritesByNameAndSkipsARefusedOne) {
  const auto sprites = LoadAllSprites(cache, "Backgrounds/Map1-1");
  // Shared.png is cut up by Hills.json, so it is no sprite of its own; Deep/ is not listed.
  EXPECT_THAT(Names(sprites), ElementsAre("Map1-1_0", "Map1-1_1", "Map1-1_2", "Map1-1_3", "Map1-1_4", "Sky"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("Broken.json: sprite 'TooWide': field 'w'"));
  // They come from the cached sheets.
  EXPECT_EQ(sprites[0], cache.Load<Sprite>("Backgrounds/Map1-1/Far#Map1-1_0"));
}

// The caller gets an empty list, so the log line naming the folder is what tells a wrong path
// apart.
TEST_F(SpriteSheetTest, MissingFolderIsLoggedAndYieldsNothing) {
  EXPECT_TRUE(LoadAllSprites(cache, "Backgrounds/Map9-9").empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("Backgrounds/Map9-9"));
}

}  // namespace
}  // namespace engine
