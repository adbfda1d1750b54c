// JSON from outside: refused beyond the depth and size limits before a tree is built, with
// error texts that never quote the input.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/bounded_json.h"

namespace {

using engine::kJsonMaxDepth;
using engine::ParseBoundedJson;

// levels containers inside each other, alternating arrays and objects, around a 1.
std::string Nested(int levels) {
  std::string open;
  std::string close;
  for (int i = 0; i < levels; ++i) {
    open += i % 2 == 0 ? "[" : "{\"a\":";
    close.insert(0, i % 2 == 0 ? "]" : "}");
  }
  return open + "1" + close;
}

TEST(BoundedJson, RefusesEachLimitWithItsReason) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t maxBytes;
    std::string error;  // "" = accepted
  };
  const std::string secret = "{\"token\":\"s3cr3t-value\",";  // unterminated: a syntax error
  const Case cases[] = {
      {"deepest accepted", Nested(kJsonMaxDepth), 1 << 20, ""},
      {"one level too deep", Nested(kJsonMaxDepth + 1), 1 << 20, "nested deeper than 64 levels"},
      {"100,000 levels", Nested(100000), 1 << 20, "nested deeper than 64 levels"},
      {"deep inside a wide object", "{\"x\":[1,2,3],\"y\":" + Nested(200) + "}", 1 << 20,
       "nested deeper than 64 levels"},
      {"at the size limit", "[1,2,3]", 7, ""},
      {"one byte over", "[1,2,3] ", 7, "larger than 7 bytes (8 bytes)"},
      {"empty", "", 100, "empty"},
      {"blank", " \n\t", 100, "empty"},
      {"syntax error", secret, 100, "not JSON (syntax error at byte 25)"},
      {"number overflow", "[1e999]", 100, "not JSON"},
  };
  for (const Case& c : cases) {
    const engine::JsonParse r = ParseBoundedJson(c.text, c.maxBytes);
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(r.ok(), c.error.empty()) << c.name;
    if (!r.ok()) {
      EXPECT_TRUE(r.value.is_null()) << c.name;
    }
    EXPECT_EQ(r.error.find("s3cr3t"), std::string::npos) << c.name;
  }
}

TEST(BoundedJson, TheDeepestAcceptedTreeCopiesDumpsAndReadsBack) {
  const std::string text = Nested(kJsonMaxDepth);
  engine::JsonParse r = ParseBoundedJson(text, text.size());
  ASSERT_TRUE(r.ok()) << r.error;
  const nlohmann::json copy = r.value;
  EXPECT_EQ(copy.dump(), text);
  EXPECT_EQ(ParseBoundedJson(copy.dump(), text.size()).value, r.value);
  // A caller may ask for less depth than the default.
  EXPECT_EQ(ParseBoundedJson("[[1]]", 100, 1).error, "nested deeper than 1 level");
  EXPECT_TRUE(ParseBoundedJson("[[1]]", 100, 2).ok());
  EXPECT_TRUE(ParseBoundedJson("\"text\"", 100, 0).ok());
}

TEST(BoundedJson, MeasuresTheDepthOfAnyTreeWithoutRecursion) {
  EXPECT_TRUE(engine::JsonDeeperThan(nlohmann::json::parse(Nested(200), nullptr, false), 64));
  EXPECT_FALSE(engine::JsonDeeperThan(nlohmann::json{{"a", {1, 2, {{"b", 3}}}}}, 3));
  EXPECT_TRUE(engine::JsonDeeperThan(nlohmann::json{{"a", {1, 2, {{"b", {4}}}}}}, 3));
  EXPECT_FALSE(engine::JsonDeeperThan(nlohmann::json(7), 0));
}

}  // namespace
