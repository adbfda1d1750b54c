// RedListener: the shooter game's red envelope listener, a component on the configuration
// scene object.
//
//   onOpen()   the player pressed "open": with a stored balance of 0.5 or less the envelope opens
//              at once (the close count is reset); otherwise a reward video ("OpenRedPacket"):
//              once watched, OpenRedPacket(), "redCount" += 1 and, at the configuration's
//              rateUsByRedCount with "rateUsDone" 0, the rating prompt ("rateUsDone" = 1);
//              with no video ready, the tip "WATCHTIP"
//   showRewardVideo   how the video is shown; empty = AdUtils::ShowAD. Tests put a stand-in here
//                     that calls the listener's onClose (watched) or the fail callback.
//   The other listener operations do nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/ad_show_listener.h"
#include "engine/core/object.h"
#include "reward/red_packet_listener.h"

class RedListener : public engine::Behaviour<RedListener>, public tovar::RedPacketListener {
 public:
  static constexpr const char* kPlacement = "OpenRedPacket";
  static constexpr const char* kRedCountKey = "redCount";
  static constexpr const char* kRateUsDoneKey = "rateUsDone";

  using VideoShower = std::function<void(std::shared_ptr<TovarGames::ad::AdShowListener> listener,
                                         std::function<void()> failCallback)>;
  VideoShower showRewardVideo;

  void onOpen() override;
  void onInitSuccess(const tovar::GCLogin& gcLogin) override;
  void onRedPacketOpenCount() override {}
  void onRedPacketCloseCount() override {}
  void onShowWaitOpen() override {}
  void onCloseWaitOpen() override {}

 private:
  static void OnVideoWatched();
};
