// NewLogic::Config::GameConfigManager: the first scene's configuration object. At creation it
// starts the trackers and the loader of GameConfig; when a configuration arrives it applies it
// (mode buttons, banner, red envelopes and notifications, re-entry splash, ad networks).
//
//   CheckAppConfig()                 at start-up, before the first scene (static): false, the
//                                    reason logged, when "Configs/AppConfig" cannot be read or
//                                    has no localized entry; the game must not start then
//   GameConfigManager(mask)          mask: the full-screen cover shown while loading
//   OnConfigLoaded(config)           first stage: showBtn, classic mode (autoEnter: the flow
//                                    controller's ChooseGame(0), or the same steps when the scene
//                                    has none) or cover off, banner, InitRedPacket, ParseGameConfig;
//                                    with autoEnter and showGame[0] not 1 nothing loads the classic
//                                    scene, so the cover goes off too
//   OnRemoteConfigLoaded(config)     InitRedPacket (no effect when already done)
//   OnConfigFailed()                 "LoadConfigFailed" with "time"
//   InitRedPacket(config)            once, when openCashRed: notifications, RedEnvelopeManager
//   ParseGameConfig(config)          "LoadConfig_Success" with "time", ReenterAd, AdManager::InitAd
//   showBtn(config)                  in the scene "main": the flow controller's two mode buttons
//                                    by showGame (nullptr: the current configuration)
//   onEnterReal2048()                hides the cover
//   startLoadConfigTime, redPacketInitialized, mask
// Once per launch the trackers' login (DataTrackingManager::login) goes out: on the first frame
// with the remote configuration published, or, while the red envelopes log in to the reward
// server, once that login has given the player id (at most kTrackingLoginWaitSeconds later).
// The object carries the RedListener handed to the red envelope manager (added when missing).
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "config/game_config.h"
#include "core/scene_paths.h"
#include "core/singleton_component.h"
#include "engine/core/object.h"

namespace NewLogic::Config {

class GameConfigManager : public TovarGames::Singleton::SingletonComponent<GameConfigManager> {
 public:
  static constexpr const char* kMainSceneName = "main";
  static constexpr const char* kClassicSceneName = kClassicScenePath;
  // Wall-clock seconds the trackers' login waits for the reward server's player id.
  static constexpr float kTrackingLoginWaitSeconds = 10.0f;

  GameConfigManager() = default;
  explicit GameConfigManager(engine::GameObject* coverMask) : mask(coverMask) {}

  static bool CheckAppConfig();

  float startLoadConfigTime = 0.0f;
  bool redPacketInitialized = false;
  engine::ObjectRef mask;

  void OnConfigLoaded(const std::shared_ptr<GameConfig>& config);
  void OnRemoteConfigLoaded(const std::shared_ptr<GameConfig>& config);
  void OnConfigFailed();
  void InitRedPacket(const std::shared_ptr<GameConfig>& config);
  void ParseGameConfig(const std::shared_ptr<GameConfig>& config);
  void showBtn(std::shared_ptr<GameConfig> config = nullptr);
  void onEnterReal2048();

  void Update() override;

 protected:
  void OnAwake() override;

 private:
  void EnterClassicMode(const GameConfig& config);
  void SetMask(bool visible);
  int SecondsSinceStart() const;

  bool trackingLoginSent_ = false;
  std::optional<std::chrono::steady_clock::time_point> trackingLoginSince_;  // remote configuration first seen
};

}  // namespace NewLogic::Config
