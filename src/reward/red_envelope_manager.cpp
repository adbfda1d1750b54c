/*
 * Runs the red packet feature: it logs in to the reward server, decides when to ask for an offer,
 * opens and closes the envelope screens and submits cash-outs. Init picks a server, starts the
 * transport and sends the login; CheckRedPacket and the router do nothing until it has set isInit.
 * Requests go out through Send, which ties a member function to the reply, and Update takes one
 * queued reply per frame, decodes it and passes it to the handler for its kind. The handlers
 * change the timers, flags and PlayerPrefs values that later checks and screens read.
 */
#include "reward/red_envelope_manager.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string_view>

#include "ads/ad_manager.h"
#include "engine/core/random_id.h"
#include "engine/app/app_info.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "platform/game_plugin.h"
#include "platform/game_utils.h"
#include "reward/net/http_request.h"
#include "reward/net/network_manager.h"
#include "reward/red_texts.h"
#include "reward/reply_types.h"
#include "reward/ui/tips_manager.h"

namespace tovar {
namespace {

// PlayerPrefs keys, so these counts outlive a run. The open count turns to -1 once its event has
// fired, while the all-count keeps growing.
constexpr const char* kOpenCountKey = "RedPacketOpenCount";
constexpr const char* kOpenAllCountKey = "RedPacketOpenAllCount";
constexpr const char* kCloseCountKey = "RedPacketCloseCount";
constexpr const char* kMoneySuffix = "PlayerMoney";
constexpr const char* kNetworkFailedTip = "网络连接失败!";
constexpr const char* kTipsMarker = "TIPS";
// Characters before the tip text: "TIPS" and one separator.
constexpr std::size_t kTipPrefixCharacters = 5;
// A uuid is shown by its first characters, followed by the player id.
constexpr std::size_t kShownUuidCharacters = 8;
// A cash record's time is shown in Beijing time.
constexpr std::int64_t kRecordTimeOffsetSeconds = 8 * 3600;
// createTime is milliseconds as decimal digits; more digits than this cannot be a date.
constexpr std::size_t kMaxCreateTimeDigits = 15;

// Without a running engine the time stands at 0.
double Now() {
  const engine::Runtime* runtime = engine::Runtime::Current();
  return runtime ? runtime->realtimeSinceStartup : 0.0;
}

// A static default lets Config() return a reference even before Init has supplied a configuration.
const RedPacketConfig& DefaultConfig() {
  static const RedPacketConfig config;
  return config;
}

// The finite test rejects NaN and infinity. Zero passes here, although SetPlayerMoney does not
// accept it as a new balance.
bool ValidAmount(float value) { return std::isfinite(value) && value >= 0.0f && value <= RedEnvelopeManager::kMaxBalance; }

// "yyyy-MM-dd HH:mm:ss" of 1970-01-01 08:00:00 plus ms; "" when ms is not a plain number.
std::string RecordDate(const std::string& ms) {
  // The length limit also keeps the number within 64 bits, so stoll below cannot throw for
  // overflow.
  if (ms.empty() || ms.size() > kMaxCreateTimeDigits ||
      ms.find_first_not_of("0123456789") != std::string::npos)
    return "";
  // For example "86400000" is 86400 seconds, plus 28800 makes 115200, which prints as "1970-01-02
  // 08:00:00". Milliseconds are cut off, not rounded.
  const std::int64_t seconds = std::stoll(ms) / 1000 + kRecordTimeOffsetSeconds;
  const std::chrono::sys_seconds instant{std::chrono::seconds(seconds)};
  const auto day = std::chrono::floor<std::chrono::days>(instant);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{instant - day};
  char text[40] = {};
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

// A uuid starting "abcdefgh" and player 42 give "abcdefgh42".
std::string ShownId(const std::string& uuid, std::int32_t playerId) {
  return RedTexts::FirstCharacters(uuid, kShownUuidCharacters) + std::to_string(playerId);
}

}  // namespace

// --- lifecycle ---

void RedEnvelopeManager::Awake() {
  // The newest component wins. OnDestroy clears Instance only while it still points to the dying
  // object, so the new one stays registered whether the old one is torn down at once or later.
  if (Instance && Instance != this) engine::Destroy(Instance->gameObject());
  Instance = this;
  HideEverything();
  BuildAnimations();
  if (waitOpenClickButton) {
    if (auto* button = waitOpenClickButton->GetComponent<engine::Button>()) {
      // The click handler holds a Ref and tests it instead of capturing this, so a click that
      // comes after the component is gone does nothing.
      engine::Ref<RedEnvelopeManager> self(this);
      button->onClick.AddListener([self] {
        if (RedEnvelopeManager* manager = self.get()) manager->WaitOpenHandler();
      });
    }
  }
  if (getPacketEffectText) effectTextPosition_ = getPacketEffectText->transform().localPosition;
  SetActive(getPacketEffectObj, false);
  SetActive(getPacketEffectText ? getPacketEffectText->gameObject() : nullptr, false);
  isCN = RedTexts::IsChineseSystem();
  ApplyShow();
}

void RedEnvelopeManager::Start() { RefreshState(); }

// A burst of three replies is spread over three frames, in the order they were queued.
void RedEnvelopeManager::Update() { RouteOneMessage(); }

void RedEnvelopeManager::OnDestroy() {
  // Zero means that no handler is registered; NetworkManager increments its counter before handing
  // out an id, so real ids start at 1.
  if (errorHandlerId_ != 0) NetworkManager::Instance()->RemoveErrorHandler(errorHandlerId_);
  errorHandlerId_ = 0;
  if (Instance == this) Instance = nullptr;
}

const RedPacketConfig& RedEnvelopeManager::Config() const {
  return redPacketConfig ? *redPacketConfig : DefaultConfig();
}

// With the feature switched off, only the configuration is stored. A later call may change the
// configuration and pick another server, but everything after the isInit test runs once, so the
// first listener, the reply queue, the error handler and the login are not set up again.
void RedEnvelopeManager::Init(const std::optional<RedPacketConfig>& config, RedPacketListener* listener) {
  redPacketConfig = config;
  if (!redPacketConfig || !redPacketConfig->isOpenRedEnvelope) return;
  const auto& urls = redPacketConfig->redPacketServerUrl;
  if (urls && !urls->empty()) {
    url = (*urls)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(urls->size())))];
    if (!TovarGames::Net::IsHttpsUrl(url)) {
      engine::Log::Error("RedEnvelopeManager: the reward server address " + engine::HttpClient::LoggableUrl(url) +
                         " is not https; it is refused and no reward request can succeed");
      // An empty address keeps the refused one from being used by later requests, while the rest
      // of Init still runs.
      url.clear();
    }
  } else {
    engine::Log::Error("RedEnvelopeManager: redPacketServerUrl is empty; the reward server cannot be reached");
  }
  if (redPacketConfig->isAbroad) {
    SwitchToAbroad();
  } else if (openPulse_) {
    openPulse_.Play();
  }
  if (isInit) return;

  if (winnerUrlBtn) {
    const std::string winners = redPacketConfig->winnersUrl;
    winnerUrlBtn->SetActive(!winners.empty());
    if (auto* button = winnerUrlBtn->GetComponent<engine::Button>()) {
      button->onClick.RemoveAllListeners();
      // The address is captured by value, because a later Init may replace redPacketConfig.
      button->onClick.AddListener([winners] {
        TovarGames::Utils::GamePlugin::openWebView(winners, RedTexts::Get("WINNERS"));
      });
    }
  }
  redPacketListener = listener;
  // This creates the reply queue, and SendMessage refuses to work without one, so it has to
  // precede SendLoginMsg. Likewise isInit must be set before ApplyShow below, or the widget would
  // stay hidden.
  NetworkManager::Instance()->Init();
  isInit = true;
  engine::Ref<RedEnvelopeManager> self(this);
  errorHandlerId_ = NetworkManager::Instance()->AddErrorHandler([self] {
    RedEnvelopeManager* manager = self.get();
    if (!manager) return;
    manager->ShowTip(kNetworkFailedTip);
    // A failed cash-out brings no reply that would clear the flag, so without this the form would
    // stay locked.
    manager->isHaveSub = false;
  });
  SetActive(getCash, true);
  SendLoginMsg();
  RefreshState();
  ApplyShow();
}

void RedEnvelopeManager::SwitchToAbroad() {
  isCN = false;
  isAbroad = true;
  for (const auto& [label, key] : abroadLabels)
    if (label) label->SetText(RedTexts::Get(key));
  SetActive(abroadPayStrip, true);
  RefreshWaitOpenDesc();
  SetCashLimit(cashLimit);
  if (isShow) Show();
}

void RedEnvelopeManager::Show() {
  isShow = true;
  ApplyShow();
}

void RedEnvelopeManager::Hide() {
  isShow = false;
  ApplyShow();
}

// Moves the ad and cash buttons onto the anchor. The search starts at the tagged canvas, or at
// this object when there is none, and a button that is not found is skipped. Returns the last
// position applied, or the anchor's own when neither button exists; without a scale the sizes stay
// as they are.
engine::Vec3 RedEnvelopeManager::PlaceButtonsAt(const engine::Transform& anchor, std::optional<float> scale) {
  engine::GameObject* canvas = engine::FindWithTag(kRedCanvasTag);
  if (!canvas) canvas = gameObject();
  engine::Vec3 placed = anchor.position();
  for (const char* path : {kGetAdButtonPath, kGetCashButtonPath}) {
    engine::GameObject* button = canvas->Find(path);
    if (!button) continue;
    placed = engine::UI::ScreenAlignedPosition(anchor, button->transform);
    button->transform.SetPosition(placed);
    if (scale) button->transform.localScale = engine::Vec3::one() * *scale;
  }
  return placed;
}

// The state is stored even when no instance exists, and the next Awake applies it.
void RedEnvelopeManager::RefreshShowGlobalState(bool state) {
  isShow = state;
  if (Instance) Instance->ApplyShow();
}

void RedEnvelopeManager::ApplyShow() {
  // Both conditions are needed: a Show before Init is remembered in isShow and takes effect when
  // Init calls ApplyShow.
  widgetVisible_ = isShow && isInit;
  SetActive(RedEnvelope, widgetVisible_);
}

bool RedEnvelopeManager::MaskActiveself() const { return mask && mask->activeSelf(); }

// Null is accepted, so callers can pass optional scene objects without testing them first.
void RedEnvelopeManager::SetActive(engine::GameObject* obj, bool active) {
  if (obj) obj->SetActive(active);
}

void RedEnvelopeManager::ShowTip(const std::string& text) { TipsManager::ShowTips(text); }

void RedEnvelopeManager::DebugLog(const std::string& s) const {
  if (Config().debugOn) engine::Log::Info(s);
}

// Puts a slash between the parts when the base does not end in one: "base" and "login" give
// "base/login", as do "base/" and "login".
std::string RedEnvelopeManager::JoinUrl(const std::string& base, const std::string& path) {
  if (!base.empty() && base.back() == '/') return base + path;
  return base + "/" + path;
}

// A configured name wins and is read afresh each time, so a new configuration takes effect at
// once. Only the fallback, the application's own identifier, is cached.
std::string RedEnvelopeManager::GetFakerPackName() {
  if (redPacketConfig && !redPacketConfig->fakerPacketName.empty()) return redPacketConfig->fakerPacketName;
  if (fakerPackName.empty()) fakerPackName = engine::AppInfo::identifier();
  return fakerPackName;
}

// --- router ---

void RedEnvelopeManager::AddMessageEvent(const std::string& receiveType, Handler callBack) {
  // There is one handler per kind: registering again replaces the earlier one, so repeated
  // requests do not pile up handlers.
  _messagesEventDic[receiveType] = std::move(callBack);
}

void RedEnvelopeManager::RemoveMessageEvent(const std::string& msgType) {
  const auto it = _messagesEventDic.find(msgType);
  if (it == _messagesEventDic.end()) {
    engine::Log::Error("找不到key");
    return;
  }
  // The entry stays with an empty handler, which RouteOneMessage tests for. Removing the same kind
  // twice is therefore not reported as a missing key.
  it->second = nullptr;
}

// Returns true when a message was taken from the queue, even if it could not be decoded, so a bad
// reply is dropped and not tried again. False means there was nothing to take or Init has not
// finished.
bool RedEnvelopeManager::RouteOneMessage() {
  NetworkManager* network = NetworkManager::Instance();
  if (!isInit || !network->HasBufferedMessage()) return false;
  const Message message = network->GetBufferedMessage();
  const std::string kind = message.Type();
  const std::string text(message.Payload().begin(), message.Payload().end());
  if (Config().debugOn) {
    engine::Log::Info("收到服务器消息" + kind);
    engine::Log::Info("收到服务器消息" + engine::LogExcerpt(text, RedTexts::kLoggedCharacters));
  }
  // The marker may stand anywhere in the text. Such a reply is never decoded, so no handler runs
  // for it.
  if (text.find(kTipsMarker) != std::string::npos) {
    // The cut is measured in characters and then applied in bytes, so it cannot split a multi-byte
    // character. "TIPS:Try later" leaves "Try later".
    const std::string afterPrefix = text.substr(RedTexts::FirstCharacters(text, kTipPrefixCharacters).size());
    if (!afterPrefix.empty()) ShowTip(RedTexts::FirstCharacters(afterPrefix, kMaxTipCharacters));
    EndCashOutWithoutAnswer(kind);
    return true;
  }
  // Decoding and handling share one guard: a handler's dynamic_cast to the wrong reply type throws
  // std::bad_cast, which is caught here as well and does not escape into Update.
  try {
    std::unique_ptr<GCBase> record = DecodeReply(kind, text);
    const auto it = _messagesEventDic.find(kind);
    // A reply without a handler is decoded and then discarded.
    if (it != _messagesEventDic.end() && it->second) it->second(*record);
  } catch (const std::exception& e) {
    engine::Log::Error("捕获到消息错误,类型为:" + kind);
    engine::Log::Error(engine::LogExcerpt(e.what(), RedTexts::kLoggedCharacters));
    EndCashOutWithoutAnswer(kind);
  }
  return true;
}

void RedEnvelopeManager::EndCashOutWithoutAnswer(const std::string& kind) {
  // The cash-out's reply came as a tip or could not be read: the form may be sent again, and
  // a retry of the same form keeps its request id in case the server did pay it.
  if (kind == ReceiveTypeOf<CGCashTrigger>()) isHaveSub = false;
}

// --- requests ---

namespace {

// Sends a request and routes its reply to a member function. The handler keeps a Ref to the
// manager, so a reply that arrives after the manager is gone is ignored.
template <class Handler>
void Send(CGBase&& request, RedEnvelopeManager* manager, Handler handler) {
  engine::Ref<RedEnvelopeManager> self(manager);
  request.SendMessage(RedEnvelopeManager::kRequestTimeoutMs).AddMessageEvent([self, handler](GCBase& reply) {
    if (RedEnvelopeManager* target = self.get()) (target->*handler)(reply);
  });
}

}  // namespace

void RedEnvelopeManager::SendLoginMsg() {
  Send(CGLogin(), this, &RedEnvelopeManager::LoginHandle);
}

void RedEnvelopeManager::RequestLookAd() {
  // Marks an offer as asked. CheckRedPacket holds back further requests for kOfferAnswerSeconds
  // from here, unless ReceiveLookAD clears the mark sooner.
  offerAskedTime = Now();
  Send(CGLookAd(-1), this, &RedEnvelopeManager::ReceiveLookAD);
}

void RedEnvelopeManager::RequestCGCash() {
  // WaitOpenHandler compares this with the time of the last reply.
  lastRequestRedTime = Now();
  Send(CGCash(), this, &RedEnvelopeManager::ReceiveGCCash);
}

void RedEnvelopeManager::RequestCashTrigger(const std::string& aliPayAccount, const std::string& phoneNumber,
                                            const std::string& realName) {
  // A retry of the same form after a failure carries the same request id.
  if (!pendingCashOut_ || pendingCashOut_->account != aliPayAccount || pendingCashOut_->phone != phoneNumber ||
      pendingCashOut_->name != realName)
    pendingCashOut_ = PendingCashOut{aliPayAccount, phoneNumber, realName, engine::NewUuid()};
  CGCashTrigger request(aliPayAccount, phoneNumber, realName, static_cast<float>(cashLimit));
  // Any changed field, such as a corrected name, produces a new id; only an identical form keeps
  // the old one. The header has to be added before Send moves the request on.
  request.headers.emplace_back(kCashRequestHeader, pendingCashOut_->requestId);
  Send(std::move(request), this, &RedEnvelopeManager::ReceiveCashTrigger);
}

void RedEnvelopeManager::RequestCashRecord() {
  Send(CGCashRecord(), this, &RedEnvelopeManager::ReceiveCashRecord);
}

// --- offers ---

void RedEnvelopeManager::CheckRedPacket(std::function<void()> open, std::function<void()> close) {
  if (!isInit) return;
  DebugLog("CheckRedEnvelope");
  // The pair is replaced on each call, before any of the early returns below, so only the latest
  // callbacks are kept.
  checkRedPacketOpenAction = std::move(open);
  checkRedPacketCloseAction = std::move(close);
  const RedPacketConfig& config = Config();
  const double now = Now();
  if (isHaveRedCash) {
    // A pending envelope is offered again only after the wait interval. With an interval of 30 and
    // the last offer at 100, a check at 130 does nothing and one at 131 shows it.
    if (now - currRedTriggerTimer > config.getRedPacketWaitInterval) {
      if (config.isForceOpenRed) {
        ShowWaitOpen();
      } else {
        ShowHaveOneAnim();
      }
      currRedTriggerTimer = now;
    }
    // While an envelope is pending, no new offer is requested.
    return;
  }
  if (now - offerAskedTime < kOfferAnswerSeconds) return;  // one offer asked at a time
  if (now - LastCashADTime >= currRedPacketInterval) {
    // With isADSuccessCountTime set, the clock is left alone here and restarted in ReceiveGCCash,
    // so the interval counts from a received packet and not from the request.
    if (!config.isADSuccessCountTime) LastCashADTime = now;
    currRedTriggerTimer = now;
    RequestLookAd();
  }
}

void RedEnvelopeManager::ReceiveLookAD(GCBase& gcBase) {
  const auto& reply = dynamic_cast<GCLookAd&>(gcBase);
  const RedPacketConfig& config = Config();
  // The answer is in, so the next check no longer has to wait for it.
  offerAskedTime = kNever;
  isHaveRedCash = reply.hasRedPacket;
  if (isHaveRedCash) {
    if (!config.isADSuccessCountTime) currRedPacketInterval = config.getRedPacketSuccessInterval;
    // A late answer (two offers asked in quick succession) never covers a screen the player has
    // open: the envelope stays pending and the next check offers it.
    if (MaskActiveself()) {
      engine::Log::Info("RedEnvelopeManager: an envelope screen is open; the offered envelope waits for the next check");
    } else {
      ShowWaitOpen();
    }
  } else {
    currRedPacketInterval = config.getRedPacketFailInterval;
  }
  // This comes last so that it overrides both branches: while the balance is below
  // kFirstPacketBalance, the first-packet interval applies whatever the server answered.
  if (playerMoney < kFirstPacketBalance) currRedPacketInterval = config.firstRedPacketInterval;
}

void RedEnvelopeManager::WaitOpenHandler() {
  // Compares the last request with the last reply, not with the current time. A request at 100
  // answered at 101 gives -1, so the click goes to the listener.
  if (lastRequestRedTime - lastReceiveRedTime > kResendAfterSeconds) {
    SetRedPacketCloseCount(0);
    RequestCGCash();
    return;
  }
  if (redPacketListener) redPacketListener->onOpen();
}

void RedEnvelopeManager::OpenRedPacket() {
  // Opening a packet breaks the run of closes, so the close event counts consecutive closes only.
  SetRedPacketCloseCount(0);
  RequestCGCash();
}

void RedEnvelopeManager::ReceiveGCCash(GCBase& gcBase) {
  const auto& reply = dynamic_cast<GCCash&>(gcBase);
  const RedPacketConfig& config = Config();
  SetRedPacketOpenAllCount(RedPacketOpenAllCount() + 1);
  // -1 means the open event has already fired and stops the counting for good. With
  // redPacketOpenEventNum at 5, a stored 4 becomes 5, fires the event and is then stored as -1.
  if (RedPacketOpenCount() != -1) {
    const int opened = RedPacketOpenCount() + 1;
    SetRedPacketOpenCount(opened);
    if (opened == config.redPacketOpenEventNum) {
      DebugLog("红包领取累计达" + std::to_string(opened) + "次 触发事件");
      // Stored before the listener is called, so the event is already marked as fired whatever the
      // listener does.
      SetRedPacketOpenCount(-1);
      if (redPacketListener) redPacketListener->onRedPacketOpenCount();
    }
  }
  lastReceiveRedTime = Now();
  isHaveGetRedPacket = true;
  gcCash = reply;
  if (config.isADSuccessCountTime) {
    LastCashADTime = Now();
    // playerMoney is still the balance from before this packet, because SetPlayerMoney has not run
    // yet. The packet that lifts the player over the threshold is thus still followed by the
    // first-packet interval.
    currRedPacketInterval =
        playerMoney < kFirstPacketBalance ? config.firstRedPacketInterval : config.getRedPacketSuccessInterval;
  }
  isHaveRedCash = reply.hasRedPacket;
  // With the effect switched on, the balance is not updated here; the reply stays available in
  // gcCash.
  if (!config.showGetEffect) SetPlayerMoney(reply.sumCash, false);
  // An amount that is negative, not finite or too large is shown as 0.
  ShowHaveOpen(ValidAmount(reply.redMoney) ? reply.redMoney : 0.0f);
}

void RedEnvelopeManager::CloseRedEnvelope() {
  const RedPacketConfig& config = Config();
  engine::Ref<RedEnvelopeManager> self(this);
  if (haveOpen && haveOpen->activeSelf()) {
    // The mask is changed in the callback that PopOut receives, and the manager is looked up again
    // there because it may be gone by then.
    PopOut(haveOpen, [self] {
      RedEnvelopeManager* manager = self.get();
      if (!manager) return;
      manager->ChangeMaskState(false);
      if (manager->isHaveGetRedPacket && manager->Config().showGetEffect) {
        manager->DebugLog("显示红包领取特效");
        manager->ShowGetPacketEffect();
      }
      // Cleared so that closing the screen again does not replay the effect for the same packet.
      manager->isHaveGetRedPacket = false;
    });
  }
  if (waitOpen && waitOpen->activeSelf()) {
    PopOut(waitOpen, [self] {
      if (RedEnvelopeManager* manager = self.get()) manager->ChangeMaskState(false);
    });
    // One counter drives two things. With an ad interval of 2 and a close event number of 5,
    // closes 2 and 4 show an interstitial, and close 5 fires the event and resets the count to 0.
    // The test for a positive interval also keeps the remainder from dividing by zero.
    const int closes = RedPacketCloseCount() + 1;
    SetRedPacketCloseCount(closes);
    if (redPacketListener) redPacketListener->onCloseWaitOpen();
    // 0 has no meaning: treated as switched off, like -1.
    if (config.abroadCloseRedCpInterval > 0 && closes % config.abroadCloseRedCpInterval == 0) {
      DebugLog("触发红包关闭弹插屏" + std::to_string(closes));
      if (auto* ads = TovarGames::ad::AdManager::Instance()) ads->ShowInterstitialWithKey(nullptr, "CloseRedPacketWaitOpen");
    }
    if (closes >= config.redPacketCloseEventNum) {
      SetRedPacketCloseCount(0);
      DebugLog("触发红包连续关闭事件" + std::to_string(config.redPacketCloseEventNum));
      if (redPacketListener) redPacketListener->onRedPacketCloseCount();
    }
  }
  RefreshState();
}

// --- login and balance ---

void RedEnvelopeManager::LoginHandle(GCBase& gcBase) {
  const auto& reply = dynamic_cast<GCLogin&>(gcBase);
  // Checked before anything is changed, so a reply without an id leaves the login state as it was.
  if (reply.id <= 0) {
    engine::Log::Error("RedEnvelopeManager: the login reply carries no player id; ignored");
    return;
  }
  playerId = reply.id;
  isLoginSuccess = true;
  isHaveRedCash = reply.hasRedPacket;
  SetActive(haveOpenCashTips ? haveOpenCashTips->gameObject() : nullptr, true);
  SetPlayerMoney(reply.sumCash, false);
  // A limit outside 1 to kMaxCashLimit is ignored and the current one stays.
  if (reply.cashLimit > 0 && reply.cashLimit <= kMaxCashLimit) SetCashLimit(reply.cashLimit);
  engine::PlayerPrefs::SetString(TovarGames::Utils::GameUtils::CommonUtils_PlayerID, std::to_string(playerId));
  // The record's shown id contains playerId, so it is requested only after that has been set.
  RequestCashRecord();
  RefreshState();
  if (redPacketListener) redPacketListener->onInitSuccess(reply);
}

// Gives each player a separate balance: id 42 yields "42PlayerMoney". A stored id takes precedence
// over the playerId member.
std::string RedEnvelopeManager::PLAYER_MONEY_KEY() const {
  const std::string& key = TovarGames::Utils::GameUtils::CommonUtils_PlayerID;
  const std::string id = engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetString(key) : std::to_string(playerId);
  return id + kMoneySuffix;
}

float RedEnvelopeManager::GetPlayerMoney() const { return engine::PlayerPrefs::GetFloat(PLAYER_MONEY_KEY(), 0.0f); }

// Accepts only a positive, valid amount as the new balance. Zero, a negative, NaN or a value above
// kMaxBalance falls back to the stored balance, so this method cannot clear it by itself. For
// instance, 0 with 12.5 stored keeps 12.5. The label, the stored value and playerMoney are then
// all set to the same number.
void RedEnvelopeManager::SetPlayerMoney(float num, bool isNeedPlayAnim) {
  const bool given = num > 0.0f && ValidAmount(num);
  if (!given) {
    if (!std::isfinite(num) || num > kMaxBalance) engine::Log::Error("RedEnvelopeManager: an impossible balance was ignored");
    num = GetPlayerMoney();
  }
  if (cashNum) {
    if (isNeedPlayAnim) {
      DoText(cashNum, num, 0.5f);
    } else {
      cashNum->SetText(RedTexts::GetFormat("多少钱", given ? RedTexts::TwoDecimals(num) : RedTexts::Shortest(num)));
    }
  }
  engine::PlayerPrefs::SetFloat(PLAYER_MONEY_KEY(), num);
  playerMoney = num;
  RefreshHaveOpenCashTip();
}

int RedEnvelopeManager::RedPacketOpenCount() const { return engine::PlayerPrefs::GetInt(kOpenCountKey, 0); }
void RedEnvelopeManager::SetRedPacketOpenCount(int value) { engine::PlayerPrefs::SetInt(kOpenCountKey, value); }
int RedEnvelopeManager::RedPacketOpenAllCount() const { return engine::PlayerPrefs::GetInt(kOpenAllCountKey, 0); }
void RedEnvelopeManager::SetRedPacketOpenAllCount(int value) { engine::PlayerPrefs::SetInt(kOpenAllCountKey, value); }
int RedEnvelopeManager::RedPacketCloseCount() const { return engine::PlayerPrefs::GetInt(kCloseCountKey, 0); }
void RedEnvelopeManager::SetRedPacketCloseCount(int value) { engine::PlayerPrefs::SetInt(kCloseCountKey, value); }

// --- cash-out ---

void RedEnvelopeManager::OpenCashTips() {
  // A balance equal to the limit is enough. Without a successful login in this session the tips
  // screen appears, even if the stored balance would suffice.
  if (GetPlayerMoney() >= static_cast<float>(cashLimit) && isLoginSuccess) {
    ShowFillInfo();
    return;
  }
  if (!cashTips) return;
  cashTips->SetActive(true);
  if (cashTips->childCount() > 0) ObjShowAnim(cashTips->GetChild(0), true);
}

void RedEnvelopeManager::OnSubInfoHandle() {
  // One submission at a time: further presses are ignored until a reply or a failure clears the
  // flag.
  if (isHaveSub) return;
  const std::string name = nameInput ? nameInput->text() : "";
  const std::string account = acountInput ? acountInput->text() : "";
  std::string phone = phoneInput ? phoneInput->text() : "";
  if (name.empty()) {
    ShowTip(RedTexts::Get("shuruxingming"));
    return;
  }
  if (account.empty()) {
    ShowTip(isAbroad ? RedTexts::Get("shuruzhanghao") : "请输入支付宝账号");
    return;
  }
  if (isAbroad) {
    // Abroad no phone number is asked for; the constant replaces whatever was entered, and the
    // checks below are skipped.
    phone = kAbroadPhone;
    if (phoneInput) phoneInput->SetText(phone);
  } else if (phone.empty()) {
    ShowTip("请输入手机号");
    return;
  } else if (phone.size() != kPhoneDigits) {
    ShowTip("请输入正确的手机号");
    return;
  }
  // Set before the request goes out. It is cleared by the cash-out reply, by a tip or an
  // unreadable answer of that kind, and by the network error handler.
  isHaveSub = true;
  RequestCashTrigger(account, phone, name);
}

void RedEnvelopeManager::ReceiveCashTrigger(GCBase& gcBase) {
  const auto& reply = dynamic_cast<GCCashTrigger&>(gcBase);
  // A cash-out that took the whole balance leaves 0, which SetPlayerMoney alone would ignore.
  if (reply.isCash && reply.surplusCash == 0.0f) engine::PlayerPrefs::SetFloat(PLAYER_MONEY_KEY(), 0.0f);
  SetPlayerMoney(reply.surplusCash, false);
  isHaveSub = false;
  // Moving out of an optional leaves it engaged, so the reset below is what empties it. Once the
  // server has answered, whether it paid or not, the next submission gets a new request id.
  const std::optional<PendingCashOut> sent = std::move(pendingCashOut_);
  pendingCashOut_.reset();
  if (reply.isCash) {
    const std::string account = sent ? sent->account : "";
    if (acountText) acountText->SetText(isAbroad ? account : account + "（已绑定）");
    if (idText) idText->SetText(ShownId(reply.uuid, playerId));
    ShowSubInfo();
    // The account, phone and name are not kept once the cash-out went through.
    for (engine::InputField* input : {nameInput, acountInput, phoneInput})
      if (input) input->SetText("");
  } else {
    ShowTip(reply.TIP.empty() ? "ERROR" : RedTexts::FirstCharacters(reply.TIP, kMaxTipCharacters));
  }
  RefreshState();
  ShowCashOutResultTexts();
  // Fetches the record again so that lastCashRecord reflects this cash-out.
  RequestCashRecord();
}

void RedEnvelopeManager::ReceiveCashRecord(GCBase& gcBase) {
  const auto& reply = dynamic_cast<GCCashRecord&>(gcBase);
  // A reply without an order id means there is no cash-out yet.
  if (reply.uuid.empty()) return;
  if (!lastCashRecord) lastCashRecord.emplace();
  // An unreadable time gives an empty date, but the amount and id are still stored.
  lastCashRecord->cashDate = RecordDate(reply.createTime);
  lastCashRecord->cashNum = reply.cashNum;
  lastCashRecord->cashID = ShownId(reply.uuid, playerId);
  RefreshState();
}

}  // namespace tovar
