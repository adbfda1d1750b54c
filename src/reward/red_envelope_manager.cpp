#include "reward/red_envelope_manager.h"

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"

namespace tovar {

void RedEnvelopeManager::Awake() {
  if (Instance && Instance != this) engine::Destroy(Instance->gameObject());
  Instance = this;
}

void RedEnvelopeManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RedEnvelopeManager::Init(const std::optional<RedPacketConfig>& config, RedPacketListener* listener) {
  redPacketConfig = config;
  if (!redPacketConfig || !redPacketConfig->isOpenRedEnvelope) return;
  const auto& urls = redPacketConfig->redPacketServerUrl;
  if (urls && !urls->empty())
    url = (*urls)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(urls->size())))];
  else
    engine::Log::Error("RedEnvelopeManager: redPacketServerUrl is empty; the reward server cannot be reached");
  if (isInit) return;
  redPacketListener = listener;
  isInit = true;
}

void RedEnvelopeManager::Show() {
  isShow = true;
  ApplyShow();
}

void RedEnvelopeManager::Hide() {
  isShow = false;
  ApplyShow();
}

void RedEnvelopeManager::RefreshShowGlobalState(bool state) {
  isShow = state;
  if (Instance) Instance->ApplyShow();
}

void RedEnvelopeManager::CheckRedPacket(std::function<void()> openAction, std::function<void()> closeAction) {
  if (!isInit) return;
  // The offer talks to the reward server, which this manager does not reach yet.
  (void)openAction;
  (void)closeAction;
  if (offerWarned_) return;
  offerWarned_ = true;
  engine::Log::Warning("RedEnvelopeManager.CheckRedPacket: envelope offers are not available in this build");
}

std::string RedEnvelopeManager::PLAYER_MONEY_KEY() const {
  return engine::PlayerPrefs::GetString(kPlayerIdKey, std::to_string(playerId)) + kPlayerMoneySuffix;
}

int RedEnvelopeManager::RedPacketCloseCount() const { return engine::PlayerPrefs::GetInt(kCloseCountKey, 0); }

void RedEnvelopeManager::SetRedPacketCloseCount(int count) { engine::PlayerPrefs::SetInt(kCloseCountKey, count); }

void RedEnvelopeManager::OpenRedPacket() {
  SetRedPacketCloseCount(0);
  RequestCGCash();
}

void RedEnvelopeManager::RequestCGCash() {
  engine::Log::Warning("RedEnvelopeManager.RequestCGCash: the reward server is not reached in this build");
}

void RedEnvelopeManager::ApplyShow() { widgetVisible_ = isShow && isInit; }

}  // namespace tovar
