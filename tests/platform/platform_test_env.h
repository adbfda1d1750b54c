// A headless game with the desktop host on its own data folder, for the platform tests.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/host/desktop_host.h"
#include "engine/resources/resources.h"
#include "engine_host/host_test_env.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace platform_test {

// Engine and host; Launch() again on the same folder is the next start of the app.
class HostedGame {
 public:
  explicit HostedGame(const std::string& dataDir) : dataDir_(dataDir) {}
  ~HostedGame() { Stop(); }
  HostedGame(const HostedGame&) = delete;
  HostedGame& operator=(const HostedGame&) = delete;

  // settingsJson: written as host-settings.json before the host starts, when given.
  void Launch(std::optional<std::string> settingsJson = std::nullopt, bool withHost = true) {
    Stop();
    if (settingsJson) host_test::WriteFile(dataDir_ + "/host-settings.json", *settingsJson);
    game_ = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessOptions{.dataDir = dataDir_});
    if (withHost) {
      host_ = std::make_unique<engine::DesktopHost>(
          game_->runtime(), engine::DesktopHostOptions{.dataDir = "", .clock = [c = clock] { return (*c)(); }});
    }
  }
  void Stop() {
    host_.reset();
    game_.reset();
  }

  testing_support::HeadlessGame& game() { return *game_; }
  engine::DesktopHost& host() { return *host_; }
  std::shared_ptr<host_test::ManualClock> clock = std::make_shared<host_test::ManualClock>();

 private:
  std::string dataDir_;
  std::unique_ptr<testing_support::HeadlessGame> game_;
  std::unique_ptr<engine::DesktopHost> host_;
};

// Packaged resources read from another folder for the test.
class ScopedResourceRoot {
 public:
  explicit ScopedResourceRoot(const std::string& dir) : old_(engine::Resources::Root()) {
    engine::Resources::SetRoot(dir);
  }
  ~ScopedResourceRoot() { engine::Resources::SetRoot(old_); }
  ScopedResourceRoot(const ScopedResourceRoot&) = delete;
  ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

 private:
  std::string old_;
};

}  // namespace platform_test
