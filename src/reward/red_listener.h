// RedListener: the shooter game's red envelope listener, a component on the configuration
// scene object (first version: the listener operations log; the reward video flow of onOpen
// comes with the red envelope screens).
#pragma once

#include "engine/core/object.h"
#include "reward/red_packet_listener.h"

class RedListener : public engine::Behaviour<RedListener>, public tovar::RedPacketListener {
 public:
  void onOpen() override;
  void onInitSuccess(const tovar::GCLogin& gcLogin) override;
  void onRedPacketOpenCount() override {}
  void onRedPacketCloseCount() override {}
  void onShowWaitOpen() override {}
  void onCloseWaitOpen() override {}
};
