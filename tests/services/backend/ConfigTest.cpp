/*
 * Checks the parts of the backend that need no running server: loading the title configuration,
 * the display name rules and the command line. The configuration tests read the files the game
 * ships; the one for broken files damages a copy in a scratch folder and leaves the originals
 * alone. The name and command line tests are tables of inputs with expected results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "services/backend/DisplayName.h"
#include "services/backend/ServerCommandLine.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/backend/BackendTestServer.h"

namespace services::backend::testing {
namespace {

using ::testing::HasSubstr;

// These values pin the shipped files, so adding an item to one of the counted stores means
// changing its count here too.
TEST(TitleConfigTest, TheShippedConfigurationHasTheGamesVocabulary) {
  const TitleConfig config = ShippedConfig();
  EXPECT_NE(config.FindCurrency("GD"), nullptr);
  EXPECT_NE(config.FindCurrency("SV"), nullptr);
  for (const char* store : {"Character", "Weapon", "Trap", "Miscell"})
    EXPECT_EQ(config.stores.count(store), 1u) << store;
  EXPECT_EQ(config.stores.at("Character").size(), 9u);
  EXPECT_EQ(config.stores.at("Weapon").size(), 12u);
  EXPECT_EQ(config.stores.at("Trap").size(), 5u);
  EXPECT_EQ(config.FindItem("change_name")->prices.count("GD"), 1u);
  EXPECT_EQ(config.FindItem("exchange")->prices.at("GD"), 1000u);
  // The purchase race relies on this pair: three exchanges cost 3000 gold and bring 9000 silver.
  EXPECT_EQ(config.FindItem("exchange")->grants.at("SV"), 3000);
  for (int stage = 1; stage <= 14; ++stage) {
    const StatisticConfig* statistic = config.FindStatistic("stage" + std::to_string(stage));
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(statistic, nullptr);
    EXPECT_TRUE(statistic->sentinel);
  }
  EXPECT_EQ(config.FindStatistic("exp")->aggregation, Aggregation::Sum);
  EXPECT_EQ(config.titleData.at("version"), "0.1");
  // The whole set is compared, so a second grant would fail here as well as a missing one.
  EXPECT_EQ(config.receiveItemGrants, std::set<std::string>{"Geumbyeol"});
  // The sentinel id comes from the deployment settings.
  EXPECT_EQ(config.sentinelId, "7E5D1A0C3B9F4E21");
}

// Each case makes one change to the shipped title.json and expects a load error that names both
// the file and the fault, so that an operator can find it.
TEST(TitleConfigTest, ABrokenFileIsNamedWithItsFault) {
  const test_support::ScratchFolder folder("title-config");
  const std::filesystem::path& dir = folder.Path();
  const auto source = test_support::SourcePath("assets/config");
  std::ifstream in(source / "title.json");
  const nlohmann::json shipped = nlohmann::json::parse(in);
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"unknown currency",
       [](auto& j) {
         // The inner braces hold a string and a value, so this becomes the object {"XX": 5}. It
         // replaces all prices of the item and leaves the unknown currency as the only one.
         j["items"]["Mina"]["prices"] = {{"XX", 5}};
       },
       "unknown currency XX"},
      {"store of an unknown item", [](auto& j) { j["stores"]["Trap"].push_back("Ghost"); }, "unknown item Ghost"},
      {"reward that is not durable", [](auto& j) { j["scripts"]["receiveItem"]["grants"] = {"exchange"}; }, "exchange"},
      {"negative price", [](auto& j) { j["items"]["Mina"]["prices"]["SV"] = -1; }, "prices.SV"},
      {"missing section", [](auto& j) { j.erase("statistics"); }, "lacks \"statistics\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy per case keeps one case's damage out of the next.
    nlohmann::json damaged = shipped;
    c.damage(damaged);
    // The temporary stream truncates the file of the previous case and closes at the end of this
    // statement, so Load sees the complete new text.
    std::ofstream(dir / "title.json") << damaged.dump();
    try {
      // The deployment file is the intact shipped one, so the fault can only come from title.json.
      TitleConfig::Load(dir / "title.json", source / "deployment.json");
      // Reached only when Load returned without throwing.
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr("title.json"));
      EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
  }
  // Text that is not JSON must also surface as std::runtime_error. The JSON library's own
  // exceptions do not derive from it, so a parse error passed on unchanged would fail this check.
  std::ofstream(dir / "title.json") << "{ not json";
  EXPECT_THROW(TitleConfig::Load(dir / "title.json", source / "deployment.json"), std::runtime_error);
  EXPECT_THROW(TitleConfig::Load(source / "title.json", dir / "missing.json"), std::runtime_error);
}

TEST(DisplayNameTest, FollowsTheNicknameRule) {
  // The table brackets the length on both sides: 3 and 15 letters pass, 2 and 16 do not. In the
  // last two rows the x after the escapes matters, because a hex digit there would be read as part
  // of the escape.
  const std::pair<const char*, bool> cases[] = {
      {"abc", true},
      {"닌자왕", true},
      {"Ninja2024", true},
      {"abcdefghijklmno", true},
      {"ab", false},
      {"abcdefghijklmnop", false},
      {"a_b", false},
      {"a b", false},
      {"", false},
      {"점프!", false},
      {"\xed\xa0\x80xx", false},  // an encoded surrogate
      {"\xc0\xafxx", false},      // an overlong '/'
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(DisplayName::IsValid(name), valid) << name;
  EXPECT_EQ(DisplayName::Key("TamRix"), "tamrix");
}

TEST(DisplayNameTest, LookAlikesShareASkeletonAndDistinctNamesDoNot) {
  const std::pair<const char*, const char*> alike[] = {
      {"tamrix", "ｔａｍｒｉｘ"}, {"tamrix", "tаmrix"},       {"tamrix", "tamrıx"},
      {"tamrix", "𝐭𝐚𝐦𝐫𝐢𝐱"},       {"NinjaKing", "NinjaKıng"}, {"Ninja", "NINJA"},
  };
  // Only equality is checked, not the skeleton text, so the mapping may change as long as these
  // pairs still meet.
  for (const auto& [a, b] : alike) EXPECT_EQ(DisplayName::Skeleton(a), DisplayName::Skeleton(b)) << a << " / " << b;
  // Folding too much would refuse honest names as taken. 가나다 and 간아다, for example, differ only in
  // which syllable holds the n.
  const std::pair<const char*, const char*> distinct[] = {
      {"닌자왕", "닌자앙"}, {"김철수", "김칠수"}, {"가나다", "간아다"}, {"홍길동", "홍길돌"}, {"tamrix", "tamrax"},
  };
  for (const auto& [a, b] : distinct) EXPECT_NE(DisplayName::Skeleton(a), DisplayName::Skeleton(b)) << a << " / " << b;
}

TEST(ServerCommandLineTest, ParsesTheServerAndTheAdministrationCommands) {
  std::string error;
  // Options without a command word mean Serve. Port 0 has to be accepted, since it asks the system
  // for a free port.
  auto line = ServerCommandLine::Parse({"--port", "0", "--address", "0.0.0.0", "--database", "/tmp/x.sqlite"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->command, ServerCommandLine::Command::Serve);
  EXPECT_EQ(line->port, 0);
  EXPECT_EQ(line->address, "0.0.0.0");
  EXPECT_EQ(line->database, "/tmp/x.sqlite");

  // An option that is not given keeps the default from ConnectionLimits.
  EXPECT_EQ(line->limits.requestDeadline, ConnectionLimits{}.requestDeadline);
  line =
      ServerCommandLine::Parse({"--request-deadline", "3", "--max-connections", "100", "--max-connections-per-address",
                                "5", "--trusted-proxy", "10.0.0.1", "--trusted-proxy", "10.0.0.2"},
                               error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->limits.requestDeadline, std::chrono::seconds(3));
  EXPECT_EQ(line->limits.maxConnections, 100u);
  EXPECT_EQ(line->limits.maxConnectionsPerAddress, 5u);
  // The option may be repeated, and the addresses are kept in the order given.
  EXPECT_EQ(line->limits.trustedProxies, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));

  line = ServerCommandLine::Parse({"list-matches", "5", "--service-key-file", "/tmp/service.key"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->command, ServerCommandLine::Command::ListMatches);
  // Words after the command are collected as text and are not converted here; options may follow
  // them.
  EXPECT_EQ(line->arguments, (std::vector<std::string>{"5"}));
  EXPECT_EQ(line->serviceKey, "/tmp/service.key");

  line = ServerCommandLine::Parse({"grant-name", "ABC", "tamrix"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->command, ServerCommandLine::Command::GrantName);
  EXPECT_EQ(line->arguments, (std::vector<std::string>{"ABC", "tamrix"}));

  // The rows cover a port above 65535, options without a value, unknown options and commands, too
  // few or too many arguments, a zero deadline and a count that is no number. Each row needs at
  // least one word, because the failure message prints bad[0].
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--port", "70000"},
                                             {"--port"},
                                             {"--colour"},
                                             {"grant-name", "ABC"},
                                             {"list-matches", "5", "6"},
                                             {"--service-key-file"},
                                             {"explode"},
                                             {"create-account"},
                                             {"--request-deadline", "0"},
                                             {"--max-connections-per-address", "many"},
                                             {"--trusted-proxy"}}) {
    EXPECT_FALSE(ServerCommandLine::Parse(bad, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace services::backend::testing
