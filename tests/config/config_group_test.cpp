// Configuration groups: parsing the root text, choosing an entry by label or by a weighted
// draw, and filling the remote address.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/game_config.h"
#include "config/game_config_group.h"
#include "config_test_env.h"
#include "core/composite_format.h"

namespace config_test {
namespace {

using NewLogic::Config::GameConfig;
using Group = TovarGames::Config::GameConfigGroup<GameConfig>;

// Builds a group from label and ratio pairs, leaving the other fields at their defaults. The order
// is kept, since both the draw and the fallback depend on it.
Group MakeGroup(const std::vector<std::pair<std::string, int>>& entries) {
  Group group;
  for (const auto& [label, ratio] : entries) {
    GameConfig entry;
    entry.userLabel = label;
    entry.labelRatio = ratio;
    group.configs.push_back(entry);
  }
  return group;
}

// A draw from 0 to 99 is compared with the running sum of the ratios. With 50 and 50, draw 49 is
// below 50 and takes UserA, while 50 takes UserB. With 30 and 30 the sum ends at 60, so draws 60
// to 99 match no entry and fall back to the first. A label that matches exactly skips the draw,
// whatever its ratio.
TEST(ConfigGroupLabel, AStoredLabelOrAWeightedDrawChoosesTheEntry) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> entries;
    std::string label;
    std::optional<int> draw;  // nullopt: the draw must not happen
    std::string chosen;
  };
  const std::vector<Case> cases = {
      {"half and half, lowest draw", {{"UserA", 50}, {"UserB", 50}}, "", 0, "UserA"},
      {"half and half, last of the first half", {{"UserA", 50}, {"UserB", 50}}, "", 49, "UserA"},
      {"half and half, first of the second half", {{"UserA", 50}, {"UserB", 50}}, "", 50, "UserB"},
      {"half and half, highest draw", {{"UserA", 50}, {"UserB", 50}}, "", 99, "UserB"},
      {"stored label wins over the ratios", {{"UserA", 100}, {"UserB", 0}}, "UserB", std::nullopt, "UserB"},
      {"labels compare case-sensitively", {{"UserA", 0}, {"UserB", 100}}, "usera", 10, "UserB"},
      {"a vanished label is drawn again", {{"UserA", 0}, {"UserC", 100}}, "UserB", 10, "UserC"},
      {"ratios short of 100: inside", {{"UserA", 30}, {"UserB", 30}}, "", 59, "UserB"},
      {"ratios short of 100: falls through to the first", {{"UserA", 30}, {"UserB", 30}}, "", 60, "UserA"},
      {"ratios short of 100: highest draw", {{"UserA", 30}, {"UserB", 30}}, "", 99, "UserA"},
      {"zero ratios fall through", {{"UserA", 0}, {"UserB", 0}}, "", 0, "UserA"},
      {"an empty label matches a player without one", {{"UserA", 100}, {"", 0}}, "", std::nullopt, ""},
      {"first of equal labels", {{"UserA", 0}, {"UserA", 100}}, "UserA", std::nullopt, "UserA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Group group = MakeGroup(c.entries);
    bool drawn = false;
    // The callback stands in for the random source and records that it was called, which the
    // chosen entry alone would not reveal.
    const auto chosen = group.GetConfigByLabel(c.label, [&] {
      drawn = true;
      return c.draw.value_or(0);
    });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->userLabel, c.chosen);
    // Works both ways: a matching label must not draw, and a missing or unknown one must.
    EXPECT_EQ(drawn, c.draw.has_value());
  }
}

// Callers may change the entry they get. Setting continueCount to 9 on one result must leave the
// group's own value at 1, so the group can't hand out pointers to its own entries.
TEST(ConfigGroupLabel, TheChosenEntryIsANewRecordEachTime) {
  const Group group = MakeGroup({{"UserA", 100}});
  const auto first = group.GetConfigByLabel("UserA");
  const auto second = group.GetConfigByLabel("UserA");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  first->continueCount = 9;
  EXPECT_EQ(group.configs[0].continueCount, 1);
  // An empty group has no first entry to fall back to, hence null.
  EXPECT_EQ(MakeGroup({}).GetConfigByLabel("UserA"), nullptr);
}

// Unknown keys such as "surprise" are ignored, and an empty object is a valid entry made of
// defaults, with label UserA and continueCount 1.
TEST(ConfigGroupParse, KeepsDefaultsForAbsentKeysAndRejectsWhatCannotBeChosenFrom) {
  std::string error;
  const auto group = Group::Parse(R"({"configs": [{"userLabel": "UserZ", "surprise": 1}, {}]})", error);
  ASSERT_TRUE(group) << error;
  EXPECT_FALSE(group->enableConfigLoader);
  EXPECT_FLOAT_EQ(group->configLoaderTimeout, 3.0f);
  ASSERT_EQ(group->configs.size(), 2u);
  EXPECT_EQ(group->configs[0].userLabel, "UserZ");
  EXPECT_EQ(group->configs[1].userLabel, "UserA");
  EXPECT_EQ(group->configs[1].continueCount, 1);

  // The same defaults are overridden here, which shows that the two loader keys are read from the
  // root object, next to configs.
  const auto loaderGroup =
      Group::Parse(R"({"configs": [{}], "enableConfigLoader": true, "configLoaderTimeout": 1.5})", error);
  ASSERT_TRUE(loaderGroup) << error;
  EXPECT_TRUE(loaderGroup->enableConfigLoader);
  EXPECT_FLOAT_EQ(loaderGroup->configLoaderTimeout, 1.5f);

  // The refused texts are of three kinds: not JSON at all, such as the sign-in page a network may
  // return in place of the file; JSON whose root is not an object; and an object whose configs is
  // absent, not an array, empty or filled with non-objects.
  for (const char* text : {"", "not json", "{\"configs\": [", "[]", "\"text\"", "{}", "{\"configs\": {}}",
                           "{\"configs\": []}", "{\"configs\": [1, 2]}", "<html>Sign in to the network</html>"}) {
    SCOPED_TRACE(text);
    // Cleared each time so that every refusal has to supply its own message.
    error.clear();
    EXPECT_FALSE(Group::Parse(text, error));
    EXPECT_FALSE(error.empty());
  }
}

// Placeholders are indices into the arguments and may repeat or come in any order. Doubled braces
// give literal ones. Anything that can't be filled stays in the text without an error.
TEST(CompositeFormat, FillsNumberedPlaceholders) {
  struct Case {
    const char* format;
    const char* result;
  };
  // Two arguments, so {0} and {1} are valid and {2} is the first index out of range.
  const std::vector<std::string> args = {"1.0.0", "1734000000000"};
  for (const Case& c : {
           Case{"http://h/config?version={0}&time={1}", "http://h/config?version=1.0.0&time=1734000000000"},
           Case{"{1}-{0}-{1}", "1734000000000-1.0.0-1734000000000"},
           Case{"no placeholders", "no placeholders"},
           Case{"{{0}} is literal", "{0} is literal"},
           // Malformed or out of range: left as written.
           Case{"{2}", "{2}"},
           Case{"{x}", "{x}"},
           Case{"open {0", "open {0"},
           Case{"close }", "close }"},
           Case{"{}", "{}"},
       }) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(TovarGames::Config::FormatComposite(c.format, args), c.result);
  }
}

}  // namespace
}  // namespace config_test
