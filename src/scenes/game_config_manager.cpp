/*
 * Drives start-up: OnAwake() raises the cover, starts the trackers and asks ConfigManager for the
 * configuration, and the callbacks it passes carry on from there. The first stage runs
 * OnConfigLoaded(), which sets up buttons, scene, banner, red envelopes and ads; the remote stage
 * only gives the red envelopes a second chance. Update() separately sends the trackers' login. The
 * flags redPacketInitialized and trackingLoginSent_ keep these two steps to one run, although
 * their code is reached repeatedly.
 */
#include "scenes/game_config_manager.h"

#include <chrono>
#include <exception>
#include <string>

#include "ads/ad_manager.h"
#include "ads/reenter_ad.h"
#include "config/app_config.h"
#include "config/config_manager.h"
#include "config/game_config_helper.h"
#include "core/global_instance_manager.h"
#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/core/strings.h"
#include "engine/log/log.h"
#include "flow/game_manager.h"
#include "notification/notification_manager.h"
#include "reward/red_envelope_manager.h"
#include "reward/red_listener.h"
#include "tracking/data_tracking_manager.h"

namespace NewLogic::Config {

using TovarGames::Config::AppConfig;
using TovarGames::Config::ConfigManager;
using TovarGames::Tracking::DataTrackingManager;

bool GameConfigManager::CheckAppConfig() { return AppConfig::CheckPackaged(); }

void GameConfigManager::OnAwake() {
  TovarGames::ad::AdManager::Instance()->PreProcess();
  SetMask(true);
  GlobalInstanceManager::Instance();
  SetDontDestroyOnLoad();

  AppConfig* appConfig = AppConfig::Instance();
  const TovarGames::Config::LocalizedConfig* localized = appConfig ? appConfig->GetLocalizedConfig() : nullptr;
  // Without a localized entry there is no configURL to load from, so neither the trackers nor the
  // loader start and the cover stays up.
  if (!localized) {
    engine::Log::Error("GameConfigManager: no localized application configuration; the configuration is not loaded");
    return;
  }
  DataTrackingManager::Instance()->Init(*appConfig);

  // Set before Init(), since the success and failure events both report the time passed since this
  // moment.
  startLoadConfigTime = engine::Time::time();
  DataTrackingManager::Instance()->trackEvent("LoadConfig_Start");

  // The loader may answer after this object is gone, so the callbacks hold a Ref and check it
  // instead of capturing this.
  engine::Ref<GameConfigManager> self(this);
  ConfigManager<GameConfig>::Instance()->Init(
      this, localized->configURL,
      [self](std::shared_ptr<GameConfig> config) {
        if (GameConfigManager* manager = self.get()) manager->OnConfigLoaded(config);
      },
      [self] {
        if (GameConfigManager* manager = self.get()) manager->OnConfigFailed();
      },
      nullptr,
      [self](std::shared_ptr<GameConfig> config) {
        if (GameConfigManager* manager = self.get()) manager->OnRemoteConfigLoaded(config);
      });
}

// Needs a non-null config, unlike InitRedPacket(), which tests for null itself.
void GameConfigManager::OnConfigLoaded(const std::shared_ptr<GameConfig>& config) {
  showBtn(config);
  if (config->autoEnter) EnterClassicMode(*config);
  // The classic scene lifts the cover when it starts; a classic mode the configuration does not
  // offer is not entered, and the cover lifts here then, or nobody could reach the game.
  if (!config->autoEnter || !config->showGameEntry(0)) SetMask(false);
  TovarGames::ad::AdManager::Instance()->showBannerAd();
  InitRedPacket(config);
  ParseGameConfig(config);
}

void GameConfigManager::OnRemoteConfigLoaded(const std::shared_ptr<GameConfig>& config) { InitRedPacket(config); }

void GameConfigManager::OnConfigFailed() {
  DataTrackingManager::Instance()->trackEvent("LoadConfigFailed",
                                              TovarGames::Tracking::TrackParameters{
                                                  {"time", std::to_string(SecondsSinceStart())}});
}

void GameConfigManager::InitRedPacket(const std::shared_ptr<GameConfig>& config) {
  // The flag stays false while openCashRed is off, so after a first configuration without it the
  // remote one can still start the red envelopes.
  if (!config || !config->openCashRed || redPacketInitialized) return;
  // A failure is logged by the manager itself ("NotificationManager Error ..."), and so is
  // anything it throws.
  engine::GuardedCall([] { NewLogic::notification::NotificationManager::Instance()->Init(); },
                      [](const std::exception* e) {
                        engine::Log::Error(std::string("NotificationManager Error") + (e ? std::string(" ") + e->what() : ""));
                      });
  // Set before the lookup below, so a missing RedEnvelopeManager is reported once and the remote
  // stage does not start the notifications again.
  redPacketInitialized = true;
  tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance;
  if (!envelopes) {
    engine::Log::Error("GameConfigManager: no RedEnvelopeManager in the scene; red envelopes stay off");
    return;
  }
  RedListener* listener = gameObject()->GetComponent<RedListener>();
  if (!listener) listener = gameObject()->AddComponent<RedListener>();
  envelopes->Init(config->redPacketConfig, listener);
  envelopes->Show();
}

void GameConfigManager::ParseGameConfig(const std::shared_ptr<GameConfig>& config) {
  DataTrackingManager::Instance()->trackEvent(
      "LoadConfig_Success", TovarGames::Tracking::TrackParameters{{"time", std::to_string(SecondsSinceStart())}});
  if (config->enableReenterAd) TovarGames::ad::ReenterAd::Instance()->Init();
  TovarGames::ad::AdManager::Instance()->InitAd(config->adConfigs, config);
}

void GameConfigManager::showBtn(std::shared_ptr<GameConfig> config) {
  if (engine::BaseName(engine::SceneManager::activeScene()) != kMainSceneName) return;
  if (!config) config = ConfigManager<GameConfig>::Instance()->GetConfig();
  GameManager* flow = engine::FindObjectOfType<GameManager>(true);
  if (!flow) return;
  if (flow->classicPlayBtn) flow->classicPlayBtn->SetActive(config->showGameEntry(0));
  if (flow->createNewPlayBtn) flow->createNewPlayBtn->SetActive(config->showGameEntry(1));
}

void GameConfigManager::EnterClassicMode(const GameConfig& config) {
  // With a flow controller ChooseGame(0) does the work, and this method sends no event of its own.
  if (GameManager* flow = engine::FindObjectOfType<GameManager>(true)) {
    flow->ChooseGame(0);
    return;
  }
  // The first scene holds no flow controller (creating one would build the shooter here):
  // the classic mode is entered as ChooseGame(0) enters it.
  if (config.showGameEntry(0)) engine::SceneManager::LoadScene(kClassicSceneName);
  // Sent even when showGameEntry(0) is false and no scene load was asked for.
  DataTrackingManager::Instance()->trackEvent("ChooseGame", TovarGames::Tracking::TrackParameters{{"game", "0"}});
}

void GameConfigManager::onEnterReal2048() { SetMask(false); }

void GameConfigManager::Update() {
  if (trackingLoginSent_ || !TovarGames::Config::GameConfigHelper::IsRemoteConfigLoaded()) return;
  // A wait on the network: wall-clock time, also in headless runs whose frames run ahead.
  const auto now = std::chrono::steady_clock::now();
  // The clock starts on the first frame that sees the remote configuration, not at launch, so a
  // slow download does not use up the waiting time.
  if (!trackingLoginSince_) trackingLoginSince_ = now;
  const tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance;
  // Only an initialised envelope manager without a login holds the trackers back. If its login
  // succeeds after 3 seconds, the trackers' login goes out on the next Update(); if it does not
  // succeed, on the first frame at 10 seconds or later. With no manager, or one not initialised,
  // there is no wait.
  const bool waitingForPlayer = envelopes && envelopes->isInit && !envelopes->isLoginSuccess;
  if (waitingForPlayer && now - *trackingLoginSince_ < std::chrono::duration<float>(kTrackingLoginWaitSeconds)) return;
  // Set before the call, so later frames return at the top.
  trackingLoginSent_ = true;
  DataTrackingManager::Instance()->login();
}

void GameConfigManager::SetMask(bool visible) {
  if (engine::GameObject* cover = mask.get()) cover->SetActive(visible);
}

int GameConfigManager::SecondsSinceStart() const {
  // The cast drops the fraction: 2.9 seconds are reported as 2.
  return static_cast<int>(engine::Time::time() - startLoadConfigTime);
}

}  // namespace NewLogic::Config
