// GameConfigHelper: static access to the published configuration for library code, and the
// packaged configuration for the ad manager before anything is loaded.
//
//   SetGameConfig(config)           publishes config (nullptr withdraws it)
//   IsRemoteConfigLoaded()          a configuration has been published
//   GetRemoteConfig<T>()            the published record as T; nullptr when none (an error is
//                                   logged when it is not a T)
//   GetConfig<T>()                  ConfigManager<T>::Instance()->GetConfig()
//   GetLocalAdConfigJson()          text of "Configs/GameConfig/GameConfig", cached once read; ""
//   GetLocalConfig()                its first entry of "configs" as JSON text; "" on any failure
//   GetLocalAdConfig()              adConfigs[0] of that entry as an AdConfig; nullopt on any failure
//   Clear()                         forgets the published record and the cached text
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "config/ad_config.h"
#include "config/i_game_config.h"
#include "engine/core/object.h"
#include "engine/log/log.h"

namespace TovarGames::Config {

template <class T>
class ConfigManager;

class GameConfigHelper {
 public:
  static constexpr const char* kLocalConfigPath = "Configs/GameConfig/GameConfig";

  static void SetGameConfig(std::shared_ptr<IGameConfig> config);
  static bool IsRemoteConfigLoaded();
  static std::shared_ptr<IGameConfig> Published();

  template <class T>
  static std::shared_ptr<T> GetRemoteConfig() {
    std::shared_ptr<IGameConfig> published = Published();
    if (!published) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(published);
    if (!typed)
      engine::Log::Error("GameConfigHelper: the published configuration is not a " + engine::ShortTypeName<T>());
    return typed;
  }

  template <class T>
  static std::shared_ptr<T> GetConfig() {
    return ConfigManager<T>::Instance()->GetConfig();
  }

  static std::string GetLocalAdConfigJson();
  static std::string GetLocalConfig();
  static std::optional<AdConfig> GetLocalAdConfig();
  static void Clear();

 private:
  static inline std::mutex mutex_;
  static inline std::shared_ptr<IGameConfig> _Instance;
  static inline std::string configText;
};

}  // namespace TovarGames::Config

#include "config/config_manager.h"
