/*
 * Builds an engine without a window, on its own or a given data folder, and drives it frame by
 * frame for a test. Load puts a scene in place, Play attaches scripted input to the running
 * engine, and RunUntil steps frames until a condition or a limit is met. The script player holds
 * on to the runtime and calls back into the engine, so it has to go before the engine does.
 */
#include "support/engine_fixture.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "engine/core/runtime.h"
#include "engine/host/host_bridge.h"
#include "engine/render/renderer.h"
#include "scenes/scene_registry.h"

namespace testing_support {

HeadlessGame::HeadlessGame(HeadlessOptions options) : options_(options) {
  // The final 0 keeps a value already set in the environment, so a driver can be chosen from
  // outside. Both are set before the engine is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (options.dataDir.empty()) {
    temp_.emplace("kestrel-game");
    dataDir_ = temp_->str();
  } else {
    dataDir_ = options.dataDir;
  }
  engine::EngineOptions eo;
  eo.headless = true;
  eo.width = options.width;
  eo.height = options.height;
  eo.seed = options.seed;
  eo.dataDir = dataDir_;
  eo.logToFile = false;
  engine_ = std::make_unique<engine::Engine>(eo);
}

HeadlessGame::~HeadlessGame() {
  player_.reset();
  engine_.reset();
}

void HeadlessGame::Load(const std::string& scene) {
  scenes::RegisterAll();
  engine::SceneManager::LoadSceneNow(scene);
}

void HeadlessGame::Play(const std::string& scriptText) {
  // Shift the script so that its times count from now.
  engine::InputScript script = engine::InputScript::Parse(scriptText);
  // With unscaledTime at 2.0, an event written for 0.1 is due at 2.1.
  for (auto& e : script.events) e.time += runtime().unscaledTime;
  // The old player is destroyed before the new one is built, so the two never exist side by side.
  player_.reset();
  player_ = std::make_unique<engine::InputScriptPlayer>(
      runtime(), std::move(script), [this](const std::string& file) { engine_->renderer().RequestScreenshot(file); },
      [](const engine::ScriptEvent& message) {
        if (const engine::HostBridge* bridge = engine::HostBridge::Current())
          bridge->SendMessageToGame(message.target, message.method, message.text);
      });
}

bool HeadlessGame::RunUntil(const std::function<bool()>& done, double maxGameSeconds, double maxRealSeconds) {
  using Clock = std::chrono::steady_clock;
  const double end = runtime().time + maxGameSeconds;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(maxRealSeconds));
  while (!done() && runtime().time < end && Clock::now() < deadline) engine_->StepHeadless();
  // Asks once more, so a condition met by the very last frame still counts; done may therefore be
  // called again after it has returned true.
  return done();
}

// The fraction is cut off: 0.5 on a screen 450 wide gives column 225.
int HeadlessGame::PixelX(float vx) const { return static_cast<int>(vx * static_cast<float>(options_.width)); }
int HeadlessGame::PixelY(float vy) const { return static_cast<int>(vy * static_cast<float>(options_.height)); }

}  // namespace testing_support
