// tovar::RedEnvelopeManager: the red envelope cash reward (first version: configuration,
// listener, server choice and the widget's visibility; the server talk and the screens come
// with the red envelope subsystem).
//
//   RedEnvelopeManager::Instance     the newest instance (an older one's object is destroyed)
//   Init(redPacketConfig, listener)  stores the configuration; when isOpenRedEnvelope, picks a
//                                    server address and, the first time, keeps the listener and
//                                    marks the manager initialised
//   Show(), Hide()                   the envelope widget is shown / hidden (isShow)
//   RefreshShowGlobalState(state)    class-wide: isShow = state, applied to the instance
//   isInit, url, redPacketConfig, redPacketListener
//   MaskActiveself(), isShowingRedEnvelope()   the modal envelope mask (m_Mask) is up
//   CheckRedPacket(openAction, closeAction)    a chance to offer an envelope; stops at once
//                                              while the manager is not initialised
//   PLAYER_MONEY_KEY()               the stored "PlayerId" (or playerId) + "PlayerMoney": the balance
//   RedPacketCloseCount() / SetRedPacketCloseCount(n)   the stored "RedPacketCloseCount"
//   OpenRedPacket()                  close count 0, then RequestCGCash()
//   RequestCGCash()                  the open request; this build has no reward server talk: logged
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "config/red_packet_config.h"
#include "engine/core/object.h"
#include "reward/red_packet_listener.h"

namespace tovar {

class RedEnvelopeManager : public engine::Behaviour<RedEnvelopeManager> {
 public:
  static inline RedEnvelopeManager* Instance = nullptr;
  static inline bool isShow = false;

  std::optional<RedPacketConfig> redPacketConfig;
  RedPacketListener* redPacketListener = nullptr;  // a component of a surviving object
  std::string url;
  bool isInit = false;

  void Awake() override;
  void OnDestroy() override;

  void Init(const std::optional<RedPacketConfig>& config, RedPacketListener* listener);
  void Show();
  void Hide();
  static void RefreshShowGlobalState(bool state);
  bool widgetVisible() const { return widgetVisible_; }

  engine::GameObject* m_Mask = nullptr;  // the modal mask of the envelope screens (scene)
  bool MaskActiveself() const { return m_Mask && m_Mask->activeSelf(); }
  bool isShowingRedEnvelope() const { return MaskActiveself(); }
  void CheckRedPacket(std::function<void()> openAction, std::function<void()> closeAction);

  static constexpr const char* kPlayerIdKey = "PlayerId";
  static constexpr const char* kPlayerMoneySuffix = "PlayerMoney";
  static constexpr const char* kCloseCountKey = "RedPacketCloseCount";

  int playerId = 0;
  std::string PLAYER_MONEY_KEY() const;
  int RedPacketCloseCount() const;
  void SetRedPacketCloseCount(int count);
  void OpenRedPacket();
  void RequestCGCash();

 private:
  void ApplyShow();
  bool widgetVisible_ = false;
  bool offerWarned_ = false;  // the missing offer was reported once
};

}  // namespace tovar
