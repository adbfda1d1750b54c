// GameConfigGroup<T>: the root of every configuration text: alternative entries of T.
//
//   configs                         the entries (each a default T with the text's keys laid over)
//   enableConfigLoader              run the outside configuration source after parsing (false)
//   configLoaderTimeout             its time limit in seconds (3)
//   GetConfigByLabel(label)         the entry labelled exactly label; else one drawn by
//                                   labelRatio (r uniform in 0..99, first entry whose running
//                                   sum exceeds r); else the first; nullptr when there is none
//   GetConfigByLabel(label, draw)   the same with the draw r given by draw() (called only when
//                                   no entry has the label)
//   Parse(text, error)              the group, or nullopt with error set: larger than
//                                   kConfigMaxBytes, nested deeper than engine::kJsonMaxDepth,
//                                   not JSON, not an object, configs missing or empty. The
//                                   error never quotes the text, so it can be logged as it is.
//   FromJson(obj) / ToJson()
// Every configuration text (the remote reply, the packaged file, the outside source's) is read
// by Parse; its tree is at most kJsonMaxDepth deep, so the raw JSON fields of the entries can
// be copied and written out (both recurse once per level).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json_fields.h"
#include "engine/core/runtime.h"
#include "engine/json/bounded_json.h"

namespace TovarGames::Config {

// Longest configuration text accepted, in bytes, and the configuration request's reply body
// limit (a longer reply fails the transfer). The packaged group is about 5 KB; every
// configuration this game has had fits many times over.
inline constexpr std::size_t kConfigMaxBytes = 1024 * 1024;

template <class T>
class GameConfigGroup {
 public:
  std::vector<T> configs;
  bool enableConfigLoader = false;
  float configLoaderTimeout = 3.0f;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("configs", self.configs);
    field("enableConfigLoader", self.enableConfigLoader);
    field("configLoaderTimeout", self.configLoaderTimeout);
  }
  void FromJson(const nlohmann::json& obj) { JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return JsonFields::WriteRecord(*this); }

  std::shared_ptr<T> GetConfigByLabel(const std::string& label) const {
    return GetConfigByLabel(label, [] { return engine::Random::Range(0, 100); });
  }

  std::shared_ptr<T> GetConfigByLabel(const std::string& label, const std::function<int()>& draw) const {
    if (configs.empty()) return nullptr;
    for (const T& entry : configs)
      if (entry.getUserLabel() == label) return std::make_shared<T>(entry);
    const int r = draw();
    int sum = 0;
    for (const T& entry : configs) {
      sum += entry.getLabelRatio();
      if (r < sum) return std::make_shared<T>(entry);
    }
    return std::make_shared<T>(configs.front());
  }

  static std::optional<GameConfigGroup> Parse(const std::string& text, std::string& error) {
    engine::JsonParse parsed = engine::ParseBoundedJson(text, kConfigMaxBytes);
    if (!parsed.ok()) {
      error = "configuration is " + parsed.error;
      return std::nullopt;
    }
    const nlohmann::json& root = parsed.value;
    if (!root.is_object()) {
      error = std::string("configuration root is ") + root.type_name() + ", not an object";
      return std::nullopt;
    }
    const auto configsNode = root.find("configs");
    if (configsNode == root.end() || !configsNode->is_array()) {
      error = "configuration has no \"configs\" array";
      return std::nullopt;
    }
    GameConfigGroup group;
    group.FromJson(root);
    if (group.configs.empty()) {
      error = configsNode->empty() ? "configuration has no entries" : "configuration entries are not objects";
      return std::nullopt;
    }
    return group;
  }
};

}  // namespace TovarGames::Config
