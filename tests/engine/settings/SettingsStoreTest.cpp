/*
 * Checks the settings store against real files: typed int, float and string values, the JSON they
 * are saved as, and what becomes of damaged files and failed saves. Many tests fill one store,
 * call Save and then build a second store on the same path, so that the values have to come back
 * from the file. The fixture supplies a scratch folder and collects error-level log lines, which
 * lets a test check how often a fault is reported as well as its effect.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, so results can be compared exactly. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent folder must already exist. A failing ASSERT_TRUE marks the test as failed but leaves
// only this helper, so the calling test carries on.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

// Directory iteration has no defined order, so the names are sorted to compare with a fixed list.
// The folder must exist, because this form of directory_iterator throws otherwise.
std::vector<std::string> EntryNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets its own scratch folder and sees the error lines logged while it runs.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the permissions are back before scratch_
  // goes away. The error_code overloads report trouble without throwing, and the first error ends
  // the walk.
  void TearDown() override {
    std::error_code error;
    // A test may have made folders read-only; make them removable again.
    for (auto it = fs::recursive_directory_iterator(folder_, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
      // The iterator enters a folder only when it is incremented, so adding the rights here opens
      // a locked folder just before the walk descends into it.
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }

  // Declaration order matters: folder_ and file_ are computed from scratch_, and errors_ comes
  // before sink_, whose callback appends to it. Destruction runs backwards, so the sink is gone
  // before the vector it writes to.
  test_support::ScratchFolder scratch_{"settings-test"};
  const fs::path folder_ = scratch_.Path();
  const fs::path file_ = folder_ / "settings.json";
  std::vector<std::string> errors_;
  ScopedLogSink sink_{[this](const LogRecord& record) {
    if (record.level == LogLevel::Error) errors_.push_back(record.text);
  }};
};

// A missing file counts as empty settings, not as a fault. The last check shows that building a
// store and reading from it does not create the file either.
TEST_F(SettingsStoreTest, MissingFileGivesDefaultsWithoutError) {
  SettingsStore store(file_);
  EXPECT_EQ(store.File(), file_);
  EXPECT_FALSE(store.HasKey("music"));
  EXPECT_EQ(store.GetInt("music"), 0);
  EXPECT_EQ(store.GetInt("music", 7), 7);
  EXPECT_EQ(store.GetFloat("alpha"), 0.0f);
  EXPECT_EQ(store.GetFloat("alpha", 0.5f), 0.5f);
  EXPECT_EQ(store.GetString("skin"), "");
  EXPECT_EQ(store.GetString("skin", "plain"), "plain");
  EXPECT_TRUE(errors_.empty());
  EXPECT_FALSE(fs::exists(file_));
}

// The path is taken while the override is in force, and the override is replaced before the check.
// Otherwise later tests in the process would inherit a scratch folder that no longer exists.
TEST_F(SettingsStoreTest, DefaultFileIsInDataDirectory) {
  SetDataDirectory(folder_);
  const fs::path file = SettingsStore::DefaultFile();
  SetDataDirectory({});
  EXPECT_EQ(file, folder_ / "settings.json");
}

// The inner scope ends the first store before the second one reads the file. The extremes of int
// are included to catch any narrowing on the way through JSON.
TEST_F(SettingsStoreTest, ValuesOfEachTypePersistAcrossStores) {
  {
    SettingsStore store(file_);
    store.SetInt("music", 1);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetFloat("alpha", 0.8f);
    store.SetString("skin", "Yusung");
    store.SetString("empty", "");
    store.SetString("", "empty key");
    store.SetInt("replaced", 3);
    // Setting a key again replaces its type along with its value, so GetInt on this key later
    // returns the default -1 and not the old 3.
    store.SetString("replaced", "now a string");
    store.SetInt("deleted", 9);
    store.DeleteKey("deleted");
    // Deleting a key that is not there has to be harmless: the Save below must still succeed and
    // no error may be logged.
    store.DeleteKey("never there");
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store(file_);
  EXPECT_EQ(store.GetInt("music"), 1);
  EXPECT_EQ(store.GetInt("min"), INT_MIN);
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
  EXPECT_EQ(store.GetFloat("alpha"), 0.8f);
  EXPECT_EQ(store.GetString("skin"), "Yusung");
  EXPECT_TRUE(store.HasKey("empty"));
  // A stored empty string is a value like any other. The default is for keys that are missing or
  // hold another type.
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString(""), "empty key");
  EXPECT_EQ(store.GetString("replaced"), "now a string");
  EXPECT_EQ(store.GetInt("replaced", -1), -1);
  EXPECT_FALSE(store.HasKey("deleted"));
  EXPECT_TRUE(errors_.empty());

  // Later saves replace the file: removed keys must not come back.
  store.DeleteKey("music");
  // This store was loaded from the file, so the save must write its current state as a whole and
  // not merge it with what is on disk.
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(SettingsStore(file_).HasKey("music"));
  EXPECT_TRUE(SettingsStore(file_).HasKey("skin"));
  store.DeleteAll();
  ASSERT_TRUE(store.Save());
  SettingsStore cleared(file_);
  EXPECT_FALSE(cleared.HasKey("skin"));
  EXPECT_FALSE(cleared.HasKey("alpha"));
}

// Getters do not convert between types: the string "42" is no int, and the int 3 is no float. A
// mismatch gives the caller's default, just as a missing key does.
TEST_F(SettingsStoreTest, TypeMismatchGivesDefaultBeforeAndAfterReload) {
  SettingsStore store(file_);
  store.SetInt("int", 3);
  store.SetFloat("whole", 2.0f);  // Must stay a float even though it looks like an integer.
  store.SetString("digits", "42");
  // Shared by both passes, so the store in memory and the reloaded one are held to the same rules.
  auto check = [](const SettingsStore& s) {
    EXPECT_EQ(s.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("int", "d"), "d");
    EXPECT_EQ(s.GetInt("whole", -1), -1);
    EXPECT_EQ(s.GetString("whole", "d"), "d");
    EXPECT_EQ(s.GetInt("digits", -1), -1);
    EXPECT_EQ(s.GetFloat("digits", -1.0f), -1.0f);
    EXPECT_EQ(s.GetFloat("whole"), 2.0f);
    EXPECT_TRUE(s.HasKey("digits"));
  };
  check(store);
  ASSERT_TRUE(store.Save());
  // The trace lasts until the end of the scope, so only failures from the second call carry this
  // label. Both calls would otherwise report the same lines.
  SCOPED_TRACE("after reload");
  check(SettingsStore(file_));
}

// Comparing parsed JSON ignores spacing and member order and pins the structure: each value is an
// object whose single member names the type.
TEST_F(SettingsStoreTest, FileIsTypedJson) {
  SettingsStore store(file_);
  store.SetInt("music", 1);
  store.SetFloat("alpha", 0.8f);
  store.SetString("skin", "Yusung");
  ASSERT_TRUE(store.Save());
  const auto json = nlohmann::json::parse(ReadFile(file_));
  // The number must be written as the short decimal 0.8. Widening 0.8f to double first would give
  // about 0.800000011920929, which does not equal the parsed 0.8.
  EXPECT_EQ(json, nlohmann::json::parse(R"({"format":1,"values":{"music":{"int":1},
      "alpha":{"float":0.8},"skin":{"string":"Yusung"}}})"));
}

// The reader accepts more than the writer produces: the unknown top-level member is ignored and
// the whole number 2 is valid for a float. Infinity is spelled as the string "inf", since JSON has
// no number for it.
TEST_F(SettingsStoreTest, ReadsHandWrittenFile) {
  WriteFile(file_, R"({"format": 1, "extra": true, "values": {
      "volume": {"int": -5}, "scale": {"float": 2}, "far": {"float": "inf"},
      "name": {"string": "x"}}})");
  SettingsStore store(file_);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(store.GetInt("volume"), -5);
  EXPECT_EQ(store.GetFloat("scale"), 2.0f);
  EXPECT_EQ(store.GetFloat("far"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetString("name"), "x");
}

TEST_F(SettingsStoreTest, FloatsRoundTripBitForBit) {
  using L = std::numeric_limits<float>;
  // Picks the edges of the format: both zeros, the smallest subnormal and normal values, the
  // largest ones and the infinities. The nextafter entries differ from 1.0f and 0.8f in the last
  // bit only, so writing too few digits would merge them with their neighbours.
  const std::vector<float> values = {0.8f,
                                     0.1f,
                                     1.0f / 3.0f,
                                     -0.0f,
                                     0.0f,
                                     L::denorm_min(),
                                     L::min(),
                                     L::max(),
                                     L::lowest(),
                                     L::epsilon(),
                                     1e-7f,
                                     16777215.0f,
                                     3.14159274f,
                                     123456.789f,
                                     -2.5e-38f,
                                     L::infinity(),
                                     -L::infinity(),
                                     std::nextafter(1.0f, 2.0f),
                                     std::nextafter(0.8f, 0.0f)};
  {
    SettingsStore store(file_);
    for (std::size_t i = 0; i < values.size(); ++i) store.SetFloat("f" + std::to_string(i), values[i]);
    // Kept out of the list because only being NaN is required here, not a particular bit pattern.
    store.SetFloat("nan", L::quiet_NaN());
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store(file_);
  // The message is evaluated only when the assertion fails, and then errors_ has a first element.
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The default is a number that is not in the list, so a lost key shows up as a mismatch. With
    // a default of 0.0f, a lost 0.0f entry would pass unnoticed.
    const float read = store.GetFloat("f" + std::to_string(i), 12345.0f);
    // Compares bits because == treats -0.0f and 0.0f as equal and would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(values[i]))
        << "wrote " << values[i] << ", read " << read;
  }
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
}

// Covers keys as well as values. The emoji takes four bytes in UTF-8 and lies beyond 16 bits,
// unlike the Korean and Chinese characters around it.
TEST_F(SettingsStoreTest, KoreanTextRoundTripsAsUtf8) {
  const std::string name = "유성";
  const std::string phrase = "닌자의 길 — 第一 🥷";
  {
    SettingsStore store(file_);
    store.SetString("skin", name);
    store.SetString("대사", phrase);
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store(file_);
  EXPECT_EQ(store.GetString("skin"), name);
  EXPECT_EQ(store.GetString("대사"), phrase);
  // Stored as readable UTF-8, not as \u escapes.
  EXPECT_NE(ReadFile(file_).find(name), std::string::npos);
}

// The JSON library's dump throws on invalid UTF-8 by default, so one bad string could keep the
// other settings from being saved. The test requires that the key survives and leaves open what
// its text becomes.
TEST_F(SettingsStoreTest, InvalidUtf8DoesNotBreakSave) {
  {
    SettingsStore store(file_);
    // The literal is split because a hex escape takes in as many hex digits as follow: without the
    // break, the letter b would become part of \xfe.
    store.SetString("bad",
                    "a\xff\xfe"
                    "b");
    store.SetInt("good", 5);
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store(file_);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(store.GetInt("good"), 5);
  EXPECT_TRUE(store.HasKey("bad"));
}

// One bad entry condemns the whole file. The store then starts empty, logs one error that names
// the file and moves the original text to a copy with ".damaged" added.
TEST_F(SettingsStoreTest, DamagedFileGivesDefaultsAndIsKeptAside) {
  struct Case {
    const char* name;
    std::string text;
  };
  // 2147483648 is INT_MAX + 1, and 1e300 fits a double but not a float. In the last case a valid
  // alpha precedes the broken music, which shows that nothing is kept from a partly readable file.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"not json", "music=1\nalpha=0.8\n"},
      {"truncated", R"({"format":1,"values":{"music":{"int":1},"skin":{"str)"},
      {"top level array", R"([{"format":1}])"},
      {"missing format", R"({"values":{"music":{"int":1}}})"},
      {"unknown format", R"({"format":2,"values":{"music":{"int":1}}})"},
      {"values not object", R"({"format":1,"values":[1,2]})"},
      {"bare value", R"({"format":1,"values":{"music":1}})"},
      {"unknown type", R"({"format":1,"values":{"music":{"bool":true}}})"},
      {"two types", R"({"format":1,"values":{"music":{"int":1,"float":1.0}}})"},
      {"int is string", R"({"format":1,"values":{"music":{"int":"1"}}})"},
      {"int is fraction", R"({"format":1,"values":{"music":{"int":1.5}}})"},
      {"int too large", R"({"format":1,"values":{"music":{"int":2147483648}}})"},
      {"float too large", R"({"format":1,"values":{"music":{"float":1e300}}})"},
      {"string is number", R"({"format":1,"values":{"music":{"string":7}}})"},
      {"bad after good", R"({"format":1,"values":{"alpha":{"int":2},"music":{"int":null}}})"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // A separate file for each case means that a copy left by one case cannot satisfy the checks
    // of another.
    const fs::path file = folder_ / ("case" + std::to_string(i) + ".json");
    fs::path damaged = file;
    // Appends to the name itself, so case0.json becomes case0.json.damaged. The / operator would
    // name a file inside case0.json instead.
    damaged += ".damaged";
    WriteFile(file, c.text);
    errors_.clear();
    {
      SettingsStore store(file);
      EXPECT_FALSE(store.HasKey("music"));
      EXPECT_FALSE(store.HasKey("alpha"));
      EXPECT_EQ(store.GetInt("music", 7), 7);
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_NE(errors_[0].find(file.string()), std::string::npos) << errors_[0];
      EXPECT_FALSE(fs::exists(file));
      EXPECT_EQ(ReadFile(damaged), c.text);
      // Even without changes the next Save replaces the damaged file with a good one.
      ASSERT_TRUE(store.Save());
    }
    {
      SettingsStore store(file);
      store.SetInt("music", 2);
      ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(SettingsStore(file).GetInt("music"), 2);
    // The count is still the one from the first load: the stores built after the repair read a
    // good file and log nothing.
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(ReadFile(damaged), c.text);
  }
}

// Only one damaged copy is kept, and the latest wins. The checks follow the constructor directly,
// so the file is read and moved aside there and not at the first access.
TEST_F(SettingsStoreTest, NewDamagedFileReplacesOlderCopy) {
  fs::path damaged = file_;
  damaged += ".damaged";
  WriteFile(damaged, "older");
  WriteFile(file_, "newer");
  SettingsStore store(file_);
  EXPECT_EQ(ReadFile(damaged), "newer");
  EXPECT_EQ(errors_.size(), 1u);
}

// Neither "a" nor "b" exists beforehand, so Save has to create the whole chain of folders. Saving
// five times would also reveal temporary files that get a new name each time.
TEST_F(SettingsStoreTest, SaveCreatesFolderAndLeavesNoTemporaryFiles) {
  const fs::path file = folder_ / "a" / "b" / "settings.json";
  SettingsStore store(file);
  for (int i = 0; i < 5; ++i) {
    store.SetInt("count", i);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(EntryNames(file.parent_path()), std::vector<std::string>{"settings.json"});
  EXPECT_EQ(SettingsStore(file).GetInt("count"), 4);
  EXPECT_TRUE(errors_.empty());
}

// Each case builds a store, causes a fault, expects Save to fail without harming what is on disk,
// then removes the fault and saves again.
TEST_F(SettingsStoreTest, FailedSaveReturnsFalseAndKeepsOldContent) {
  {
    SettingsStore store(file_);
    store.SetInt("music", 1);
    ASSERT_TRUE(store.Save());
  }
  const std::string oldContent = ReadFile(file_);

  struct Case {
    const char* name;
    fs::path target;
    fs::path keptFile;  // Must still hold `keptText` after the failed save.
    std::string keptText;
    std::function<bool()> breakIt;  // Returns false when the fault cannot be set up here.
    std::function<void()> repair;
  };
  // The lambdas below capture these paths by reference, so they must be declared outside the table
  // and outlive it.
  const fs::path locked = folder_ / "locked";
  const fs::path asDirectory = folder_ / "dir" / "settings.json";
  const fs::path underFile = folder_ / "plain" / "settings.json";
  const std::vector<Case> cases = {
      {"target is a directory", asDirectory, asDirectory / "inside.txt", "keep me",
       [&] {
         fs::create_directories(asDirectory);
         WriteFile(asDirectory / "inside.txt", "keep me");
         return true;
       },
       [&] { fs::remove_all(asDirectory); }},
      {"folder is a file", underFile, folder_ / "plain", "a file",
       [&] {
         WriteFile(folder_ / "plain", "a file");
         return true;
       },
       [&] { fs::remove(folder_ / "plain"); }},
      {"folder not writable", locked / "settings.json", locked / "settings.json", oldContent,
       [&] {
         fs::create_directories(locked);
         fs::copy_file(file_, locked / "settings.json");
         fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
         // Privileged users write anyway; then this fault cannot be produced.
         return ::access(locked.c_str(), W_OK) != 0;
       },
       [&] { fs::permissions(locked, fs::perms::owner_all); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is built before the fault exists, so its constructor meets a missing file and the
    // fault affects only Save.
    SettingsStore store(c.target);
    store.SetInt("music", 2);
    // A skipped case does not reach repair. TearDown gives the locked folder its rights back.
    if (!c.breakIt()) {
      std::cout << "[ SKIPPED  ] case \"" << c.name << "\": cannot be produced as this user\n";
      continue;
    }
    errors_.clear();
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(c.target.string()), std::string::npos) << errors_[0];
    EXPECT_EQ(ReadFile(c.keptFile), c.keptText);
    const fs::path parent = c.target.parent_path();
    // In the "folder is a file" case the parent is no directory, and listing it would throw.
    if (fs::is_directory(parent)) {
      for (const auto& name : EntryNames(parent)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }

    // Nothing was written, so once the fault is gone the same store saves its values.
    c.repair();
    // No value is set again here: the failed save must have left the store's contents in place, so
    // music is 2 on disk afterwards.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(c.target).GetInt("music"), 2);
  }
}

}  // namespace
}  // namespace engine
