#include "ads/ad_manager.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "config/game_config_helper.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"

namespace TovarGames::ad {

using TovarGames::Config::AdConfig;

void AdManager::PreProcess() {
  if (initialized_) return;
  firstAdConfig = LoadPlayerPrefsConfig();
  if (!firstAdConfig) firstAdConfig = TovarGames::Config::GameConfigHelper::GetLocalAdConfig();
  if (firstAdConfig && !isFirstShowSplash && firstAdConfig->enableSplash && preSplashAction) {
    isFirstShowSplash = true;
    preSplashAction(firstAdConfig->splashID);
  }
}

void AdManager::SetPreSplashAction(std::function<void(const std::string&)> action) {
  preSplashAction = std::move(action);
}

std::optional<AdConfig> AdManager::LoadPlayerPrefsConfig() const {
  const std::string text = engine::PlayerPrefs::GetString(SAVE_CONFIG_NAME, "");
  if (text.empty()) return std::nullopt;
  try {
    const nlohmann::json obj = nlohmann::json::parse(text);
    if (!obj.is_object()) throw std::runtime_error("not a JSON object");
    AdConfig config;
    config.FromJson(obj);
    return config;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("解析本地广告配置出错") + e.what());
    return std::nullopt;
  }
}

void AdManager::SaveConfig(const AdConfig& config) const {
  engine::PlayerPrefs::SetString(SAVE_CONFIG_NAME, config.ToJson().dump());
}

void AdManager::InitAd(const std::vector<AdConfig>& adConfigs,
                       std::shared_ptr<const TovarGames::Config::IGameConfig> config) {
  if (initialized_) {
    engine::Log::Warning("AdManager: InitAd called again; the ad networks stay as they are");
    return;
  }
  gameConfig = std::move(config);
  if (adConfigs.empty()) {
    engine::Log::Error("AdManager: the configuration has no adConfigs; no ad network is started");
    return;
  }
  initialized_ = true;
  firstAdConfig = adConfigs.front();
  SaveConfig(*firstAdConfig);
}

void AdManager::showBannerAd() { needShowBanner = true; }

void AdManager::hideBanner() { needShowBanner = false; }

}  // namespace TovarGames::ad
