/*
 * Drives the red envelope manager by hand from three keys, using a configuration filled once in
 * the constructor. The manager is looked up anew at each use, so nothing happens while there is
 * none and a later one is picked up.
 */
#include "classic/example.h"

#include <utility>
#include <vector>

#include "classic/tile_style_holder.h"
#include "engine/input/input.h"
#include "reward/red_envelope_manager.h"

example::example(std::string serverUrl) {
  testConfig.debugOn = true;
  testConfig.isOpenRedEnvelope = true;
  testConfig.isAbroad = true;
  testConfig.isForceOpenRed = true;
  testConfig.showGetEffect = true;
  testConfig.getRedPacketSuccessInterval = kTestInterval;
  testConfig.getRedPacketFailInterval = kTestInterval;
  testConfig.getRedPacketWaitInterval = kTestInterval;
  testConfig.firstRedPacketInterval = kTestInterval;
  testConfig.redPacketServerUrl = std::vector<std::string>{std::move(serverUrl)};
}

void example::Start() {
  if (tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance) envelopes->Show();
}

void example::Update() {
  tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance;
  if (!envelopes) return;
  // S is looked at before C and O, so when pressed in the same frame Init runs ahead of their
  // calls.
  if (engine::Input::GetKeyDown(engine::Key::S)) envelopes->Init(testConfig, TileStyleHolder::Instance);
  if (engine::Input::GetKeyDown(engine::Key::C)) envelopes->CheckRedPacket(nullptr, nullptr);
  if (engine::Input::GetKeyDown(engine::Key::O)) {
    envelopes->SetRedPacketCloseCount(0);
    envelopes->RequestCGCash();
  }
}
