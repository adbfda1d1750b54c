// GameConfigHelper: the published configuration for library code, the packaged ad
// configuration read before anything is loaded, and the packaged data tables.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/default_game_config.h"
#include "config/game_config.h"
#include "config/game_config_helper.h"
#include "config_test_env.h"
#include "core/read_json.h"

namespace config_test {
namespace {

using nlohmann::json;
using NewLogic::Config::GameConfig;
using TovarGames::Config::DefaultGameConfig;
using TovarGames::Config::GameConfigHelper;

// Runs each test against assets_, a packaged asset folder of the test's own. GameConfigHelper
// keeps the published configuration and the packaged text in static state that outlives a test, so
// it is cleared on both sides: before, so that nothing left by another suite is seen, and after,
// so that nothing leaks into the next one.
class ConfigHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { GameConfigHelper::Clear(); }
  void TearDown() override { GameConfigHelper::Clear(); }
  TestAssets assets_;
};

TEST_F(ConfigHelperTest, ThePackagedAdConfigurationIsTheFirstAdNetworkOfTheFirstEntry) {
  assets_.WriteGameConfig(ReadFile(Fixture("packaged_group.json")));
  const std::optional<TovarGames::Config::AdConfig> ad = GameConfigHelper::GetLocalAdConfig();
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->adID, "debug");
  EXPECT_EQ(ad->appID, "packaged-app");
  // Keys the entry leaves out keep the record's defaults.
  EXPECT_TRUE(ad->enableReenterAd);
  EXPECT_EQ(ad->reportInterval, 60);

  // GetLocalConfig hands back the first entry as JSON text, so it has to be parsed before its keys
  // can be checked.
  const json first = json::parse(GameConfigHelper::GetLocalConfig());
  EXPECT_EQ(first.at("userLabel"), "UserA");
  EXPECT_EQ(first.at("continueCount"), 3);
}

TEST_F(ConfigHelperTest, EveryFaultOfThePackagedFileGivesNoAdConfiguration) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // nullopt: the file is missing
    // Tells apart the two depths of failure. From "no adConfigs" on, the first entry is a proper
    // object, so GetLocalConfig still returns it although no ad network can be taken from it.
    bool hasFirstEntry;
  };
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, false},
      {"not JSON", "{\"configs\": [", false},
      {"root is an array", "[{\"adConfigs\": [{\"adID\": \"debug\"}]}]", false},
      {"no configs", "{}", false},
      {"configs is an object", "{\"configs\": {\"adConfigs\": []}}", false},
      {"empty configs", "{\"configs\": []}", false},
      {"first entry is not an object", "{\"configs\": [3]}", false},
      {"no adConfigs", "{\"configs\": [{\"userLabel\": \"UserA\"}]}", true},
      {"adConfigs is not an array", "{\"configs\": [{\"adConfigs\": {\"adID\": \"debug\"}}]}", true},
      {"empty adConfigs", "{\"configs\": [{\"adConfigs\": []}]}", true},
      {"first ad network is not an object", "{\"configs\": [{\"adConfigs\": [\"debug\"]}]}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The helper keeps the packaged text after the first read, so without this every later case
    // would be judged on the text of the first.
    GameConfigHelper::Clear();
    if (c.text)
      assets_.WriteGameConfig(*c.text);
    else
      assets_.RemoveGameConfig();
    // The raw text comes back unparsed, even when it is broken JSON; a missing file reads as an
    // empty string.
    EXPECT_EQ(GameConfigHelper::GetLocalAdConfigJson(), c.text.value_or(""));
    EXPECT_FALSE(GameConfigHelper::GetLocalAdConfig());
    EXPECT_EQ(GameConfigHelper::GetLocalConfig().empty(), !c.hasFirstEntry);
  }
}

TEST_F(ConfigHelperTest, ThePackagedTextIsReadOnce) {
  assets_.WriteGameConfig(ReadFile(Fixture("packaged_group.json")));
  const std::string first = GameConfigHelper::GetLocalAdConfigJson();
  // This text has no ad configuration, so the two checks below can only pass if both getters work
  // from the text kept by the first read.
  assets_.WriteGameConfig("{}");
  EXPECT_EQ(GameConfigHelper::GetLocalAdConfigJson(), first);
  EXPECT_TRUE(GameConfigHelper::GetLocalAdConfig());
}

// Shares the base DefaultGameConfig with GameConfig but is not a base of it, so a published
// GameConfig cannot be seen as this type.
class OtherConfig : public DefaultGameConfig {};

TEST_F(ConfigHelperTest, ThePublishedConfigurationIsSeenAsItsOwnTypeOrItsBases) {
  EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());
  EXPECT_EQ(GameConfigHelper::GetRemoteConfig<GameConfig>(), nullptr);

  auto config = std::make_shared<GameConfig>();
  config->continueCount = 5;
  GameConfigHelper::SetGameConfig(config);
  EXPECT_TRUE(GameConfigHelper::IsRemoteConfigLoaded());
  // Comparing shared pointers compares addresses: the caller gets the published object itself, not
  // a copy of it.
  EXPECT_EQ(GameConfigHelper::GetRemoteConfig<GameConfig>(), config);
  EXPECT_EQ(GameConfigHelper::GetRemoteConfig<DefaultGameConfig>(), config);

  // Capture starts before the failing lookup, whose log line names the requested type.
  LogCapture logs;
  EXPECT_EQ(GameConfigHelper::GetRemoteConfig<OtherConfig>(), nullptr);
  EXPECT_TRUE(logs.Has("not a OtherConfig"));
}

// A table row that counts how it was copied.
struct Row {
  int value = 0;
  int clones = 0;
  // Only Clone raises the count, while a plain copy would carry it over unchanged. A row read from
  // JSON has 0, so 1 in a copied table proves that Clone ran exactly once.
  Row Clone() const { return Row{value, clones + 1}; }
  // Self is deduced as Row when reading and const Row when writing, so one field list serves both
  // directions. The clones count is left out and never travels through JSON.
  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("value", self.value);
  }
  void FromJson(const json& obj) { TovarGames::Config::JsonFields::ReadRecord(obj, *this); }
  json ToJson() const { return TovarGames::Config::JsonFields::WriteRecord(*this); }
};
// The table passes itself as the second argument so that Clone can return a RowTable rather than
// the base type.
class RowTable : public DataJsonBase<Row, RowTable> {};

TEST_F(ConfigHelperTest, DataTablesLoadFromJsonAndCloneRowByRow) {
  // The packaged Json folder is linked in; these tables get a folder of their own.
  std::filesystem::remove(assets_.root() / "Json");
  WriteFile(assets_.root() / "Json" / "Rows.json", R"({"Data": [{"value": 1}, {"value": 2, "other": true}]})");
  WriteFile(assets_.root() / "Json" / "Broken.json", "{\"Data\": [");

  const std::optional<RowTable> table = ReadJson::GetT<RowTable>("Rows");
  // Data is optional in its own right, so it is checked apart from the table before being
  // dereferenced.
  ASSERT_TRUE(table && table->Data);
  ASSERT_EQ(table->Data->size(), 2u);
  EXPECT_EQ((*table->Data)[1].value, 2);
  EXPECT_FALSE(ReadJson::GetT<RowTable>("Missing"));
  EXPECT_FALSE(ReadJson::GetT<RowTable>("Broken"));

  std::optional<RowTable> copy = table->Clone();
  ASSERT_TRUE(copy && copy->Data);
  ASSERT_EQ(copy->Data->size(), 2u);
  EXPECT_EQ((*copy->Data)[0].clones, 1);
  (*copy->Data)[0].value = 40;
  // The copy's first row was set to 40 while the original still holds 1, so the two tables share
  // no rows.
  EXPECT_EQ((*table->Data)[0].value, 1);

  // Clone gives nothing both when Data is unset and when it is set but holds no rows.
  RowTable empty;
  EXPECT_FALSE(empty.Clone());
  empty.Data.emplace();
  EXPECT_FALSE(empty.Clone());
  RowTable added;
  // Data is unset here; the first AddData creates the list and the second appends to it.
  added.AddData(Row{7});
  added.AddData(Row{8});
  ASSERT_TRUE(added.Data);
  EXPECT_EQ(added.Data->size(), 2u);
}

}  // namespace
}  // namespace config_test
