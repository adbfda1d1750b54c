/*
 * Covers the small helpers for time, text and JSON, then the account id a player is known by. The
 * helper tests need no app. The account tests launch a hosted game on a temporary directory,
 * because the account comes from the host's device id or, failing that, from an id generated once
 * and kept in the player preferences.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/player_prefs.h"
#include "platform/game_utils.h"
#include "platform_test_env.h"

namespace {

using TovarGames::Utils::GameUtils;

// The names are compared as literals, down to the two underscores before and three after the first
// one: a value stored under a key is found again only with exactly the same text.
TEST(GameUtils, SharedKeysKeepTheirStoredNames) {
  EXPECT_EQ(GameUtils::CommonUtils_UDID, "__CommonUtils_UDID___");
  EXPECT_EQ(GameUtils::CommonUtils_PlayerID, "PlayerId");
  EXPECT_EQ(GameUtils::CommonUtils_UserType, "Red_User_Type");
}

TEST(GameUtils, CurrentTimeMillisIsTheUnixClockInMilliseconds) {
  using namespace std::chrono;
  // Reads the clock on both sides of the call, so the result is checked without assuming how long
  // the call takes.
  const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const std::int64_t now = GameUtils::CurrentTimeMillis();
  const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
  EXPECT_GT(now, 1'700'000'000'000LL) << "milliseconds, not seconds";
}

TEST(GameUtils, CapitializeUpperCasesTheFirstCharacterOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The rest of the word keeps its case, so "maxAd" gives "MaxAd" and not "Maxad". A leading digit
  // and an empty string come back unchanged.
  const Case cases[] = {{"max", "Max"}, {"", ""},           {"Max", "Max"}, {"m", "M"},
                        {"admob", "Admob"}, {"maxAd", "MaxAd"}, {"1max", "1max"}, {"ironSource", "IronSource"}};
  for (const Case& c : cases) EXPECT_EQ(GameUtils::Capitialize(c.in), c.out) << c.in;
}

TEST(GameUtils, DictionaryToJsonWritesTheEntriesInOrder) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    Pairs dict;
    const char* json;
  };
  // The text is compared exactly: a space after each colon, none after the commas.
  const Case cases[] = {
      {{{"a", "1"}, {"b", "x"}}, R"({"a": "1","b": "x"})"},
      {{}, "{}"},
      {{{"b", "x"}, {"a", "1"}}, R"({"b": "x","a": "1"})"},  // the enumeration order, not sorted
      {{{"k", ""}}, R"({"k": ""})"},
      {{{"name", "Ünïcode 红包"}}, R"({"name": "Ünïcode 红包"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameUtils::DictionaryToJson(c.dict), c.json);
  // A std::map enumerates by key, so "a" is written first although "z" was listed first.
  std::map<std::string, std::string> sorted{{"z", "26"}, {"a", "1"}};
  EXPECT_EQ(GameUtils::DictionaryToJson(sorted), R"({"a": "1","z": "26"})");
}

TEST(GameUtils, DictionaryToJsonStaysValidJsonForAnyText) {
  const std::vector<std::pair<std::string, std::string>> dict{
      {"quote\"key", "say \"hi\""}, {"path", "C:\\games\\kestrel"}, {"lines", "a\nb\tc\x01"}};
  const std::string text = GameUtils::DictionaryToJson(dict);
  // Parsing with exceptions off turns invalid text into a discarded value, so the check below can
  // print it. Quotes, backslashes and control characters must be escaped to come back unchanged.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded()) << text;
  EXPECT_EQ(parsed["quote\"key"], "say \"hi\"");
  EXPECT_EQ(parsed["path"], "C:\\games\\kestrel");
  EXPECT_EQ(parsed["lines"], "a\nb\tc\x01");
}

struct AccountTest : ::testing::Test {
  testing_support::TempDir dir{"kestrel-account"};
  platform_test::HostedGame app{dir.str()};
};

TEST_F(AccountTest, TheDeviceIdIsTheAccount) {
  app.Launch(R"({"androidId": "a1b2c3d4e5f60718"})");
  EXPECT_EQ(GameUtils::GetAccount(), "a1b2c3d4e5f60718");
  // With a device id nothing is generated, so no account is stored either.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("tovar_account"));
}

TEST_F(AccountTest, WithoutADeviceIdAGeneratedAccountIsKeptAcrossLaunches) {
  host_test::LogRecorder log;
  app.Launch(std::nullopt, /*withHost=*/false);
  const std::string account = GameUtils::GetAccount();
  EXPECT_EQ(account.size(), 32u);
  EXPECT_EQ(account.find_first_not_of("0123456789abcdef"), std::string::npos) << account;
  // The generated id is saved on the first call; the second call reads it back instead of making a
  // new one.
  EXPECT_EQ(engine::PlayerPrefs::GetString("tovar_account", ""), account);
  EXPECT_EQ(GameUtils::GetAccount(), account);
  EXPECT_FALSE(log.Starting("getDeviceIdfa Error").empty());
  app.game().Frames(1);

  // Launches on the same directory, so the account can only match if it was kept on disk.
  app.Launch(std::nullopt, /*withHost=*/false);
  EXPECT_EQ(GameUtils::GetAccount(), account);
}

TEST_F(AccountTest, GeneratedAccountsDiffer) {
  app.Launch(std::nullopt, /*withHost=*/false);
  EXPECT_NE(GameUtils::NewAccountId(), GameUtils::NewAccountId());
}

TEST_F(AccountTest, UserLabelIsTheStoredLabel) {
  app.Launch();
  // Without a stored label the answer is an empty string.
  EXPECT_EQ(GameUtils::GetUserLabel(), "");
  engine::PlayerPrefs::SetString("userLabel", "B");
  EXPECT_EQ(GameUtils::GetUserLabel(), "B");
}

}  // namespace
