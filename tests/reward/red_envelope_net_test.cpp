// The red envelope feature against the development server over HTTPS on loopback: login, offer,
// opening, balance, cash-out at the limit, records, the ledger across a restart, and every way
// a reply can go wrong.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/http_client.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "reward/red_listener.h"
#include "reward_test_env.h"
#include "support/devserver_process.h"
#include "support/file_text.h"
#include "support/log_recorder.h"
#include "support/temp_dir.h"

namespace reward_test {
namespace {

using nlohmann::json;
using testing_support::DevServer;

// One number from the devserver's ledger.
long long LedgerCount(const std::string& dataDir, const std::string& sql) {
  const std::string value = LedgerValue(dataDir, sql);
  return value.empty() ? -1 : std::stoll(value);
}

engine::HttpResponse Post(const std::string& url, const std::string& body,
                          std::vector<std::pair<std::string, std::string>> headers = {}) {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.body = body;
  request.headers = std::move(headers);
  request.timeoutSeconds = 5;
  return engine::HttpClient::SendSync(request);
}

// The devserver with small amounts: the first envelope pays the whole limit.
std::vector<std::string> ServerArgs(const std::string& dataDir) {
  return {"--data-dir", dataDir, "--cash-limit", "1", "--first-amount", "1.0", "--min-amount", "0.5", "--max-amount",
          "0.5", "--grant-odds", "1", "--reward-seed", "7"};
}

class RewardServer : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override {
    world_.reset();
    server_.reset();
    engine::HttpClient::SetCaBundle("");
  }
  // A new game and a new server on an empty ledger.
  void Fresh() {
    manager_ = nullptr;
    world_.reset();
    server_.reset();
    data_.emplace("kestrel-reward-ledger");
    world_.emplace();
    videos_ = 0;
    StartServer();
  }
  void StartServer() {
    server_ = std::make_unique<DevServer>(ServerArgs(dataDir()));
    ASSERT_TRUE(server_->ok()) << server_->error();
    ASSERT_GT(server_->rewardPort(), 0);
    engine::HttpClient::SetCaBundle(server_->caFile());
  }
  RewardWorld& world() { return *world_; }
  std::string dataDir() const { return data_->str(); }

  // The canvas, the shooter's listener (its video stands in as watched) and a login.
  void Launch(const json& overrides = json::object()) {
    manager_ = world().BuildCanvas();
    listener_ = manager_->gameObject()->AddComponent<RedListener>();
    listener_->showRewardVideo = [this](std::shared_ptr<TovarGames::ad::AdShowListener> video, auto) {
      ++videos_;
      video->onClose("test-reward");
    };
    json config = {{"redPacketServerUrl", {server_->RewardUrl()}}};
    config.update(overrides);
    manager_->Init(Config(config), listener_);
    manager_->Show();
    ASSERT_TRUE(world().Until([this] { return manager_->isLoginSuccess; })) << "no login";
  }
  // Opens the waiting envelope through the open button and waits for the opened screen.
  void OpenEnvelope() {
    manager_->WaitOpenHandler();
    ASSERT_TRUE(world().Until([this] { return manager_->haveOpen->activeSelf(); })) << "not opened";
    manager_->CloseRedEnvelope();
    world().game().Seconds(0.3f);
  }
  void FillForm(const std::string& name, const std::string& account, const std::string& phone) {
    manager_->nameInput->SetText(name);
    manager_->acountInput->SetText(account);
    manager_->phoneInput->SetText(phone);
  }
  // Frames run while the condition is awaited (a frame count, not a time).
  int FramesUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const int start = world().game().runtime().frameCount;
    world().Until(done, seconds);
    return world().game().runtime().frameCount - start;
  }
  long long CashOuts() const { return LedgerCount(dataDir(), "SELECT COUNT(*) FROM cashouts"); }
  bool QueueReply(const std::string& path, const json& spec) {
    json body = spec;
    body["path"] = path;
    const engine::HttpResponse response = Post(server_->Url("/admin/reward/next"), body.dump());
    return response.ok && response.status == 200;
  }

  std::optional<testing_support::TempDir> data_;
  std::unique_ptr<DevServer> server_;
  std::optional<RewardWorld> world_;
  tovar::RedEnvelopeManager* manager_ = nullptr;
  RedListener* listener_ = nullptr;
  int videos_ = 0;
  testing_support::LogRecorder logs_;
};

TEST_F(RewardServer, APlayerIsOfferedAnEnvelopeOpensItAndCashesOutAtTheLimit) {
  Launch();
  // Login: the server's id and limit, the balance key follows the id.
  EXPECT_EQ(manager_->playerId, 10000);
  EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerId"), "10000");
  EXPECT_EQ(manager_->PLAYER_MONEY_KEY(), "10000PlayerMoney");
  EXPECT_EQ(manager_->cashLimit, 1);
  EXPECT_TRUE(manager_->isHaveRedCash);  // the newcomer's envelope
  EXPECT_TRUE(manager_->getAD->activeSelf());

  // Offer: the board's big merge finds the waiting envelope.
  manager_->CheckRedPacket(nullptr, nullptr);
  EXPECT_TRUE(manager_->waitOpen->activeSelf());
  EXPECT_TRUE(manager_->MaskActiveself());

  // The first envelope opens without a video.
  OpenEnvelope();
  EXPECT_EQ(videos_, 0);
  EXPECT_EQ(manager_->currRedNum->text(), "1元");
  EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 1.0f);
  EXPECT_FALSE(manager_->isHaveRedCash);
  EXPECT_FALSE(manager_->MaskActiveself());

  // The next offer asks the server (granted: odds 1) and opens with a video.
  world().game().Seconds(16.0f);
  manager_->CheckRedPacket(nullptr, nullptr);
  ASSERT_TRUE(world().Until([this] { return manager_->waitOpen->activeSelf(); }));
  OpenEnvelope();
  EXPECT_EQ(videos_, 1);
  EXPECT_EQ(manager_->currRedNum->text(), "0.5元");
  EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 1.5f);
  EXPECT_EQ(manager_->RedPacketOpenAllCount(), 2);

  // Cash-out at the limit: the form, the confirmation, the new balance and the record.
  manager_->GetCashHandler();
  manager_->OpenCashTips();
  ASSERT_TRUE(manager_->fillInfo->activeSelf());
  FillForm("张三", "zhang@example.com", "13800138000");
  manager_->OnSubInfoHandle();
  ASSERT_TRUE(world().Until([this] { return manager_->SubInfo->activeSelf(); }));
  EXPECT_EQ(manager_->acountText->text(), "zhang@example.com（已绑定）");
  EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 0.5f);
  ASSERT_TRUE(world().Until([this] { return manager_->lastCashRecord.has_value(); }));
  EXPECT_EQ(manager_->lastCashRecord->cashNum, 1);
  EXPECT_EQ(manager_->idText->text(), manager_->lastCashRecord->cashID);
  EXPECT_TRUE(manager_->cashRecordBtn->activeSelf());
  EXPECT_EQ(manager_->nameInput->text(), "");
  EXPECT_EQ(CashOuts(), 1);

  // The ledger keeps the personal data masked only.
  EXPECT_EQ(LedgerCount(dataDir(), "SELECT COUNT(*) FROM cashouts WHERE phone = '13*******00'"), 1);
  EXPECT_EQ(LedgerCount(dataDir(), "SELECT COUNT(*) FROM cashouts WHERE account LIKE '%example%'"), 0);
  // Neither the log nor the save saw them.
  for (const std::string& line : logs_.All()) {
    EXPECT_EQ(line.find("13800138000"), std::string::npos) << line;
    EXPECT_EQ(line.find("zhang@example.com"), std::string::npos) << line;
    EXPECT_EQ(line.find(tovar::NetworkManager::Instance()->GetUDID()), std::string::npos) << line;
  }
  engine::PlayerPrefs::Save();
  const std::string save = testing_support::ReadFile(world().game().dataDir() + "/prefs.sqlite");
  EXPECT_EQ(save.find("13800138000"), std::string::npos);
  EXPECT_EQ(save.find("zhang@example.com"), std::string::npos);

  // Below the limit now: the "not enough" popup.
  manager_->CloseInfo();
  manager_->OpenCashTips();
  EXPECT_TRUE(manager_->cashTips->activeSelf());
}

TEST_F(RewardServer, TheLedgerKeepsTheBalanceAcrossARestart) {
  Launch();
  manager_->CheckRedPacket(nullptr, nullptr);
  OpenEnvelope();
  EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 1.0f);
  const std::string udid = tovar::NetworkManager::Instance()->GetUDID();

  server_.reset();
  StartServer();
  const engine::HttpResponse login =
      Post(server_->RewardUrl("/login/v2"), std::string("{}") + std::string(4, '\0'), {{"deviceudid", udid}});
  ASSERT_TRUE(login.ok) << login.error;
  const json reply = json::parse(login.body);
  EXPECT_EQ(reply["id"], 10000);
  EXPECT_DOUBLE_EQ(reply["sumCash"].get<double>(), 1.0);
  EXPECT_EQ(reply["hasRedPacket"], false);
}

// A cash-out whose reply goes wrong: the frames go on, the player sees what the rules say,
// and a retry of the same form afterwards pays exactly once.
TEST_F(RewardServer, ACashOutWhoseReplyGoesWrongIsNeitherLostNorPaidTwice) {
  const struct {
    const char* name;
    json reply;             // queued reply override ({} = none)
    std::string fail;       // server failure switch ("" = none)
    int slowMs;
    bool down;              // the server is stopped
    std::string tip;        // what the player sees
    bool paidByServer;      // the server paid before the client gave up
  } cases[] = {
      {"malformed", {{"body", "{\"isCash\":tru"}}, "", 0, false, "", false},
      {"wrong kind", {{"body", "[true, 1]"}}, "", 0, false, "", false},
      {"truncated", {{"body", "{\"isCash\":true,\"surplusCash\":0"}}, "", 0, false, "", false},
      {"tip", {{"body", "TIPS:提现通道维护中"}}, "", 0, false, "提现通道维护中", false},
      {"huge", {{"hugeBytes", 10 * 1024 * 1024 + 1}}, "", 0, false, "网络连接失败!", false},
      {"server error", json::object(), "500", 0, false, "网络连接失败!", false},
      {"never answers", json::object(), "", 6500, false, "网络连接失败!", true},
      {"down", json::object(), "", 0, true, "网络连接失败!", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();

    Launch();
    manager_->CheckRedPacket(nullptr, nullptr);
    OpenEnvelope();
    ASSERT_FLOAT_EQ(manager_->GetPlayerMoney(), 1.0f);
    RewardWorld::ClearTip();
    logs_.Clear();

    if (!c.reply.empty()) {

      ASSERT_TRUE(QueueReply("cash/trigger/v2", c.reply));

    }
    if (!c.fail.empty() || c.slowMs > 0) {
      ASSERT_TRUE(server_->SetMode(c.fail.empty() ? "none" : c.fail, c.slowMs));
    }
    if (c.down) server_->Stop();

    FillForm("李四", "li@example.com", "13900139000");
    manager_->OnSubInfoHandle();
    ASSERT_TRUE(manager_->isHaveSub);
    manager_->OnSubInfoHandle();  // a second press while in flight sends nothing
    const int frames = FramesUntil([this] { return !manager_->isHaveSub; });
    EXPECT_FALSE(manager_->isHaveSub) << "the cash-out never ended";
    // Waiting on a silent server, the game kept running its frames.
    if (c.slowMs > 0) {
      EXPECT_GT(frames, 100);
    }
    if (!c.tip.empty()) {
      EXPECT_EQ(RewardWorld::Tip(), c.tip);
    }
    if (c.tip.empty()) {
      EXPECT_EQ(logs_.Starting("捕获到消息错误,类型为:tovar.GCCashTrigger").size(), 1u);
    }
    EXPECT_FALSE(manager_->SubInfo->activeSelf());
    // The save is as it was.
    EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 1.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerId"), "10000");

    if (c.down) continue;
    if (c.slowMs > 0) {
      // The server finishes the slow request after the client gave up.
      world().Until([this] { return CashOuts() == 1; }, 5.0);
      ASSERT_TRUE(server_->SetMode("none", 0));
    }
    if (!c.fail.empty()) {
      ASSERT_TRUE(server_->SetMode("none", 0));
    }
    EXPECT_EQ(CashOuts(), c.paidByServer ? 1 : 0);

    // The player tries again with the same form: paid once in all.
    RewardWorld::ClearTip();
    manager_->OnSubInfoHandle();
    ASSERT_TRUE(world().Until([this] { return manager_->SubInfo->activeSelf(); })) << RewardWorld::Tip();
    EXPECT_EQ(CashOuts(), 1);
    EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 0.0f);
  }
}

TEST_F(RewardServer, AServerTipAndAnUnknownPlayerStartAreHandledOnTheFirstRequests) {
  // The login itself answered by a tip: shown, no player yet; the next request logs in again.
  ASSERT_TRUE(QueueReply("login/v2", {{"body", "TIPS:服务器维护中"}}));
  manager_ = world().BuildCanvas();
  manager_->Init(Config({{"redPacketServerUrl", {server_->RewardUrl()}}}), nullptr);
  ASSERT_TRUE(world().Until([] { return RewardWorld::Tip() == "服务器维护中"; }));
  EXPECT_EQ(manager_->playerId, 0);
  manager_->RequestCashRecord();
  ASSERT_TRUE(world().Until([this] { return manager_->isLoginSuccess; }));
  EXPECT_EQ(manager_->playerId, 10000);
}

}  // namespace
}  // namespace reward_test
