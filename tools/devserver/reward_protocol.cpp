/*
 * Plays the game's reward server: it turns each POST into ledger calls and answers in JSON or with
 * a tip text. Requests pass a fixed series of checks in Handle, which finds the player and hands
 * over to the method for the path. Replies queued through the administration endpoints wait in
 * ReplyOverrides and are taken before the protocol's own answer is worked out. Amounts are whole
 * cents inside and become yuan only in replies.
 */
#include "reward_protocol.h"

#include <chrono>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/json/bounded_json.h"

namespace devserver {
namespace {

using nlohmann::json;

constexpr std::int64_t kFirstEnvelopeBelowCents = 50;

// Rounds instead of truncating, because 0.29 * 100 is slightly below 29 in floating point and
// would lose a cent.
std::int64_t Cents(double yuan) { return std::llround(yuan * 100.0); }
double Yuan(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

// One instance serves all reward routes, possibly on several threads at once. The settings do not
// change after construction, and the random engine is the only state here that needs the lock.
class Reward {
 public:
  // A nonzero seed repeats the same sequence of rolls and draws from run to run.
  explicit Reward(const RewardProtocolSettings& settings)
      : settings_(settings),
        random_(settings.reward.seed ? settings.reward.seed
                                     : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

  // The order of checks matters: a failing mode or a missing device leaves queued overrides
  // untouched, while an override is used up even when the request body is too large or malformed.
  void Handle(const std::string& path, const httplib::Request& req, httplib::Response& res) {
    if (settings_.mode->Apply(res)) {
      settings_.log->Record("reward", req, settings_.mode->fail() == FailMode::Close ? 0 : res.status, "(failing)");
      return;
    }
    const std::string device = req.get_header_value("deviceudid");
    if (device.empty()) {
      Answer(req, res, 400, json{{"error", "deviceudid header missing"}}, "no device");
      return;
    }
    if (std::optional<std::string> raw = settings_.overrides->Take(path)) {
      res.status = 200;
      res.set_content(*raw, "application/json; charset=utf-8");
      settings_.log->Record("reward", req, 200, "override of " + std::to_string(raw->size()) + " bytes");
      return;
    }
    if (req.body.size() > kMaxRequestBytes) {
      Answer(req, res, 413, json{{"error", "body too large"}}, "body too large");
      return;
    }
    // The zero bytes after the JSON must go first, since a parser would take them for trailing
    // garbage. The size check above counts them.
    const json body = engine::ParseBoundedJson(StripTrailingZeros(req.body), kMaxRequestBytes).value;
    if (body.is_discarded() || !body.is_object()) {
      Answer(req, res, 400, json{{"error", "expected a JSON object"}}, "bad body");
      return;
    }
    // Done for every path, so a client need not call login/v2 first. The player is a snapshot;
    // later ledger calls use its id.
    const Player player = settings_.ledger->Login(device, req.get_header_value("gamePackage"),
                                                  settings_.reward.newcomerEnvelope);
    if (path == "login/v2") return Login(req, res, player);
    if (path == "look/ad/v2") return LookAd(req, res, player);
    if (path == "cash/v2") return Cash(req, res, player);
    if (path == "cash/trigger/v2") return CashTrigger(req, res, player, body);
    // Whatever is left is cash/record/v2; a newly registered path needs its own test above this
    // line.
    return CashRecord(req, res, player);
  }

 private:
  void Answer(const httplib::Request& req, httplib::Response& res, int status, const json& reply, const std::string& detail) {
    res.status = status;
    res.set_content(reply.dump(), "application/json; charset=utf-8");
    settings_.log->Record("reward", req, status, detail);
  }

  // Tips go out with status 200 as plain text, so the prefix and content type tell them from a
  // JSON reply.
  void Tip(const httplib::Request& req, httplib::Response& res, const std::string& text, const std::string& detail) {
    res.status = 200;
    res.set_content("TIPS:" + text, "text/plain; charset=utf-8");
    settings_.log->Record("reward", req, 200, detail + " (tip)");
  }

  // Log lines name the player by number only, not by device or account.
  static std::string Who(const Player& player) { return "player=" + std::to_string(player.id); }

  void Login(const httplib::Request& req, httplib::Response& res, const Player& player) {
    Answer(req, res, 200,
           json{{"id", player.id}, {"hasRedPacket", player.pending}, {"sumCash", Yuan(player.balanceCents)},
                {"surplusTurntableNum", 0}, {"cashLimit", settings_.reward.cashLimit}},
           Who(player) + " balance=" + std::to_string(player.balanceCents) + "c");
  }

  void LookAd(const httplib::Request& req, httplib::Response& res, const Player& player) {
    const int cap = settings_.reward.dailyGrants;
    // A waiting envelope passes the cap because it is no new grant. With a cap of 5 and 5 grants
    // today, a player with nothing waiting gets the tip; one with an envelope waiting goes on to
    // Offer.
    if (!player.pending && cap > 0 && settings_.ledger->GrantsToday(player.id) >= cap)
      return Tip(req, res, "今日红包已领完,明天再来吧", Who(player) + " daily cap");
    // Roll is below 1, so odds of 1 accept every roll and odds of 0 none. It is passed as a
    // function, leaving it to the ledger whether to roll.
    const bool granted = settings_.ledger->Offer(player.id, [this] { return Roll() < settings_.reward.grantOdds; });
    Answer(req, res, 200, json{{"hasRedPacket", granted}}, Who(player) + (granted ? " granted" : " declined"));
  }

  void Cash(const httplib::Request& req, httplib::Response& res, const Player& player) {
    // A balance of 49 cents gets the fixed first amount, 50 cents a draw. The amount is chosen
    // before Open, so a draw advances the random sequence even when no envelope is waiting.
    const std::int64_t amount = player.balanceCents < kFirstEnvelopeBelowCents ? Cents(settings_.reward.firstAmount) : Draw();
    const std::optional<std::int64_t> balance = settings_.ledger->Open(player.id, amount);
    if (!balance) return Tip(req, res, "暂无可领取的红包", Who(player) + " nothing waiting");
    Answer(req, res, 200,
           json{{"redMoney", Yuan(amount)}, {"sumCash", Yuan(*balance)}, {"hasRedPacket", false}, {"isIndulge", false}},
           Who(player) + " +" + std::to_string(amount) + "c = " + std::to_string(*balance) + "c");
  }

  // Pays out only the configured limit; the amount in the request merely has to agree with it.
  // Refusals are normal 200 replies with isCash false and the reason in TIP.
  void CashTrigger(const httplib::Request& req, httplib::Response& res, const Player& player, const json& body) {
    // A missing field and one of the wrong type both come back empty, so the check on account and
    // name catches either.
    const auto text = [&body](const char* key) {
      const auto it = body.find(key);
      return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto refuse = [&](const std::string& reason) {
      Answer(req, res, 200, json{{"isCash", false}, {"surplusCash", Yuan(player.balanceCents)}, {"uuid", ""}, {"TIP", reason}},
             Who(player) + " refused: " + reason);
    };
    const auto cash = body.find("cashNum");
    const std::int64_t limit = Cents(settings_.reward.cashLimit);
    // Compared in cents: with a limit of 100 both sides are 10000, so 100 and 100.0 pass, while
    // 99.99 or the string "100" is refused.
    if (cash == body.end() || !cash->is_number() || Cents(cash->get<double>()) != limit) return refuse("提现金额不正确");
    CashOutRequest request{player.id, req.get_header_value("cashRequestId"), limit, text("aliPayAccount"),
                           text("phoneNumber"), text("realName")};
    // The phone number may be empty.
    if (request.account.empty() || request.name.empty()) return refuse("请填写完整的提现信息");
    const CashOutResult result = settings_.ledger->CashOut(request);
    if (!result.paid) return refuse(result.reason);
    Answer(req, res, 200,
           json{{"isCash", true}, {"surplusCash", Yuan(result.balanceCents)}, {"uuid", result.uuid}, {"TIP", ""}},
           Who(player) + (result.replayed ? " paid before (same request)" : " paid " + std::to_string(limit) + "c"));
  }

  void CashRecord(const httplib::Request& req, httplib::Response& res, const Player& player) {
    const std::optional<CashOutEntry> last = settings_.ledger->LastCashOut(player.id);
    if (!last) return Answer(req, res, 200, json::object(), Who(player) + " no record");
    // The amount goes out as a whole number of yuan and the time as a string of milliseconds.
    Answer(req, res, 200,
           json{{"uuid", last->uuid}, {"cashNum", last->amountCents / 100}, {"createTime", std::to_string(last->createdMs)}},
           Who(player) + " record");
  }

  double Roll() {
    // Drawing changes the engine's state, so parallel requests must take turns.
    std::lock_guard lock(randomMutex_);
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
  }

  std::int64_t Draw() {
    std::lock_guard lock(randomMutex_);
    const std::int64_t low = Cents(settings_.reward.minAmount);
    // The distribution requires low <= high. The defaults give 5 to 60 cents, both ends included;
    // a maximum below the minimum makes every draw the minimum.
    const std::int64_t high = std::max(low, Cents(settings_.reward.maxAmount));
    return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
  }

  RewardProtocolSettings settings_;
  std::mutex randomMutex_;
  std::mt19937_64 random_;
};

}  // namespace

std::string StripTrailingZeros(const std::string& body) {
  // Only the tail is cut, zero bytes inside the text stay. For "{}" and two zero bytes, end is 1
  // and two characters remain; a body of nothing but zeros gives an empty string.
  const std::size_t end = body.find_last_not_of('\0');
  return end == std::string::npos ? std::string() : body.substr(0, end + 1);
}

void ReplyOverrides::Push(const std::string& path, std::string body, int count) {
  std::lock_guard lock(mutex_);
  // Replies add up behind those already queued for the path.
  for (int i = 0; i < count; ++i) replies_[path].push_back(body);
}

std::optional<std::string> ReplyOverrides::Take(const std::string& path) {
  std::lock_guard lock(mutex_);
  const auto it = replies_.find(path);
  // A path whose queue has run out stays in the map with an empty deque, hence the second test.
  if (it == replies_.end() || it->second.empty()) return std::nullopt;
  std::string body = std::move(it->second.front());
  it->second.pop_front();
  return body;
}

void ReplyOverrides::Clear() {
  std::lock_guard lock(mutex_);
  replies_.clear();
}

void RegisterRewardProtocol(httplib::Server& server, const RewardProtocolSettings& settings) {
  // The handlers share ownership, which keeps the object alive as long as the server holds them.
  // The ledger, mode, overrides and log are plain pointers and must live as long.
  auto reward = std::make_shared<Reward>(settings);
  for (const char* path : {"login/v2", "look/ad/v2", "cash/v2", "cash/trigger/v2", "cash/record/v2"}) {
    // The route is kept without its leading slash, the form that Handle compares and that keys the
    // overrides. A path queued for an override must be written the same way.
    server.Post(std::string("/") + path, [reward, route = std::string(path)](const httplib::Request& req, httplib::Response& res) {
      reward->Handle(route, req, res);
    });
  }
}

void RegisterRewardAdmin(httplib::Server& server, ReplyOverrides& overrides, RequestLog& log) {
  // Large enough for a reply of more than the game's 10 MB limit.
  constexpr long long kMaxHugeBytes = 64LL * 1024 * 1024;
  constexpr int kMaxCount = 1000;
  server.Post("/admin/reward/next", [&overrides, &log](const httplib::Request& req, httplib::Response& res) {
    const json body = engine::ParseBoundedJson(req.body, kMaxRequestBytes).value;
    const auto fail = [&](const std::string& why) {
      res.status = 400;
      res.set_content(json{{"error", why}}.dump(), "application/json");
      log.Record("admin", req, res.status, why);
    };
    if (!body.is_object() || !body.contains("path") || !body["path"].is_string()) return fail("expected {\"path\": ...}");
    const int count = body.value("count", 1);
    if (count < 1 || count > kMaxCount) return fail("count must be 1 to 1000");
    std::string reply;
    if (body.contains("hugeBytes")) {
      // A value that is no integer becomes -1 and fails the range check below.
      const long long size = body["hugeBytes"].is_number_integer() ? body["hugeBytes"].get<long long>() : -1;
      if (size < 16 || size > kMaxHugeBytes) return fail("hugeBytes must be 16 to 67108864");
      // The JSON around the padding takes 14 characters, 12 before and 2 after, so a size of 16
      // gives two x's and exactly 16 bytes.
      reply = "{\"padding\":\"" + std::string(static_cast<std::size_t>(size) - 14, 'x') + "\"}";
    } else if (body.contains("body") && body["body"].is_string()) {
      reply = body["body"].get<std::string>();
    } else {
      return fail("expected \"body\" or \"hugeBytes\"");
    }
    const std::string path = body["path"].get<std::string>();
    overrides.Push(path, std::move(reply), count);
    res.set_content(json{{"queued", count}}.dump(), "application/json");
    log.Record("admin", req, 200, "next " + path + " x" + std::to_string(count));
  });
  server.Post("/admin/reward/clear", [&overrides, &log](const httplib::Request& req, httplib::Response& res) {
    overrides.Clear();
    res.set_content("{}", "application/json");
    log.Record("admin", req, 200, "cleared");
  });
}

}  // namespace devserver
