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
//   Parse(text, error)              the group, or nullopt with error set (bad JSON, not an
//                                   object, configs missing or empty)
//   FromJson(obj) / ToJson()
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json_fields.h"
#include "engine/core/runtime.h"

namespace TovarGames::Config {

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
    nlohmann::json root;
    try {
      root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
      error = e.what();
      return std::nullopt;
    }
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
