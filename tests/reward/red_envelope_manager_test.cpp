// The red envelope manager's rules without a server: replies are handed to its handlers as the
// router would, requests go nowhere (no server address), time is the headless game's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "reward_test_env.h"
#include "support/log_recorder.h"

namespace reward_test {
namespace {

using tovar::GCCash;
using tovar::GCCashRecord;
using tovar::GCCashTrigger;
using tovar::GCLogin;
using tovar::GCLookAd;

// A reply record read from JSON, as the router makes it.
template <class R>
R Make(const nlohmann::json& obj) {
  // Starts from a default record, so a test names just the keys that matter to it.
  R record;
  record.FromJson(obj);
  return record;
}

// Counts calls instead of setting flags, so a test can tell one call from a repeated one.
struct RecordingListener : tovar::RedPacketListener {
  int opens = 0, inits = 0, openEvents = 0, closeEvents = 0, shown = 0, closed = 0;
  void onOpen() override { ++opens; }
  void onInitSuccess(const GCLogin&) override { ++inits; }
  void onRedPacketOpenCount() override { ++openEvents; }
  void onRedPacketCloseCount() override { ++closeEvents; }
  void onShowWaitOpen() override { ++shown; }
  void onCloseWaitOpen() override { ++closed; }
};

class EnvelopeRules : public ::testing::Test {
 protected:
  // A fresh game (one engine at a time) with the canvas, initialised without a login.
  void Start(const nlohmann::json& overrides = nlohmann::json::object(), bool initialise = true) {
    // The pointer belongs to the old world, so it is cleared before that world goes. The old world
    // is destroyed before the next one is built because two engines must not exist together.
    manager_ = nullptr;
    world_.reset();
    world_.emplace();
    // Assigned in place: the counts return to zero while the address handed to the manager stays
    // the same, so tests that start several games count each one from zero.
    listener_ = {};
    manager_ = world_->BuildCanvas();
    // Tests of the initialisation itself stop here, with the canvas built, and then initialise
    // with their own configuration.
    if (!initialise) return;
    world_->Start(Config(overrides), &listener_);
  }
  RewardWorld& world() { return *world_; }
  // Sets the stored amount and the manager's field together so that they agree. The key contains
  // the player id, so call this after any login reply; before it, the amount would be stored under
  // another player's key.
  void SetBalance(float yuan) {
    engine::PlayerPrefs::SetFloat(manager_->PLAYER_MONEY_KEY(), yuan);
    manager_->playerMoney = yuan;
  }
  // The handlers take a non-const GCBase reference, which a temporary cannot bind to; taking the
  // reply by value gives them an object to refer to.
  template <class R>
  void Reply(void (tovar::RedEnvelopeManager::*handler)(tovar::GCBase&), R reply) {
    (manager_->*handler)(reply);
  }
  // The frames let the work started by the close run before the test looks at the screens. They
  // also move the game clock a little, so the waits in the tests keep clear of the exact limits.
  void CloseScreens() {
    manager_->CloseRedEnvelope();
    world().game().Frames(20);
  }

  std::optional<RewardWorld> world_;
  RecordingListener listener_;
  tovar::RedEnvelopeManager* manager_ = nullptr;
  testing_support::LogRecorder logs_;
};

TEST_F(EnvelopeRules, TheBalanceKeyFollowsTheStoredPlayerIdAndBadAmountsKeepTheBalance) {
  Start();
  EXPECT_EQ(manager_->PLAYER_MONEY_KEY(), "0PlayerMoney");
  Reply(&tovar::RedEnvelopeManager::LoginHandle, Make<GCLogin>({{"id", 0}, {"sumCash", 5.0}}));  // no id: ignored
  EXPECT_EQ(manager_->playerId, 0);
  EXPECT_FALSE(manager_->isLoginSuccess);

  Reply(&tovar::RedEnvelopeManager::LoginHandle, Make<GCLogin>({{"id", 10001}, {"hasRedPacket", true}, {"sumCash", 12.5}, {"cashLimit", 50}}));
  EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerId"), "10001");
  EXPECT_EQ(manager_->PLAYER_MONEY_KEY(), "10001PlayerMoney");
  EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 12.5f);
  EXPECT_EQ(manager_->cashLimit, 50);
  EXPECT_TRUE(manager_->isHaveRedCash);
  EXPECT_EQ(listener_.inits, 1);
  EXPECT_EQ(manager_->cashNum->text(), "12.5元");  // RefreshState after the login

  // 0, negative, impossible amounts and limits leave what is stored.
  for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::infinity(), 2.0e7f}) {
    manager_->SetPlayerMoney(bad, false);
    EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 12.5f) << bad;
  }
  // The id is valid, so this login is accepted and its bad fields are dropped one by one: 0 keeps
  // the balance of 12.5 and -4 keeps the limit of 50.
  Reply(&tovar::RedEnvelopeManager::LoginHandle, Make<GCLogin>({{"id", 10001}, {"sumCash", 0.0}, {"cashLimit", -4}}));
  EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 12.5f);
  EXPECT_EQ(manager_->cashLimit, 50);
  // The label has two writers with different formats: the refresh after the login gave 12.5元,
  // while this call uses the language table.
  manager_->SetPlayerMoney(13.25f, false);
  EXPECT_EQ(manager_->cashNum->text(), "$13.25");  // the "多少钱" format of the English table, two decimals
}

TEST_F(EnvelopeRules, OfferIntervalsFollowTheRepliesAndTheBalance) {
  Start();
  // At a balance of 0.3 the answer makes no difference and the interval is 15 s. At 3.0 a refusal
  // gives 30 s and a granted envelope 50 s.
  const struct {
    const char* name;
    float balance;
    bool granted;
    float interval;
  } cases[] = {
      {"declined, newcomer", 0.3f, false, 15.0f},
      {"granted, newcomer", 0.3f, true, 15.0f},
      {"declined", 3.0f, false, 30.0f},
      {"granted", 3.0f, true, 50.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The balance has to be in place before the reply, because the handler chooses the interval
    // from it.
    SetBalance(c.balance);
    listener_.shown = 0;
    Reply(&tovar::RedEnvelopeManager::ReceiveLookAD, Make<GCLookAd>({{"hasRedPacket", c.granted}}));
    EXPECT_FLOAT_EQ(manager_->currRedPacketInterval, c.interval);
    EXPECT_EQ(manager_->isHaveRedCash, c.granted);
    EXPECT_EQ(manager_->waitOpen->activeSelf(), c.granted);
    EXPECT_EQ(listener_.shown, c.granted ? 1 : 0);
    // One game serves all four cases, and a screen left open would keep the next granted offer
    // from being shown.
    if (c.granted) CloseScreens();
  }
}

TEST_F(EnvelopeRules, AnOfferAnsweredWhileAnEnvelopeIsOpenWaitsForTheNextCheck) {
  // A wait of one second, so that the 1.5 s further down is enough to offer the envelope again.
  Start({{"getRedPacketWaitInterval", 1}});
  SetBalance(3.0f);
  Reply(&tovar::RedEnvelopeManager::ReceiveGCCash, Make<GCCash>({{"sumCash", 3.5}}));
  world().game().Frames(5);
  ASSERT_TRUE(manager_->haveOpen->activeSelf());
  Reply(&tovar::RedEnvelopeManager::ReceiveLookAD, Make<GCLookAd>({{"hasRedPacket", true}}));
  EXPECT_TRUE(manager_->haveOpen->activeSelf());
  EXPECT_FALSE(manager_->waitOpen->activeSelf());
  EXPECT_EQ(listener_.shown, 0);
  // The offer is kept in this flag although no screen appeared; the later check finds it there.
  EXPECT_TRUE(manager_->isHaveRedCash);

  CloseScreens();
  world().game().Seconds(1.5f);
  manager_->CheckRedPacket(nullptr, nullptr);
  EXPECT_TRUE(manager_->waitOpen->activeSelf());
  EXPECT_EQ(listener_.shown, 1);
}

TEST_F(EnvelopeRules, OneOfferIsAskedAtATimeUntilItIsAnsweredOrOverdue) {
  // Counted from the opened envelope, nothing else holds back a second request.
  Start({{"isADSuccessCountTime", true}});
  SetBalance(3.0f);
  manager_->CheckRedPacket(nullptr, nullptr);
  // A value above kNever means that a request is under way; a reply sets it back.
  const double asked = manager_->offerAskedTime;
  ASSERT_GT(asked, tovar::RedEnvelopeManager::kNever);
  const double triggered = manager_->currRedTriggerTimer;
  world().game().Seconds(1.0f);
  manager_->CheckRedPacket(nullptr, nullptr);
  // The clock has moved on by a second, so a second request would have left a later time here.
  EXPECT_EQ(manager_->offerAskedTime, asked) << "a second offer asked before the first was answered";
  EXPECT_EQ(manager_->currRedTriggerTimer, triggered);

  Reply(&tovar::RedEnvelopeManager::ReceiveLookAD, Make<GCLookAd>({{"hasRedPacket", false}}));
  EXPECT_EQ(manager_->offerAskedTime, tovar::RedEnvelopeManager::kNever);
  // The refusal at a balance of 3.0 has just set the interval to 30 s. Zeroing it leaves the
  // unanswered-request rule as the one being tested.
  manager_->currRedPacketInterval = 0.0f;
  manager_->CheckRedPacket(nullptr, nullptr);
  EXPECT_GT(manager_->offerAskedTime, asked);

  // An answer that never comes holds back the next request for a bounded time only.
  manager_->offerAskedTime -= tovar::RedEnvelopeManager::kOfferAnswerSeconds + 1.0;
  // Moving the stamp back, instead of letting the game run, makes the request overdue without
  // changing the clock that the other timers use.
  const double overdue = manager_->offerAskedTime;
  manager_->CheckRedPacket(nullptr, nullptr);
  EXPECT_GT(manager_->offerAskedTime, overdue);
}

TEST_F(EnvelopeRules, TheIntervalRestartsAtTheRequestOrAtTheOpenedEnvelope) {
  for (bool countFromOpen : {false, true}) {
    SCOPED_TRACE(countFromOpen ? "from the opened envelope" : "from the request");
    Start({{"isADSuccessCountTime", countFromOpen}});
    SetBalance(3.0f);
    manager_->CheckRedPacket(nullptr, nullptr);  // the first check asks at once
    const double asked = manager_->LastCashADTime;
    // When the interval counts from the opened envelope, the request leaves this time at kNever;
    // otherwise the request sets it.
    EXPECT_EQ(asked > tovar::RedEnvelopeManager::kNever, !countFromOpen);
    // The pause separates the two moments, so a time set by the reply would differ from one set by
    // the request.
    world().game().Seconds(1.0f);
    Reply(&tovar::RedEnvelopeManager::ReceiveGCCash, Make<GCCash>({{"sumCash", 3.5}}));
    if (countFromOpen) {
      EXPECT_GT(manager_->LastCashADTime, asked);
      // The opened envelope also selects the interval for a granted one, 50 s at this balance.
      EXPECT_FLOAT_EQ(manager_->currRedPacketInterval, 50.0f);
    } else {
      EXPECT_EQ(manager_->LastCashADTime, asked);
    }
  }
}

TEST_F(EnvelopeRules, APendingEnvelopeIsOfferedAgainOnlyAfterTheWaitInterval) {
  Start({{"getRedPacketWaitInterval", 20}});
  // Setting the flag directly replaces a granted offer from the server, so the first check shows
  // the envelope instead of asking for one.
  manager_->isHaveRedCash = true;
  manager_->CheckRedPacket(nullptr, nullptr);
  EXPECT_EQ(listener_.shown, 1);
  CloseScreens();
  world().game().Seconds(10.0f);
  manager_->CheckRedPacket(nullptr, nullptr);
  EXPECT_EQ(listener_.shown, 1);
  // 10 s were too few for the wait of 20 s; with these 11 s at least 21 s have passed.
  world().game().Seconds(11.0f);
  manager_->CheckRedPacket(nullptr, nullptr);
  EXPECT_EQ(listener_.shown, 2);
  CloseScreens();

  // Not forced: the small hint flies to the pending-envelope button instead.
  manager_->redPacketConfig->isForceOpenRed = false;
  world().game().Seconds(21.0f);
  manager_->CheckRedPacket(nullptr, nullptr);
  EXPECT_EQ(listener_.shown, 2);
  // The hint does not go through onShowWaitOpen, hence the unchanged count above. It is gone again
  // within two seconds, and the button stays as the way to the envelope.
  EXPECT_TRUE(manager_->haveOne->activeSelf());
  world().game().Seconds(2.0f);
  EXPECT_FALSE(manager_->haveOne->activeSelf());
  EXPECT_TRUE(manager_->getAD->activeSelf());
}

TEST_F(EnvelopeRules, ClosingTheWaitOpenScreenCountsRaisesTheEventAndAsksForAnInterstitial) {
  Start({{"debugOn", true}, {"redPacketCloseEventNum", 3}, {"abroadCloseRedCpInterval", 1}});
  for (int close = 1; close <= 4; ++close) {
    manager_->ShowWaitOpen();
    world().game().Frames(20);
    CloseScreens();
    EXPECT_FALSE(manager_->MaskActiveself());
    EXPECT_EQ(listener_.closed, close);
    // The event comes with the third close. The fourth starts a new round, so the number of events
    // stays at 1.
    EXPECT_EQ(listener_.closeEvents, close >= 3 ? 1 : 0) << close;
    // The count runs 1, 2, 0, 1 over the four closes: reaching redPacketCloseEventNum sets it back
    // to zero.
    EXPECT_EQ(manager_->RedPacketCloseCount(), close == 3 ? 0 : close % 3) << close;
  }
  // With an interval of 1 each close asks for an interstitial. The number in the line is the close
  // count before it is set back, so the four closes log 1, 2, 3, 1 and the first line appears
  // twice.
  EXPECT_EQ(logs_.Count("触发红包关闭弹插屏1"), 2);
  EXPECT_EQ(logs_.Count("触发红包关闭弹插屏2"), 1);
  EXPECT_EQ(logs_.Count("触发红包关闭弹插屏3"), 1);
  EXPECT_TRUE(logs_.Has("触发红包连续关闭事件3"));

  // 0 and -1 switch the interstitial off.
  for (int off : {0, -1}) {
    // Each value needs an empty log, or the lines of the closes above would still be found.
    logs_.Clear();
    manager_->redPacketConfig->abroadCloseRedCpInterval = off;
    manager_->ShowWaitOpen();
    CloseScreens();
    EXPECT_TRUE(logs_.Starting("触发红包关闭弹插屏").empty()) << off;
  }
}

TEST_F(EnvelopeRules, TheOpenEventFiresOnceOnTheFifthEnvelope) {
  Start({{"redPacketOpenEventNum", 5}});
  for (int opened = 1; opened <= 7; ++opened) {
    Reply(&tovar::RedEnvelopeManager::ReceiveGCCash, Make<GCCash>({{"redMoney", 0.1}, {"sumCash", 0.1 * static_cast<float>(opened)}}));
    EXPECT_EQ(listener_.openEvents, opened >= 5 ? 1 : 0) << opened;
    CloseScreens();
  }
  // After the event the count is parked at -1, which is why the sixth and seventh envelopes do not
  // raise it again. The two totals below keep counting to 7.
  EXPECT_EQ(manager_->RedPacketOpenCount(), -1);
  EXPECT_EQ(manager_->RedPacketOpenAllCount(), 7);
  EXPECT_EQ(manager_->GetHaveReceivedPacketNum(), 7);
}

TEST_F(EnvelopeRules, AnOpenSentLongAfterTheLastReplyIsSentAgainWithoutAVideo) {
  Start();
  Reply(&tovar::RedEnvelopeManager::ReceiveGCCash, Make<GCCash>({{"redMoney", 0.2}, {"sumCash", 0.2}}));
  CloseScreens();
  world().game().Seconds(2.0f);
  manager_->OpenRedPacket();  // 2 s after the last reply; it goes unanswered
  world().game().Seconds(4.0f);
  // The open request went out only 2 s after the last reply, so it is not repeated by itself even
  // though 4 s have gone by since; the player goes through the listener again.
  manager_->WaitOpenHandler();  // the listener is asked again
  EXPECT_EQ(listener_.opens, 1);

  Reply(&tovar::RedEnvelopeManager::ReceiveGCCash, Make<GCCash>({{"redMoney", 0.2}, {"sumCash", 0.4}}));
  CloseScreens();
  world().game().Seconds(7.0f);
  manager_->OpenRedPacket();  // 7 s after the last reply; unanswered
  // Kept to show that a new request is sent: the resend must leave a later time than this one.
  const double sent = manager_->lastRequestRedTime;
  world().game().Seconds(0.5f);
  // A count other than zero, so that the reset to 0 made by the resend can be seen.
  manager_->SetRedPacketCloseCount(2);
  manager_->WaitOpenHandler();  // sent again at once, no video
  EXPECT_EQ(listener_.opens, 1);
  EXPECT_GT(manager_->lastRequestRedTime, sent);
  EXPECT_EQ(manager_->RedPacketCloseCount(), 0);
}

TEST_F(EnvelopeRules, TheCashOutFormIsCheckedInOrder) {
  const struct {
    const char* name;
    bool abroad;
    std::string name_, account, phone;
    std::string tip;  // "" = sent
  } cases[] = {
      {"no name", false, "", "a@b.c", "13800138000", "请输入姓名"},
      {"no account", false, "张三", "", "13800138000", "请输入支付宝账号"},
      {"no phone", false, "张三", "a@b.c", "", "请输入手机号"},
      {"ten digits", false, "张三", "a@b.c", "1380013800", "请输入正确的手机号"},
      {"domestic", false, "张三", "a@b.c", "13800138000", ""},
      {"overseas, no account", true, "Ann", "", "", "Please enter your account"},
      {"overseas, no phone", true, "Ann", "ann@x", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start({{"isAbroad", c.abroad}});
    // Each case starts a new game, so the manager is taken after Start; one from an earlier case
    // would be gone.
    tovar::RedEnvelopeManager* manager = manager_;
    manager->nameInput->SetText(c.name_);
    manager->acountInput->SetText(c.account);
    manager->phoneInput->SetText(c.phone);
    manager->OnSubInfoHandle();
    // The name tip is expected in English because the language table translates it; the other tips
    // are shown as the case lists them.
    EXPECT_EQ(RewardWorld::Tip(), c.tip == "请输入姓名" ? "Please enter your name" : c.tip);
    EXPECT_EQ(manager->isHaveSub, c.tip.empty());
    if (c.abroad && c.tip.empty()) {
      // Overseas the phone is not asked for: an empty field is filled with this fixed number and
      // the form goes through.
      EXPECT_EQ(manager->phoneInput->text(), "12345678910");
    }
    // While one is in flight a second press does nothing.
    if (c.tip.empty()) {
      RewardWorld::ClearTip();
      // With the name empty, a second check of the form would show the name tip. No tip means that
      // the press is dropped before any check.
      manager->nameInput->SetText("");
      manager->OnSubInfoHandle();
      EXPECT_EQ(RewardWorld::Tip(), "");
    }
  }
}

TEST_F(EnvelopeRules, ACashOutReplyEndsTheCashOutAndShowsItsResult) {
  Start();
  Reply(&tovar::RedEnvelopeManager::LoginHandle, Make<GCLogin>({{"id", 10002}, {"sumCash", 100.0}, {"cashLimit", 100}}));
  manager_->nameInput->SetText("张三");
  manager_->acountInput->SetText("zhang@example.com");
  manager_->phoneInput->SetText("13800138000");
  manager_->OnSubInfoHandle();
  ASSERT_TRUE(manager_->isHaveSub);

  Reply(&tovar::RedEnvelopeManager::ReceiveCashTrigger,
        Make<GCCashTrigger>({{"isCash", true}, {"surplusCash", 0.0}, {"uuid", "a1b2c3d4e5f6"}}));
  EXPECT_FALSE(manager_->isHaveSub);
  EXPECT_TRUE(manager_->SubInfo->activeSelf());
  // The inputs are empty by now, so the account shown here has to be taken before they are
  // cleared.
  EXPECT_EQ(manager_->acountText->text(), "zhang@example.com（已绑定）");
  // The first eight characters of the uuid, a1b2c3d4, followed by the player id 10002.
  EXPECT_EQ(manager_->idText->text(), "a1b2c3d410002");
  // An ordinary balance update ignores 0 and keeps the old amount. The reply to a cash-out has to
  // accept it, or the player would still see the 100 that was paid out.
  EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 0.0f);  // the whole balance was paid out
  for (engine::InputField* input : {manager_->nameInput, manager_->acountInput, manager_->phoneInput})
    EXPECT_EQ(input->text(), "");
  EXPECT_EQ(manager_->haveOpenTitle->text(), "恭喜获得");

  // Refused: the reason as a tip, "ERROR" without one; a tip reply ends the cash-out too.
  for (const std::string reason : {"余额不足", ""}) {
    // Puts a cash-out in flight without filling in the form again, which the previous reply
    // emptied.
    manager_->isHaveSub = true;
    RewardWorld::ClearTip();
    Reply(&tovar::RedEnvelopeManager::ReceiveCashTrigger, Make<GCCashTrigger>({{"isCash", false}, {"surplusCash", 5.0}, {"TIP", reason}}));
    EXPECT_EQ(RewardWorld::Tip(), reason.empty() ? "ERROR" : reason);
    EXPECT_FALSE(manager_->isHaveSub);
    // The remaining balance is taken over from a refusal too.
    EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 5.0f);
  }
  manager_->isHaveSub = true;
  // Goes through the router instead of the handler, because the text after TIPS: is not a JSON
  // record that a handler could be given.
  world().Feed(Kind<tovar::CGCashTrigger>(), "TIPS:提现通道维护中");
  world().Route();
  EXPECT_FALSE(manager_->isHaveSub);

  // A network failure ends it as well, with the network tip.
  manager_->isHaveSub = true;
  RewardWorld::ClearTip();
  tovar::NetworkManager::Instance()->ErrorCallBack();
  EXPECT_FALSE(manager_->isHaveSub);
  EXPECT_EQ(RewardWorld::Tip(), "网络连接失败!");
}

TEST_F(EnvelopeRules, ACashRecordReplyBecomesTheLastRecord) {
  Start();
  Reply(&tovar::RedEnvelopeManager::LoginHandle, Make<GCLogin>({{"id", 10003}, {"sumCash", 1.0}}));
  Reply(&tovar::RedEnvelopeManager::ReceiveCashRecord, Make<GCCashRecord>({}));  // no cash-out yet
  // A reply without a cash-out creates no record, and the button that leads to it stays hidden.
  EXPECT_FALSE(manager_->lastCashRecord);
  EXPECT_FALSE(manager_->cashRecordBtn->activeSelf());
  Reply(&tovar::RedEnvelopeManager::ReceiveCashRecord,
        Make<GCCashRecord>({{"uuid", "0011223344"}, {"cashNum", 100}, {"createTime", "1734000000000"}}));
  ASSERT_TRUE(manager_->lastCashRecord);
  EXPECT_EQ(manager_->lastCashRecord->cashID, "0011223310003");
  // The time arrives as text in milliseconds: 1734000000 s is 10:40:00 UTC, and eight hours more
  // give 18:40:00.
  EXPECT_EQ(manager_->lastCashRecord->cashDate, "2024-12-12 18:40:00");  // Beijing time
  EXPECT_EQ(manager_->lastCashRecord->cashNum, 100);
  EXPECT_TRUE(manager_->cashRecordBtn->activeSelf());
  // A uuid shorter than 8 characters is shown whole; a time that is not a number shows nothing.
  Reply(&tovar::RedEnvelopeManager::ReceiveCashRecord, Make<GCCashRecord>({{"uuid", "ab"}, {"cashNum", 100}, {"createTime", "x1"}}));
  EXPECT_EQ(manager_->lastCashRecord->cashID, "ab10003");
  // The new record replaces the old one completely; the unreadable time leaves an empty date, not
  // the earlier one.
  EXPECT_EQ(manager_->lastCashRecord->cashDate, "");
}

TEST_F(EnvelopeRules, MaskCallbacksRunOnceEachWayTheOneShotFirst) {
  Start();
  std::vector<std::string> calls;
  manager_->AddRedPacketOpenAction([&calls] { calls.push_back("open"); });
  manager_->AddRedPacketCloseAction([&calls] { calls.push_back("close"); });
  // With an envelope pending, the check raises the screen at once, so its two callbacks run
  // without a server.
  manager_->isHaveRedCash = true;
  manager_->CheckRedPacket([&calls] { calls.push_back("check open"); }, [&calls] { calls.push_back("check close"); });
  manager_->ChangeMaskState(true);  // already up: nothing
  CloseScreens();
  manager_->ChangeMaskState(false);  // already down: nothing
  manager_->ShowWaitOpen();
  CloseScreens();
  // The first raise and close use the callbacks passed to the check and leave the added ones
  // alone; those run on the second round. The two repeated ChangeMaskState calls add nothing, so
  // there are four entries.
  EXPECT_EQ(calls, (std::vector<std::string>{"check open", "check close", "open", "close"}));
}

TEST_F(EnvelopeRules, InitRefusesAPlainHttpServerAndKeepsAnOffFeatureOff) {
  Start({}, false);
  manager_->Init(Config({{"isOpenRedEnvelope", false}}), &listener_);
  // A refused Init leaves the manager uninitialised, so the next call can still start it.
  EXPECT_FALSE(manager_->isInit);

  manager_->Init(Config({{"redPacketServerUrl", {"http://127.0.0.1:8765/"}}, {"winnersUrl", ""}}), &listener_);
  EXPECT_TRUE(manager_->isInit);
  // The plain http address is dropped but initialisation goes on: the manager runs with an empty
  // address, and its requests fail like any network error.
  EXPECT_EQ(manager_->url, "");
  EXPECT_FALSE(logs_.Starting("RedEnvelopeManager: the reward server address http://127.0.0.1:8765/ is not https").empty());
  EXPECT_FALSE(manager_->winnerUrlBtn->activeSelf());
  EXPECT_TRUE(manager_->getCash->activeSelf());
  // The login could not go anywhere: the player hears of it.
  EXPECT_TRUE(world().Until([] { return RewardWorld::Tip() == "网络连接失败!"; }, 5.0));
}

TEST_F(EnvelopeRules, TheOverseasPresentationRelabelsTheScreens) {
  Start({}, false);
  world().Start(Config({{"isAbroad", true}}), &listener_);
  EXPECT_TRUE(manager_->isAbroad);
  EXPECT_FALSE(manager_->isCN);
  EXPECT_TRUE(manager_->abroadPayStrip->activeSelf());
  EXPECT_EQ(manager_->fillInfoCashTips->text(), "Cash out at $100");
  EXPECT_EQ(manager_->cashNoEnoughTips->text(), "Cash out at $100");
  EXPECT_EQ(manager_->waitOpenClickButton->Find("Text")->GetComponent<engine::Text>()->text(), "OPEN");
  // The title and description are checked after this call, since showing the screen is what brings
  // up the overseas wording.
  manager_->ShowWaitOpen();
  EXPECT_EQ(manager_->abroadWaitOpenTitle->text(), "Congratulations!");
  EXPECT_EQ(manager_->waitOpenDesc->text(), "You received a cash reward!\nWatch a video to open it");
  manager_->ShowHaveOpen(0.35f);
  EXPECT_EQ(manager_->currRedNum->text(), "+$0.35");
  // ShowHaveOpen displays the 0.35 it is given without adding it to the balance, which is still 0
  // because no reply has set one.
  EXPECT_EQ(manager_->allRedNum->text(), "<color=#F2740E>Balance: $0</color>");
  EXPECT_EQ(manager_->allRedNum->transform().localPosition, (engine::Vec3{0, 312, 0}));
}

}  // namespace
}  // namespace reward_test
