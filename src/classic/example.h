// example: a scene object for trying the red envelopes by hand (kept out of the classic scene:
// its S key would clash with the board's WASD keys).
//
//   Start()    shows the red envelope widget
//   key S      Init of the red envelope manager with the test configuration: debug on, envelopes
//              on, abroad, forced opening, the receive effect shown, every interval 1 s, and the
//              reward server address given at construction (kTestServerUrl by default); the
//              classic scene's TileStyleHolder as the listener
//   key C      CheckRedPacket without callbacks
//   key O      close count 0, RequestCGCash()
#pragma once

#include <string>

#include "engine/core/object.h"
#include "config/red_packet_config.h"

class example : public engine::Behaviour<example> {
 public:
  // The devserver's reward address on this machine.
  static constexpr const char* kTestServerUrl = "https://127.0.0.1:8766/";
  static constexpr float kTestInterval = 1.0f;

  explicit example(std::string serverUrl = kTestServerUrl);

  tovar::RedPacketConfig testConfig;

  void Start() override;
  void Update() override;
};
