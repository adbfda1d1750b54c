// Red envelopes in the shooter as a player meets them, headless with scripted input against the
// devserver's reward server over HTTPS and the desktop ad network: a big merge offers the
// newcomer's envelope, later ones open with a reward video, the amount and the balance grow,
// the balance is cashed out at the limit, and after a restart of the server the next launch
// gets the balance back from the server's ledger.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/net/http_client.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "reward/red_envelope_manager.h"
#include "scenes/game_config_manager.h"
#include "scenes/loader_scene.h"
#include "scenes/scene_registry.h"
#include "scenes/shooter_scene.h"
#include "shooter_scene_env.h"
#include "support/devserver_process.h"
#include "support/recording_tracker.h"
#include "support/temp_dir.h"
#include "tracking/data_tracking_manager.h"

namespace shooter_test {
namespace {

using engine::AdFormat;
using testing_support::DevServer;

// Small amounts: the newcomer's envelope pays the whole limit, every later one half of it.
std::vector<std::string> ServerArgs(const std::string& dataDir) {
  return {"--data-dir", dataDir, "--cash-limit", "1", "--first-amount", "1.0", "--min-amount", "0.5", "--max-amount",
          "0.5", "--grant-odds", "1", "--reward-seed", "7"};
}

class ShooterEnvelopes : public ShooterScene {
 protected:
  void SetUp() override {
    StartServer(ServerArgs(ledger_.str()));
    options_.dataDir = save_.str();
    ShooterScene::SetUp();
  }
  void TearDown() override {
    ShooterScene::TearDown();
    server_.reset();
    engine::HttpClient::SetCaBundle("");
  }
  void StartServer(std::vector<std::string> args) {
    server_.emplace(std::move(args));
    ASSERT_TRUE(server_->ok()) << server_->error();
    engine::HttpClient::SetCaBundle(server_->caFile());
  }
  void EditGameConfig(nlohmann::json& entry) override {
    entry["adConfigs"] = nlohmann::json::array({MaxAdEntry()});
    entry["adLoadInterval"] = 1;
    entry["openCashRed"] = true;
    // Any merge to 32 is a chance for an envelope, one every half second of play at most.
    entry["shooterMinCanShowRedNum"] = 16;
    entry["shooterRedTime"] = 0.5;
    nlohmann::json& red = entry["redPacketConfig"];
    red["redPacketServerUrl"] = nlohmann::json::array({server_->RewardUrl()});
    red["isForceOpenRed"] = true;
    red["isADSuccessCountTime"] = false;
    // The newcomer's envelope, then one asked of the server at once, then no more offers
    // while the test goes on.
    red["firstRedPacketInterval"] = 1;
    red["getRedPacketSuccessInterval"] = 600;
    red["getRedPacketFailInterval"] = 600;
    red["getRedPacketWaitInterval"] = 1;
  }


  // From the loader into play, logged in to the reward server.
  void Launch() {
    scenes::RegisterAll();
    scenes::Start(scenes::kLoaderScene);
    ASSERT_TRUE(RunUntil([] { return !NewLogic::Config::GameConfigManager::Instance()->mask->activeSelf(); }));
    ASSERT_NE(Red(), nullptr);
    ASSERT_TRUE(RunUntil([] { return Red()->isLoginSuccess; })) << "no login";
    Key("return");
    ASSERT_NO_FATAL_FAILURE(EnterPlay());
  }
  // A big merge until the wait-open screen shows (the server is asked when no envelope waits).
  void OfferedAnEnvelope() {
    ASSERT_TRUE(RunUntil([] { return Board()->State() == State::Handle; }));
    game().Seconds(1.2f);
    // Two 16s merge to 32, the board's chance for an envelope.
    MergeInFirstColumn(16, [] { return Red()->MaskActiveself(); });
    ASSERT_TRUE(RunUntil([] { return Red()->waitOpen->activeSelf(); })) << "no envelope offered";
    EXPECT_TRUE(Red()->MaskActiveself());
    PoppedIn();
  }
  // A screen's pop-in has ended: its buttons stand where a player taps them.
  void PoppedIn() { game().Seconds(tovar::RedEnvelopeManager::showAnimDuration + 0.1f); }
  void CloseOpenedScreen() {
    Tap(Red()->haveOpen->Find("Continue"));
    ASSERT_TRUE(RunUntil([] { return !Red()->MaskActiveself(); }));
  }

  testing_support::TempDir ledger_{"kestrel-envelope-ledger"};
  testing_support::TempDir save_{"kestrel-envelope-save"};
  std::optional<DevServer> server_;
};

TEST_F(ShooterEnvelopes, OfferedOpenedWithAVideoCashedOutAtTheLimitAndKeptAcrossAServerRestart) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_TRUE(Red()->isHaveRedCash);  // the newcomer's envelope waits
  const std::string moneyKey = Red()->PLAYER_MONEY_KEY();

  // The first envelope: a big merge offers it and it opens without a video.
  ASSERT_NO_FATAL_FAILURE(OfferedAnEnvelope());
  Tap(Red()->waitOpenClickButton);
  ASSERT_TRUE(RunUntil([] { return Red()->haveOpen->activeSelf(); })) << "not opened";
  EXPECT_EQ(ads().Showing(), nullptr);
  EXPECT_EQ(Red()->currRedNum->text(), "1元");
  PoppedIn();
  ASSERT_NO_FATAL_FAILURE(CloseOpenedScreen());
  // The amount flies to the balance button, which counts up to it; the balance is stored.
  ASSERT_TRUE(RunUntil([&] { return engine::PlayerPrefs::GetFloat(moneyKey, -1.0f) == 1.0f; }, 5.0f));
  game().Seconds(1.0f);
  EXPECT_TRUE(Red()->cashNum->text().ends_with("1")) << Red()->cashNum->text();

  // The next one: the server grants it and it opens with a reward video, watched to its end.
  ASSERT_TRUE(ads().RunUntilReady(AdFormat::Rewarded));
  ASSERT_NO_FATAL_FAILURE(OfferedAnEnvelope());
  Tap(Red()->waitOpenClickButton);
  ASSERT_NE(ads().Showing(), nullptr) << "no video";
  ASSERT_TRUE(ads().WatchToEnd());
  ASSERT_TRUE(RunUntil([] { return Red()->haveOpen->activeSelf(); })) << "not opened after the video";
  EXPECT_EQ(Red()->currRedNum->text(), "0.5元");
  EXPECT_EQ(Red()->RedPacketOpenAllCount(), 2);
  PoppedIn();
  ASSERT_NO_FATAL_FAILURE(CloseOpenedScreen());
  ASSERT_TRUE(RunUntil([] { return Red()->GetPlayerMoney() == 1.5f; }, 5.0f));
  game().Seconds(1.0f);
  EXPECT_TRUE(Red()->cashNum->text().ends_with("1.5")) << Red()->cashNum->text();

  // Cash-out at the limit: the balance button, the balance screen's cash button, the form, the
  // confirmation, the new balance.
  Tap(Red()->getCash);
  ASSERT_TRUE(RunUntil([] { return Red()->haveOpen->activeSelf(); }));
  PoppedIn();
  EXPECT_NE(Red()->allRedNum->text().find("1.5"), std::string::npos) << Red()->allRedNum->text();
  Tap(Red()->haveOpen->Find("GetCash"));
  ASSERT_TRUE(RunUntil([] { return Red()->fillInfo->activeSelf(); }));
  Red()->nameInput->SetText("张三");
  Red()->acountInput->SetText("zhang@example.com");
  Red()->phoneInput->SetText("13800138000");
  game().Seconds(0.5f);
  Tap(Red()->fillInfo->Find("Panel/Submit"));
  ASSERT_TRUE(RunUntil([] { return Red()->SubInfo->activeSelf(); })) << "no confirmation";
  PoppedIn();
  EXPECT_FLOAT_EQ(Red()->GetPlayerMoney(), 0.5f);
  ASSERT_TRUE(RunUntil([] { return Red()->lastCashRecord.has_value(); }));
  EXPECT_EQ(Red()->lastCashRecord->cashNum, 1);
  Tap(Red()->SubInfo->Find("Panel/Ok"));
  ASSERT_TRUE(RunUntil([] { return !Red()->SubInfo->activeSelf(); }));
  // Below the limit now: the cash button gives the "not enough" popup instead of the form.
  ASSERT_TRUE(RunUntil([] { return !Red()->fillInfo->activeSelf(); }));
  Tap(Red()->haveOpen->Find("GetCash"));
  EXPECT_TRUE(Red()->cashTips->activeSelf());
  EXPECT_FALSE(Red()->fillInfo->activeSelf());

  // The server restarts on its ledger; the next launch forgets its own copy of the balance and
  // gets it back at login.
  const int rewardPort = server_->rewardPort();
  ads_.reset();
  game_.reset();
  config_test::ResetConfigState();
  server_.reset();
  std::vector<std::string> args = ServerArgs(ledger_.str());
  args.insert(args.end(), {"--tls-port", std::to_string(rewardPort)});
  StartServer(args);
  ASSERT_EQ(server_->rewardPort(), rewardPort);
  game_.emplace(options_);
  engine::PlayerPrefs::DeleteKey(moneyKey);
  scenes::RegisterAll();
  scenes::Start(scenes::kLoaderScene);
  ASSERT_TRUE(RunUntil([] { return Red() && Red()->isLoginSuccess; })) << "no login after the restart";
  EXPECT_EQ(Red()->PLAYER_MONEY_KEY(), moneyKey);
  EXPECT_FLOAT_EQ(Red()->GetPlayerMoney(), 0.5f);
  EXPECT_FALSE(Red()->isHaveRedCash);
}

}  // namespace
}  // namespace shooter_test
