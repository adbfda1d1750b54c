// Resources: lookup by path without extension inside the assets folder, JSON, templates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/resources/resources.h"
#include "engine_services/services_test_util.h"

namespace {

using services_test::LogRecorder;

// Exercises the static `engine::Resources` calls against fixture files, with the fixture pointing
// the shared root at `kRoot` before each test and resetting it afterwards. Lookups go through
// `Find`, which the loading tests then build on for text and JSON. Templates are a separate path:
// they are registered and fetched by name, with no file involved. `LogRecorder` counts the
// messages, so a recorder must exist before the call whose logging is checked.
const std::string kRoot = std::string(KESTREL_FIXTURES_DIR) + "/resources";

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoot(kRoot); }
  void TearDown() override { engine::Resources::SetRoot(""); }
};

TEST_F(ResourcesTest, FindTriesTheExtensionsInOrderThenTheBarePath) {
  struct Row {
    const char* path;
    std::initializer_list<const char*> extensions;
    const char* found;  // below the root, "" = not found
  };
  // `Json/Level` exists as both .json and .txt, so swapping the list swaps the result.
  // `Json/Level.txt` has no .json sibling and is found by the bare path, while the folder `Text`
  // is not accepted as a match.
  const Row rows[] = {
      {"Json/Level", {".json", ".txt"}, "Json/Level.json"},
      {"Json/Level", {".txt", ".json"}, "Json/Level.txt"},
      {"Json/Level", {".csv"}, ""},
      {"Json/Level.txt", {".json"}, "Json/Level.txt"},
      {"Text/Readme", {".txt", ".json"}, "Text/Readme"},
      {"Text/Table", {".txt", ".csv"}, "Text/Table.csv"},
      {"Text/Missing", {".txt"}, ""},
      {"Text", {".txt"}, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    std::string expected = *r.found ? kRoot + "/" + r.found : "";
    EXPECT_EQ(engine::Resources::Find(r.path, r.extensions), expected);
  }
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefusedWithAnError) {
  // `Json/..` ends at the root itself and the last path points inside it, yet both are refused:
  // the root and absolute paths count as leaving too.
  const std::vector<std::string> paths = {"../resources/Json/Level", "Json/../../resources/Json/Level", "..",
                                          "Json/..", "Json\\..\\..\\resources\\Json\\Level", "/etc/passwd",
                                          kRoot + "/Json/Level"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    LogRecorder log;
    EXPECT_EQ(engine::Resources::Find(path, {".json", ""}), "");
    EXPECT_FALSE(engine::Resources::LoadText(path).has_value());
    // One error from `Find` and one from `LoadText`.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
  }
}

TEST_F(ResourcesTest, LoadTextAndJson) {
  EXPECT_EQ(engine::Resources::LoadText("Text/Note"), "plain text\n");
  EXPECT_EQ(engine::Resources::LoadText("Text/Table"), "a,b\n1,2\n");
  EXPECT_FALSE(engine::Resources::LoadText("Text/Missing").has_value());

  auto level = engine::Resources::LoadJson("Json/Level");
  ASSERT_TRUE(level.has_value());
  // `Level.txt` sits beside `Level.json`, so this value shows that `LoadJson` picks the .json
  // file.
  EXPECT_EQ((*level)["from"], "json");
  auto config = engine::Resources::LoadJson("Configs/AppConfig");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ((*config)["lang"], "en");
  EXPECT_TRUE(engine::Resources::Exists("Configs/AppConfig"));
  EXPECT_FALSE(engine::Resources::Exists("Configs/Missing"));
}

TEST_F(ResourcesTest, UnparsableJsonIsLoggedWithItsPath) {
  LogRecorder log;
  EXPECT_FALSE(engine::Resources::LoadJson("Json/Broken").has_value());
  auto errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(kRoot + "/Json/Broken.json"), std::string::npos) << errors[0];
}

TEST_F(ResourcesTest, RootComesFromSetRootThenTheEnvironmentThenTheBuild) {
  EXPECT_EQ(engine::Resources::Root(), kRoot);
  // An explicit root outranks the environment, so it has to be cleared before `KESTREL_ASSETS` can
  // take effect.
  engine::Resources::SetRoot("");
  setenv("KESTREL_ASSETS", (kRoot + "/Text").c_str(), 1);
  EXPECT_EQ(engine::Resources::Root(), kRoot + "/Text");
  EXPECT_EQ(engine::Resources::LoadText("Note"), "plain text\n");
  // The variable belongs to the whole process; left set, it would hide the build's default below.
  unsetenv("KESTREL_ASSETS");
  EXPECT_EQ(engine::Resources::Root(), KESTREL_ASSETS_DIR);
}

TEST_F(ResourcesTest, TemplatesAreRegisteredByName) {
  auto brick = engine::CreateTemplate("Brick");
  engine::Resources::RegisterTemplate("Prefabs/Brick", brick);
  EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/Brick"), brick);

  auto other = engine::CreateTemplate("Brick2");
  engine::Resources::RegisterTemplate("Prefabs/Brick", other);
  EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/Brick"), other);

  LogRecorder log;
  EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/Missing"), nullptr);
  // Counted before the last lookup, which misses as well.
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
  engine::Resources::ClearTemplates();
  EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/Brick"), nullptr);
}

}  // namespace
