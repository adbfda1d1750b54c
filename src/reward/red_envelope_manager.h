// tovar::RedEnvelopeManager: the red envelope cash reward. Offers envelopes during play, opens
// them (normally after a reward video), keeps the local copy of the balance and the counters,
// talks to the reward server and drives the envelope screens. One component of the persistent
// red-envelope canvas; the newest instance wins (an older one's object is destroyed).
//
// Lifecycle
//   Instance, isShow (class-wide)    the newest manager; whether the widget should be visible
//   Init(config, listener)           once the configuration is known: nothing when
//                                    isOpenRedEnvelope is off; picks a reward server address
//                                    (an address that is not https is refused and logged, every
//                                    request then fails), logs in, shows the balance button
//   Show(), Hide(), RefreshShowGlobalState(state)   the widget (isShow and initialised)
//   MaskActiveself(), isShowingRedEnvelope()        the modal mask is up: the board freezes
//   Update()                         routes at most one queued reply per frame (RouteOneMessage)
//
// Offers and opening
//   CheckRedPacket(open, close)      a chance to offer an envelope (big merges, flow points)
//   WaitOpenHandler()                the open button: re-sends an unanswered open request after
//                                    5 s, else asks the listener (which plays the video)
//   OpenRedPacket()                  after the video: the open request
//   CloseRedEnvelope()               the close buttons: close counts, interstitial, events
//
// Balance and cash-out
//   PLAYER_MONEY_KEY() = stored "PlayerId" (else the current id) + "PlayerMoney"
//   GetPlayerMoney(), SetPlayerMoney(num, anim) (num <= 0, not finite or beyond kMaxBalance
//   keeps the stored balance), isFirstGetRedPacket() (balance < 0.5), GetHaveReceivedPacketNum()
//   RedPacketOpenCount / RedPacketOpenAllCount / RedPacketCloseCount (stored counters)
//   OpenCashTips() -> form or "not enough" popup; OnSubInfoHandle() validates and sends one
//   cash-out at a time. A cash-out retried after a network failure with the same form content
//   carries the same "cashRequestId" header, so the server pays it once. The form's account,
//   phone and name live in memory only, are never logged, and the inputs are cleared once a
//   cash-out succeeded.
//
// Replies (registered by kind right after each send; one handler per kind)
//   LoginHandle, ReceiveLookAD, ReceiveGCCash, ReceiveCashTrigger, ReceiveCashRecord
//   An offer granted while an envelope screen is open (a late answer) shows nothing: the
//   envelope stays pending for the next CheckRedPacket. While an offer request is unanswered
//   (at most kOfferAnswerSeconds) CheckRedPacket asks no second one.
//   A reply text containing "TIPS" is shown as a tip from its sixth character on (at most
//   kMaxTipCharacters) and runs no handler. Decoding and handler errors log
//   "捕获到消息错误,类型为:" + kind and the reason (shortened). A cash-out answered by a tip or by
//   a reply that cannot be read ends (the form can be sent again).
//   Amounts outside [0, kMaxBalance], ids <= 0 and limits outside (0, kMaxCashLimit] are ignored.
//
// Screens (scene references, all optional: a manager without them still runs its logic) and
// their operations are described with the members below. Screen animations run on unscaled time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "reward/cg_base.h"
#include "reward/gc_base.h"
#include "config/red_packet_config.h"
#include "reward/red_packet_listener.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

class PaoMaDengManager;

namespace tovar {

class RedEnvelopeManager : public engine::Behaviour<RedEnvelopeManager> {
 public:
  using Handler = CGBase::Handler;

  static constexpr int kRequestTimeoutMs = 5000;
  static constexpr const char* kRedCanvasTag = "RedCanvas";                    // tag of the envelope canvas
  static constexpr const char* kGetAdButtonPath = "RedPacket/Parent/GetAD";    // watch-ad envelope, below it
  static constexpr const char* kGetCashButtonPath = "RedPacket/Parent/GetCash";  // cash envelope, below it
  static constexpr float kFirstPacketBalance = 0.5f;     // below it the interval is firstRedPacketInterval
  static constexpr double kResendAfterSeconds = 5.0;     // an open request unanswered this long is re-sent
  static constexpr double kOfferAnswerSeconds = 15.0;    // an offer request holds back the next this long at most
  static constexpr float kMaxBalance = 1.0e7f;           // larger amounts from a reply are ignored
  static constexpr int kMaxCashLimit = 1000000;          // larger limits from a reply are ignored
  static constexpr std::size_t kMaxTipCharacters = 120;  // longer server tips are cut
  static constexpr std::size_t kPhoneDigits = 11;        // domestic phone numbers
  static constexpr const char* kAbroadPhone = "12345678910";
  static constexpr const char* kCashRequestHeader = "cashRequestId";

  // Scene timings (seconds) and speeds.
  static constexpr float closeBtnShowDelay = 2.0f;
  static constexpr float showAnimDuration = 0.5f;
  static constexpr float hideAnimDuration = 0.2f;
  static constexpr float getPacketEffectImgBgRotateSpeed = 60.0f;  // degrees per second
  static constexpr float textAnimSpeed = 1.0f;

  static inline RedEnvelopeManager* Instance = nullptr;
  static inline bool isShow = false;

  // --- state ---
  std::optional<RedPacketConfig> redPacketConfig;
  RedPacketListener* redPacketListener = nullptr;  // a component of a surviving object
  std::string url;
  bool isInit = false;
  std::int32_t playerId = 0;
  bool isLoginSuccess = false;
  bool isHaveRedCash = false;
  float currRedPacketInterval = 0.0f;
  float playerMoney = 0.0f;
  std::int32_t cashLimit = 100;
  std::optional<CashRecord> lastCashRecord;
  GCCash gcCash;
  // Seconds of real time since start-up; "never" is the lowest value.
  static constexpr double kNever = -1.0e300;
  double lastRequestRedTime = kNever;
  double lastReceiveRedTime = kNever;
  double currRedTriggerTimer = kNever;
  double LastCashADTime = kNever;
  double offerAskedTime = kNever;  // when the offer request still unanswered was sent; kNever: none
  bool isHaveGetRedPacket = false;
  bool isHaveSub = false;
  bool isAbroad = false;
  bool isCN = false;
  std::string fakerPackName;
  std::function<void()> openAction;
  std::function<void()> closeAction;
  std::function<void()> checkRedPacketOpenAction;
  std::function<void()> checkRedPacketCloseAction;
  std::map<std::string, Handler> _messagesEventDic;

  // --- scene references ---
  engine::GameObject* RedEnvelope = nullptr;      // the widget root
  engine::GameObject* mask = nullptr;             // full-screen modal mask
  engine::GameObject* getCash = nullptr;          // balance button
  engine::Text* cashNum = nullptr;                //   its text
  engine::GameObject* getAD = nullptr;            // pending-envelope button; child "Icon" shakes
  engine::GameObject* haveOne = nullptr;          // fly-in hint
  engine::GameObject* waitOpen = nullptr;         // wait-open screen
  engine::GameObject* waitOpenClickButton = nullptr;
  engine::Text* waitOpenDesc = nullptr;
  engine::Text* abroadWaitOpenTitle = nullptr;
  engine::GameObject* waitOpenClose = nullptr;
  engine::GameObject* winnerUrlBtn = nullptr;
  engine::GameObject* cashRecordBtn = nullptr;
  engine::GameObject* haveOpen = nullptr;         // opened-envelope screen
  engine::Text* currRedNum = nullptr;
  engine::Text* allRedNum = nullptr;
  engine::Text* haveOpenCashTips = nullptr;
  engine::Text* haveOpenTitle = nullptr;
  engine::GameObject* haveOpenGetCashTitle = nullptr;
  engine::Image* haveOpenGetCashImg = nullptr;
  engine::GameObject* cashTips = nullptr;         // "not enough" popup (first child animated)
  engine::Text* cashNoEnoughTips = nullptr;
  engine::GameObject* fillInfo = nullptr;         // cash-out form
  engine::Text* fillInfoCashTips = nullptr;
  engine::InputField* nameInput = nullptr;
  engine::InputField* acountInput = nullptr;
  engine::InputField* phoneInput = nullptr;
  engine::GameObject* SubInfo = nullptr;          // confirmation panel
  engine::Text* acountText = nullptr;
  engine::Text* idText = nullptr;
  engine::GameObject* cashRecord = nullptr;       // cash record panel
  engine::Text* recordID = nullptr;
  engine::Text* recordDate = nullptr;
  engine::Text* recordCashNum = nullptr;
  engine::Text* recordInfoCashLimitTips = nullptr;
  engine::GameObject* getPacketEffectObj = nullptr;
  engine::Text* getPacketEffectText = nullptr;
  engine::GameObject* getPacketEffectImgBg = nullptr;
  ::PaoMaDengManager* paoMaDeng = nullptr;          // winners marquee while the mask is up
  engine::GameObject* abroadPayStrip = nullptr;     // payment icons, shown in the overseas presentation
  // Fixed labels of the screens and the string-table keys they take overseas.
  std::vector<std::pair<engine::Text*, std::string>> abroadLabels;

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Init(const std::optional<RedPacketConfig>& config, RedPacketListener* listener);
  void Show();
  void Hide();
  // Moves the two envelope buttons ("RedPacket/Parent/GetAD", ".../GetCash" of the canvas tagged
  // "RedCanvas") onto the screen point of anchor, whatever canvas anchor is on; with scale, to
  // that unit scale too. Answers the world position they were given (anchor's when none moved).
  engine::Vec3 PlaceButtonsAt(const engine::Transform& anchor, std::optional<float> scale = std::nullopt);
  static void RefreshShowGlobalState(bool state);
  bool widgetVisible() const { return widgetVisible_; }
  bool MaskActiveself() const;
  bool isShowingRedEnvelope() const { return MaskActiveself(); }

  // --- router ---
  void AddMessageEvent(const std::string& receiveType, Handler callBack);
  void RemoveMessageEvent(const std::string& msgType);
  bool RouteOneMessage();  // the per-frame step; true when a message was taken

  // --- offers, opening, closing ---
  void CheckRedPacket(std::function<void()> openAction, std::function<void()> closeAction);
  void WaitOpenHandler();
  void OpenRedPacket();
  void CloseRedEnvelope();
  void AddRedPacketOpenAction(std::function<void()> action) { openAction = std::move(action); }
  void AddRedPacketCloseAction(std::function<void()> action) { closeAction = std::move(action); }

  // --- server requests and replies ---
  void SendLoginMsg();
  void RequestLookAd();
  void RequestCGCash();
  void RequestCashTrigger(const std::string& aliPayAccount, const std::string& phoneNumber, const std::string& realName);
  void RequestCashRecord();
  void LoginHandle(GCBase& gcBase);
  void ReceiveLookAD(GCBase& gcBase);
  void ReceiveGCCash(GCBase& gcBase);
  void ReceiveCashTrigger(GCBase& gcBase);
  void ReceiveCashRecord(GCBase& gcBase);

  // --- balance, counters, identity ---
  std::string PLAYER_MONEY_KEY() const;
  float GetPlayerMoney() const;
  void SetPlayerMoney(float num, bool isNeedPlayAnim);
  bool isFirstGetRedPacket() const { return GetPlayerMoney() < kFirstPacketBalance; }
  int GetHaveReceivedPacketNum() const { return RedPacketOpenAllCount(); }
  int RedPacketOpenCount() const;
  void SetRedPacketOpenCount(int value);
  int RedPacketOpenAllCount() const;
  void SetRedPacketOpenAllCount(int value);
  int RedPacketCloseCount() const;
  void SetRedPacketCloseCount(int value);
  std::string GetFakerPackName();
  bool isConnectServer() const { return playerId != 0; }
  void DebugLog(const std::string& s) const;
  // base + "/" + path, without doubling a slash the base already ends with.
  static std::string JoinUrl(const std::string& base, const std::string& path);

  // --- cash-out ---
  void OpenCashTips();
  void CloseCashTips();
  void ShowFillInfo();
  void ShowSubInfo();
  void OnSubInfoHandle();
  void CloseInfo();
  void OpenCashRecord();
  void CloseCashRecord();

  // --- screens ---
  engine::Tween ObjShowAnim(engine::GameObject* obj, bool state);
  // Pops obj out, deactivates it when done, then runs then.
  engine::Tween PopOut(engine::GameObject* obj, std::function<void()> then = {});
  void RefreshState();
  void RefreshWaitOpenDesc();
  void SetCashLimit(int limit);
  void RefreshHaveOpenCashTip();
  std::string GetHaveOpenCashTips();
  void ShowWaitOpen();
  void ShowHaveOneAnim();
  void ShowHaveOpen(float moneyNum);
  void ShowGetPacketEffect();
  void ChangeMaskState(bool state);
  void GetCashHandler();
  void GetADHandler() { ShowWaitOpen(); }
  void DoText(engine::Text* text, float floatNum, float duration);
  // The balance as the "yue" format ("余额：{0}元" / "Balance: ${0}") in its colour.
  std::string BalanceYueText() const;
  // The open-button pulse and the icon shake, built at creation.
  const engine::Sequence& openButtonPulse() const { return openPulse_; }
  const engine::Sequence& iconShake() const { return iconShake_; }

 private:
  struct PendingCashOut {
    std::string account;
    std::string phone;
    std::string name;
    std::string requestId;
  };

  void ApplyShow();
  void SwitchToAbroad();
  void BuildAnimations();
  void HideEverything();
  void SetActive(engine::GameObject* obj, bool active);
  void SetBalanceLine(const std::string& text, engine::Vec3 position);
  void ShowTip(const std::string& text);
  void EndCashOutWithoutAnswer(const std::string& kind);
  void ShowCashOutResultTexts();
  engine::Routine CountUp(engine::Text* text, float from, float target, float duration);
  const RedPacketConfig& Config() const;

  bool widgetVisible_ = false;
  int errorHandlerId_ = 0;
  engine::Sequence openPulse_;
  engine::Sequence iconShake_;
  engine::Sequence effect_;
  engine::Vec3 effectTextPosition_;
  std::optional<PendingCashOut> pendingCashOut_;
};

}  // namespace tovar
