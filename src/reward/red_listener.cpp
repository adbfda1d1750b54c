/*
 * Decides what opening an envelope costs: a low balance leads straight to the cash request, a
 * higher one to a reward video first. OnVideoWatched is static and fetches the manager again, so
 * the video callbacks hold no pointer to this component. The video count and the rating flag are
 * kept in PlayerPrefs.
 */
#include "reward/red_listener.h"

#include <exception>

#include "ads/ad_utils.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "core/saturating_add.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "platform/game_plugin.h"
#include "reward/red_envelope_manager.h"
#include "reward/red_texts.h"
#include "reward/ui/tips_manager.h"

void RedListener::onOpen() {
  tovar::RedEnvelopeManager* manager = tovar::RedEnvelopeManager::Instance;
  if (!manager) return;
  if (manager->GetPlayerMoney() <= tovar::RedEnvelopeManager::kFirstPacketBalance) {
    // The first envelope needs no video.
    manager->SetRedPacketCloseCount(0);
    manager->RequestCGCash();
    return;
  }
  auto listener = std::make_shared<TovarGames::ad::AdShowListener>();
  listener->onCloseListener = [](const std::string&) { OnVideoWatched(); };
  auto fail = [] { TipsManager::ShowTips(tovar::RedTexts::Lable("WATCHTIP")); };
  // An empty std::function tests false, so an unset showRewardVideo takes the AdUtils path.
  if (showRewardVideo) {
    showRewardVideo(listener, fail);
  } else {
    TovarGames::ad::AdUtils::ShowAD(listener, kPlacement, false, fail, "pos2");
  }
}

void RedListener::OnVideoWatched() {
  if (tovar::RedEnvelopeManager* manager = tovar::RedEnvelopeManager::Instance) manager->OpenRedPacket();
  const int redCount = SaturatingAdd(engine::PlayerPrefs::GetInt(kRedCountKey, 0), 1);
  engine::PlayerPrefs::SetInt(kRedCountKey, redCount);
  const auto config = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->GetConfig();
  // With a threshold of 3, counts 1 and 2 return here and 3 prompts; later counts return because
  // the flag is set.
  if (redCount < config->rateUsByRedCount || engine::PlayerPrefs::GetInt(kRateUsDoneKey, 0) != 0) return;
  try {
    TovarGames::Utils::GamePlugin::showCommentPrompt();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("RedListener: the rating prompt failed: ") + e.what());
  }
  // Also reached after a caught exception, so a failed prompt is not repeated.
  engine::PlayerPrefs::SetInt(kRateUsDoneKey, 1);
  engine::PlayerPrefs::Save();
}

void RedListener::onInitSuccess(const tovar::GCLogin& /*gcLogin*/) {}
