/*
 * Keeps two independent pieces of static state under one mutex: the published record and the
 * cached packaged text. The packaged getters go through FirstLocalEntry, which parses the cached
 * text afresh on each call. The mutex is not recursive, so code holding it must not call another
 * method that locks it.
 */
#include "config/game_config_helper.h"

#include <nlohmann/json.hpp>

#include "config/game_config_group.h"
#include "engine/json/bounded_json.h"
#include "engine/resources/resources.h"

namespace TovarGames::Config {
namespace {

// configs[0] of the packaged text, or nullopt.
std::optional<nlohmann::json> FirstLocalEntry() {
  const std::string text = GameConfigHelper::GetLocalAdConfigJson();
  if (text.empty()) return std::nullopt;
  engine::JsonParse parsed = engine::ParseBoundedJson(text, kConfigMaxBytes);
  if (!parsed.ok()) {
    engine::Log::Warning("GameConfigHelper: packaged configuration unusable: it is " + parsed.error);
    return std::nullopt;
  }
  const nlohmann::json& root = parsed.value;
  // The end() fallback only gives both branches one type. For a non-object root the next test
  // stops at its first condition, before configs is dereferenced.
  const auto configs = root.is_object() ? root.find("configs") : root.end();
  if (!root.is_object() || configs == root.end() || !configs->is_array() || configs->empty()) {
    engine::Log::Warning("GameConfigHelper: packaged configuration unusable: no \"configs\" entry");
    return std::nullopt;
  }
  const nlohmann::json& entry = configs->front();
  if (!entry.is_object()) return std::nullopt;
  return entry;
}

}  // namespace

void GameConfigHelper::SetGameConfig(std::shared_ptr<IGameConfig> config) {
  std::lock_guard lock(mutex_);
  _Instance = std::move(config);
}

bool GameConfigHelper::IsRemoteConfigLoaded() { return Published() != nullptr; }

// Returns a shared_ptr copy, so a caller's record outlives a later SetGameConfig or Clear.
std::shared_ptr<IGameConfig> GameConfigHelper::Published() {
  std::lock_guard lock(mutex_);
  return _Instance;
}

std::string GameConfigHelper::GetLocalAdConfigJson() {
  std::lock_guard lock(mutex_);
  // Empty text doubles as "not read yet", so a failed load is tried again on the next call. The
  // lock is held while loading, so two threads cannot both fill the cache.
  if (configText.empty()) {
    std::optional<std::string> text = engine::Resources::LoadText(kLocalConfigPath);
    if (!text) return "";
    configText = std::move(*text);
  }
  return configText;
}

std::string GameConfigHelper::GetLocalConfig() {
  std::optional<nlohmann::json> entry = FirstLocalEntry();
  return entry ? entry->dump() : "";
}

std::optional<AdConfig> GameConfigHelper::GetLocalAdConfig() {
  std::optional<nlohmann::json> entry = FirstLocalEntry();
  if (!entry) return std::nullopt;
  const auto ads = entry->find("adConfigs");
  if (ads == entry->end() || !ads->is_array() || ads->empty() || !(*ads)[0].is_object()) return std::nullopt;
  // Only JSON exceptions become nullopt; others reach the caller.
  try {
    AdConfig config;
    config.FromJson((*ads)[0]);
    return config;
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Warning(std::string("GameConfigHelper: packaged ad configuration unusable: ") + e.what());
    return std::nullopt;
  }
}

void GameConfigHelper::Clear() {
  std::lock_guard lock(mutex_);
  _Instance.reset();
  configText.clear();
}

}  // namespace TovarGames::Config
