// The per-frame reply router: every reply kind reaches its handler decoded, tips run no
// handler, broken replies are logged and the next frame routes again.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "reward/gc_base.h"
#include "reward/reply_types.h"
#include "reward_test_env.h"
#include "support/log_recorder.h"

namespace reward_test {
namespace {

using tovar::GCBase;

// Feeds raw reply texts to the manager's router and checks what comes out: a decoded record in the
// handler, a tip on screen, or error lines in the log. Feed queues a text under its reply kind,
// and each Route call takes at most one message from that queue, as does a frame of the
// initialised manager. The log is cleared after start-up so that the errors counted in a test are
// its own.
class ReplyRouter : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = world_.BuildCanvas();
    world_.Start();
    logs_.Clear();  // the login that had nowhere to go
  }
  // Registers a handler that keeps what it got.
  template <class R>
  void Capture(R& out, int& calls, const std::string& kind) {
    // The handler keeps references, so out and calls must outlive the routing. A record of another
    // type makes the cast throw std::bad_cast before the counter moves, so a count also proves the
    // type.
    manager_->AddMessageEvent(kind, [&out, &calls](GCBase& reply) {
      out = dynamic_cast<R&>(reply);
      ++calls;
    });
  }
  std::vector<std::string> RouterErrors() const { return logs_.Texts(engine::LogLevel::Error); }

  RewardWorld world_;
  tovar::RedEnvelopeManager* manager_ = nullptr;
  testing_support::LogRecorder logs_;
};

TEST_F(ReplyRouter, EveryKindIsDecodedIntoItsRecord) {
  tovar::GCLogin login;
  tovar::GCLookAd look;
  tovar::GCCash cash;
  tovar::GCCashTrigger trigger;
  tovar::GCCashRecord record;
  int calls = 0;
  Capture(login, calls, Kind<tovar::CGLogin>());
  Capture(look, calls, Kind<tovar::CGLookAd>());
  Capture(cash, calls, Kind<tovar::CGCash>());
  Capture(trigger, calls, Kind<tovar::CGCashTrigger>());
  Capture(record, calls, Kind<tovar::CGCashRecord>());

  // The extra field has no place in the record and must not disturb the decoding.
  world_.Feed(Kind<tovar::CGLogin>(),
              R"({"id":10001,"hasRedPacket":true,"sumCash":12.5,"surplusTurntableNum":3,"cashLimit":50,"extra":[1]})");
  world_.Feed(Kind<tovar::CGLookAd>(), "{}");
  world_.Feed(Kind<tovar::CGCash>(), R"({"redMoney":0.35,"sumCash":12.85,"hasRedPacket":false,"isIndulge":true})");
  world_.Feed(Kind<tovar::CGCashTrigger>(), R"({"isCash":true,"surplusCash":2.85,"uuid":"0123456789","TIP":""})");
  world_.Feed(Kind<tovar::CGCashRecord>(), R"({"uuid":"abc","cashNum":100,"createTime":"1734000000000"})");

  // One message per step, in order.
  for (int expected = 1; expected <= 5; ++expected) {
    EXPECT_TRUE(world_.Route());
    EXPECT_EQ(calls, expected);
  }
  // All five messages are used up, and an empty queue makes Route return false.
  EXPECT_FALSE(world_.Route());
  EXPECT_EQ(login.id, 10001);
  EXPECT_TRUE(login.hasRedPacket);
  EXPECT_FLOAT_EQ(login.sumCash, 12.5f);
  EXPECT_EQ(login.surplusTurntableNum, 3);
  EXPECT_EQ(login.cashLimit, 50);
  EXPECT_FALSE(look.hasRedPacket);  // {} keeps the defaults
  EXPECT_FLOAT_EQ(cash.redMoney, 0.35f);
  EXPECT_TRUE(cash.isIndulge);
  EXPECT_TRUE(trigger.isCash);
  EXPECT_EQ(trigger.uuid, "0123456789");
  EXPECT_EQ(record.createTime, "1734000000000");
  EXPECT_TRUE(RouterErrors().empty());
}

TEST_F(ReplyRouter, TipsAreShownWithoutTheirFirstFiveCharactersAndRunNoHandler) {
  tovar::GCCash cash;
  int calls = 0;
  Capture(cash, calls, Kind<tovar::CGCash>());
  // The word TIPS marks a tip wherever it stands, even inside valid JSON, where cutting five
  // characters removes {"red and leaves Money and the rest. The wide colon is one character but
  // three bytes in UTF-8, so the cut must count characters. Four characters leave an empty tip,
  // and 500 are cut to the maximum.
  const struct {
    const char* name;
    std::string reply;
    std::string tip;
  } cases[] = {
      {"tip", "TIPS:今日红包已领完", "今日红包已领完"},
      {"wide separator", "TIPS：稍后再试", "稍后再试"},
      {"inside JSON", R"({"redMoney":1,"note":"TIPS"})", R"(Money":1,"note":"TIPS"})"},
      {"nothing after", "TIPS:", ""},
      {"too short", "TIPS", ""},
      {"long", "TIPS:" + std::string(500, 'x'), std::string(tovar::RedEnvelopeManager::kMaxTipCharacters, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.Feed(Kind<tovar::CGCash>(), c.reply);
    EXPECT_TRUE(world_.Route());
    EXPECT_EQ(RewardWorld::Tip(), c.tip);
    EXPECT_EQ(calls, 0);
    RewardWorld::ClearTip();
  }
}

TEST_F(ReplyRouter, BrokenRepliesAreLoggedAndTheNextOneStillRoutes) {
  tovar::GCLookAd look;
  int calls = 0;
  Capture(look, calls, Kind<tovar::CGLookAd>());
  manager_->AddMessageEvent(Kind<tovar::CGCash>(), [](GCBase&) { throw std::runtime_error("handler broke"); });
  // Each row fails at a different step: parsing, the shape of the top level, the limits, the
  // lookup of the record, or the handler itself. The deep row is valid JSON with 40 levels against
  // 16 allowed. The large row adds 8 bytes of JSON around a string that already fills the limit.
  const struct {
    const char* name;
    std::string kind;
    std::string reply;
    std::string reason;  // part of the second error line
  } cases[] = {
      {"malformed", Kind<tovar::CGLookAd>(), "{\"hasRedPacket\":tru", "reply is not JSON"},
      {"truncated", Kind<tovar::CGLookAd>(), "{\"hasRedPacket\":true", "reply is not JSON"},
      {"not an object", Kind<tovar::CGLookAd>(), "[true]", "not an object"},
      {"too deep", Kind<tovar::CGLookAd>(), std::string(40, '[') + std::string(40, ']'),
       "reply is nested deeper than 16 levels"},
      {"too large", Kind<tovar::CGLookAd>(), "{\"x\":\"" + std::string(TovarGames::Net::kMaxResponseBytes, 'x') + "\"}",
       "reply is larger than " + std::to_string(TovarGames::Net::kMaxResponseBytes) + " bytes"},
      {"unknown kind", "tovar.GCWheel", "{}", "no reply record"},
      {"handler throws", Kind<tovar::CGCash>(), "{}", "handler broke"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs_.Clear();
    world_.Feed(c.kind, c.reply);
    // True means that a message was taken, not that it was handled; a broken reply leaves the
    // queue too and cannot block the next one.
    EXPECT_TRUE(world_.Route());
    const std::vector<std::string> errors = RouterErrors();
    // One line names the kind and the next gives the reason. The assertion stops the test before
    // errors is indexed if either is absent.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "捕获到消息错误,类型为:" + c.kind);
    EXPECT_NE(errors[1].find(c.reason), std::string::npos) << errors[1];
  }
  EXPECT_EQ(calls, 0);
  world_.Feed(Kind<tovar::CGLookAd>(), R"({"hasRedPacket":true})");
  world_.game().Frames(1);  // the manager's own frame update routes it
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(look.hasRedPacket);
}

TEST_F(ReplyRouter, AnOutsideTextIsCutInTheLog) {
  // The missing closing quote and brace make the text fail to parse, so the error path has to deal
  // with all 5000 characters.
  world_.Feed(Kind<tovar::CGLookAd>(), "{\"x\":\"" + std::string(5000, 'y'));
  world_.Route();
  const std::vector<std::string> errors = RouterErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_LT(errors[1].size(), 400u) << errors[1];
}

TEST_F(ReplyRouter, TheLastHandlerOfAKindGetsEveryReplyOfIt) {
  int first = 0;
  int second = 0;
  manager_->AddMessageEvent(Kind<tovar::CGCash>(), [&first](GCBase&) { ++first; });
  // A second registration for a kind replaces the first instead of joining it, so both replies
  // below go to this handler.
  manager_->AddMessageEvent(Kind<tovar::CGCash>(), [&second](GCBase&) { ++second; });
  world_.Feed(Kind<tovar::CGCash>(), "{}");
  world_.Feed(Kind<tovar::CGCash>(), "{}");
  world_.Route();
  world_.Route();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);

  // A removed handler drops the reply; removing an unknown kind is logged.
  manager_->RemoveMessageEvent(Kind<tovar::CGCash>());
  // The reply is well formed and its record is known, so only the missing handler keeps the count
  // at 2.
  world_.Feed(Kind<tovar::CGCash>(), "{}");
  world_.Route();
  EXPECT_EQ(second, 2);
  manager_->RemoveMessageEvent("tovar.GCNone");
  EXPECT_TRUE(logs_.Has("找不到key"));
}

TEST_F(ReplyRouter, NothingIsRoutedBeforeTheManagerIsInitialisedAndNothingIsLost) {
  manager_->isInit = false;
  int calls = 0;
  manager_->AddMessageEvent(Kind<tovar::CGLookAd>(), [&calls](GCBase&) { ++calls; });
  world_.Feed(Kind<tovar::CGLookAd>(), "{}");
  // The frames run but leave the message in the queue; once the flag is set, a single frame
  // delivers it.
  world_.game().Frames(3);
  EXPECT_EQ(calls, 0);
  manager_->isInit = true;
  world_.game().Frames(1);
  EXPECT_EQ(calls, 1);
  // An empty body is never queued.
  world_.Feed(Kind<tovar::CGLookAd>(), "");
  // The earlier message has been delivered, so a waiting one could only be the empty body.
  EXPECT_FALSE(tovar::NetworkManager::Instance()->HasBufferedMessage());
}

}  // namespace
}  // namespace reward_test
