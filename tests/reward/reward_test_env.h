// Shared set-up of the red envelope tests.
//
//   reward_test::Config(overrides)      a RedPacketConfig with the feature on, read from JSON
//   reward_test::RewardWorld world;     a headless game with the desktop host and the string
//                                       tables; world.BuildCanvas() builds the red-envelope
//                                       canvas (scenes::BuildRedCanvas) and answers its manager
//   world.Start(config, listener)       Init without a server address (the login fails at once;
//                                       its tip is waited for and cleared), the widget shown
//   RewardWorld::ClearTip()             ends the tip showing now
//   world.Feed(kind, text)              queues a reply as the transport would; world.Route()
//                                       routes it (RouteOneMessage)
//   world.Until(done, seconds)          frames until done() or that much real time
//   world.Tip()                         the tip text showing now ("" when none)
//   reward_test::Kind<CGLogin>()        "tovar.GCLogin"
//   reward_test::LedgerValue(dataDir, sql, text)   the first column of the first row of a query
//                                       of the devserver's ledger ("" when there is none)
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "config/game_config_helper.h"
#include "engine/host/desktop_host.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/cg_base.h"
#include "reward/net/error_report.h"
#include "reward/net/network_manager.h"
#include "reward/red_envelope_manager.h"
#include "reward/ui/tips_manager.h"
#include "scenes/red_canvas.h"
#include "support/engine_fixture.h"
#include "i18n/localization_templates.h"

namespace reward_test {

inline tovar::RedPacketConfig Config(const nlohmann::json& overrides = nlohmann::json::object()) {
  nlohmann::json obj = {{"isOpenRedEnvelope", true}, {"redPacketServerUrl", {"https://127.0.0.1:9"}}};
  obj.update(overrides);
  tovar::RedPacketConfig config;
  config.FromJson(obj);
  return config;
}

inline std::string LedgerValue(const std::string& dataDir, const std::string& sql, const std::string& text = "") {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2((dataDir + "/ledger.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      if (!text.empty()) sqlite3_bind_text(stmt, 1, text.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_blob(stmt, 0))
        value.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

template <class Request>
std::string Kind() {
  return tovar::ReceiveTypeOf<Request>();
}

class RewardWorld {
 public:
  RewardWorld() {
    Reset();
    host_ = std::make_unique<engine::DesktopHost>(game_.runtime(), engine::DesktopHostOptions{.dataDir = game_.dataDir()});
    RegisterLocalizationTemplates();
  }
  ~RewardWorld() {
    host_.reset();
    Reset();
  }
  RewardWorld(const RewardWorld&) = delete;
  RewardWorld& operator=(const RewardWorld&) = delete;

  testing_support::HeadlessGame& game() { return game_; }
  engine::DesktopHost& host() { return *host_; }

  tovar::RedEnvelopeManager* BuildCanvas() {
    manager_ = scenes::BuildRedCanvas();
    return manager_;
  }
  tovar::RedEnvelopeManager* manager() const { return manager_; }

  // Init with no server address: the login cannot go anywhere, and the network tip it raises
  // is waited for and cleared. Later requests fail the same way.
  void Start(const tovar::RedPacketConfig& config = Config(), tovar::RedPacketListener* listener = nullptr) {
    tovar::RedPacketConfig quiet = config;
    quiet.redPacketServerUrl.reset();
    manager_->Init(quiet, listener);
    manager_->Show();
    Until([] { return !Tip().empty(); }, 5.0);
    ClearTip();
  }

  static void ClearTip() {
    TipsManager* tips = TipsManager::instance;
    if (!tips) return;
    engine::DOTween::Kill(tips->gameObject());
    tips->_tipIsPlaying = false;
    if (tips->_tipsFather) tips->_tipsFather->gameObject()->SetActive(false);
  }

  void Feed(const std::string& kind, const std::string& text) {
    tovar::NetworkManager::Instance()->messsageBuffer->DecodeMsg(tovar::Bytes(text.begin(), text.end()), kind);
  }
  bool Route() { return manager_->RouteOneMessage(); }

  bool Until(const std::function<bool()>& done, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      game_.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  static std::string Tip() {
    TipsManager* tips = TipsManager::instance;
    return tips && tips->_tipIsPlaying && tips->_tips ? tips->_tips->text() : "";
  }

 private:
  static void Reset() {
    tovar::RedEnvelopeManager::isShow = false;
    TovarGames::Config::GameConfigHelper::Clear();
    TovarGames::Net::ErrorReport::Reset();
  }

  testing_support::HeadlessGame game_;
  std::unique_ptr<engine::DesktopHost> host_;
  tovar::RedEnvelopeManager* manager_ = nullptr;
};

}  // namespace reward_test
