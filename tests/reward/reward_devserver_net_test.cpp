// The development reward server on its own: the protocol's answers to raw requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/http_client.h"
#include "support/devserver_process.h"

namespace reward_test {
namespace {

using nlohmann::json;

// The empty JSON object followed by four zero bytes, six bytes in all. The zeros are added as a
// counted string because a literal would end at the first of them.
const std::string kEmpty = std::string("{}") + std::string(4, '\0');

class DevRewardServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok()) << server_.error();
    engine::HttpClient::SetCaBundle(server_.caFile());
  }
  void TearDown() override { engine::HttpClient::SetCaBundle(""); }
  // Sends one blocking request. The device goes into the deviceudid header, and an empty device
  // leaves the header out altogether.
  engine::HttpResponse Post(const std::string& path, const std::string& body, const std::string& device = "dev-1",
                            std::vector<std::pair<std::string, std::string>> headers = {}) {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = server_.RewardUrl(path);
    request.body = body;
    request.headers = std::move(headers);
    if (!device.empty()) request.headers.emplace_back("deviceudid", device);
    return engine::HttpClient::SendSync(request);
  }
  // For answers that are JSON. Parsing is told not to throw, so a malformed body becomes a
  // discarded value and fails the caller's comparison; the TIPS answers are plain text and go
  // through Post.
  json Reply(const std::string& path, const std::string& body = kEmpty) {
    const engine::HttpResponse response = Post(path, body);
    EXPECT_TRUE(response.ok && response.status == 200) << path << " " << response.status << response.error;
    return json::parse(response.body, nullptr, false);
  }

  // The switches take chance out of the run: a grant is certain, one a day is allowed, and equal
  // bounds leave the amount no spread.
  testing_support::DevServer server_{{"--grant-odds", "1", "--daily-grants", "1", "--no-newcomer-envelope",
                                      "--cash-limit", "1", "--min-amount", "0.7", "--max-amount", "0.7"}};
};

// One player's day in order; every step relies on the state that the steps before it left on the
// server.
TEST_F(DevRewardServer, GrantsOpensAndPaysOutAsItsSwitchesSay) {
  EXPECT_EQ(Reply("/login/v2"), (json{{"id", 10000}, {"hasRedPacket", false}, {"sumCash", 0.0},
                                      {"surplusTurntableNum", 0}, {"cashLimit", 1}}));
  EXPECT_EQ(Reply("/look/ad/v2", "{\"currentPassedID\":-1}" + std::string(4, '\0')), (json{{"hasRedPacket", true}}));
  EXPECT_EQ(Reply("/look/ad/v2"), (json{{"hasRedPacket", true}}));  // still waiting
  const json opened = Reply("/cash/v2");
  EXPECT_DOUBLE_EQ(opened["redMoney"].get<double>(), 0.3);  // the newcomer amount below 0.50
  EXPECT_EQ(Post("/cash/v2", kEmpty).body, "TIPS:暂无可领取的红包");
  // The day's one grant is used up: a tip.
  EXPECT_EQ(Post("/look/ad/v2", kEmpty).body, "TIPS:今日红包已领完,明天再来吧");

  const std::string form = json{{"cashNum", 1.0}, {"aliPayAccount", "a@b"}, {"phoneNumber", "13800138000"},
                                {"realName", "张三"}}.dump() + std::string(4, '\0');
  // The amount equals the cash limit of 1, so the balance decides, and the 0.3 just opened does
  // not cover it.
  const json poor = json::parse(Post("/cash/trigger/v2", form).body);
  EXPECT_EQ(poor["isCash"], false);
  EXPECT_EQ(poor["TIP"], "余额不足");
  // 5 is not the limit of 1. The balance is too small for it as well, yet the answer is about the
  // amount, so the amount is checked first. This body has no trailing zero bytes and is still
  // read.
  const json wrongAmount = json::parse(
      Post("/cash/trigger/v2", json{{"cashNum", 5}, {"aliPayAccount", "a"}, {"realName", "b"}}.dump()).body);
  EXPECT_EQ(wrongAmount["TIP"], "提现金额不正确");
  // Both withdrawals were turned down, so nothing was recorded.
  EXPECT_EQ(Reply("/cash/record/v2"), json::object());
}

TEST_F(DevRewardServer, RefusesRequestsWithoutADeviceOrWithABadBody) {
  EXPECT_EQ(Post("/login/v2", kEmpty, "").status, 400);
  EXPECT_EQ(Post("/login/v2", "not json").status, 400);
  // Valid JSON, but not an object.
  EXPECT_EQ(Post("/login/v2", "[1]").status, 400);
  // 71680 spaces are not JSON either; the answer 413 instead of 400 shows that the size is checked
  // before the body is parsed.
  EXPECT_EQ(Post("/login/v2", std::string(70 * 1024, ' ')).status, 413);
  // Plain HTTP does not speak the reward protocol.
  engine::HttpRequest plain;
  plain.method = "POST";
  // Body and device are acceptable here, so the 404 comes from the address alone.
  plain.url = server_.Url("/login/v2");
  plain.body = kEmpty;
  plain.headers = {{"deviceudid", "dev-1"}};
  EXPECT_EQ(engine::HttpClient::SendSync(plain).status, 404);
}

}  // namespace
}  // namespace reward_test
