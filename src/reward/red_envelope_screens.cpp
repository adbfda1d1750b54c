// The envelope screens of RedEnvelopeManager: widget, mask, wait-open and opened screens,
// popups, form panels, the fly-in hint, the count-up and the amount-flies-to-balance effect.
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/red_envelope_manager.h"
#include "reward/red_texts.h"
#include "reward/ui/pao_ma_deng_manager.h"

namespace tovar {
namespace {

constexpr const char* kNewcomerText =
    "<size=84><color=#F7E5CF>恭喜!\n\n</color></size><size=50><color=#F7E5CF>你获得<size=58><color=#FFF000><b>"
    "新手专属红包!</b></color></size>\n点击立即领取</color></size>";
constexpr const char* kGreetingText = "恭喜发财,大吉大利";
constexpr const char* kOpenedTitle = "恭喜获得";
constexpr const char* kBalanceTitle = "红包余额";
// Positions of the balance line on the opened screen (local units of the screen).
constexpr engine::Vec3 kOpenedBalanceCN{0.0f, 14.0f, 0.0f};
constexpr engine::Vec3 kOpenedBalanceAbroad{0.0f, 312.0f, 0.0f};
constexpr engine::Vec3 kBalanceScreenCN{0.0f, 303.0f, 0.0f};
constexpr engine::Vec3 kBalanceScreenAbroad{0.0f, 96.0f, 0.0f};
// The fly-in hint starts here, drops this far, then shrinks to this scale on its way.
constexpr engine::Vec3 kHintStart{0.0f, 452.0f, 0.0f};
constexpr float kHintDrop = 200.0f;
constexpr float kHintScale = 0.3f;
constexpr float kHintStep = 0.5f;
// The cash button image is dimmed while the balance is below the limit.
constexpr float kDimmedAlpha = 180.0f / 255.0f;
// Pop animation: scales shown from and hidden to.
constexpr float kPopFrom = 0.5f;
constexpr float kPopTo = 0.1f;
// Effect steps (seconds).
constexpr float kEffectGrow = 0.5f;
constexpr float kEffectHold = 0.5f;
constexpr float kEffectFly = 0.8f;
constexpr const char* kCountUp = "DoText";

engine::Tween Unscaled(engine::Tween tween) { return tween.SetUpdate(true); }

}  // namespace

// Switches the screens off directly instead of popping them out, so nothing stays visible for the
// length of a hide animation. Lowering the mask goes through ChangeMaskState, so a mask that was
// up also gets its close callback and stops the marquee.
void RedEnvelopeManager::HideEverything() {
  for (engine::GameObject* obj : {fillInfo, SubInfo, cashTips, haveOne, waitOpen, haveOpen, getCash, getAD, cashRecord})
    SetActive(obj, false);
  SetActive(haveOpenCashTips ? haveOpenCashTips->gameObject() : nullptr, false);
  ChangeMaskState(false);
  // The mask may start raised in the scene: it is down now whatever the callbacks say.
  SetActive(mask, false);
}

// Builds both endless loops once and leaves them paused, so the screens only need Play and Pause.
// Each loop is built only if its object exists, which is why users of iconShake_ test it first.
void RedEnvelopeManager::BuildAnimations() {
  if (waitOpenClickButton) {
    engine::GameObject* button = waitOpenClickButton;
    // Width and height swing in opposite directions, giving a squash and stretch that weakens and
    // then settles at scale one. One round lasts 0.4 + 0.4 + 0.3 + 0.3 + 0.2 = 1.6 s.
    openPulse_ = engine::DOTween::Sequence()
                     .Append(engine::DOScale(button, engine::Vec3{1.2f, 0.8f, 1.0f}, 0.4f).SetEase(engine::Ease::InBack))
                     .Append(engine::DOScale(button, engine::Vec3{0.8f, 1.2f, 1.0f}, 0.4f).SetEase(engine::Ease::InBack))
                     .Append(engine::DOScale(button, engine::Vec3{1.15f, 0.85f, 1.0f}, 0.3f).SetEase(engine::Ease::InBack))
                     .Append(engine::DOScale(button, engine::Vec3{0.85f, 1.15f, 1.0f}, 0.3f).SetEase(engine::Ease::InBack))
                     .Append(engine::DOScale(button, engine::Vec3::one(), 0.2f).SetEase(engine::Ease::OutBack))
                     .SetLoops(-1)
                     .SetTarget(button)
                     .SetUpdate(true);
    openPulse_.Pause();
  }
  engine::GameObject* icon = getAD ? getAD->Find("Icon") : nullptr;
  if (icon) {
    engine::Sequence shake = engine::DOTween::Sequence();
    for (float angle : {-30.0f, 15.0f, -30.0f, 15.0f, -30.0f, 15.0f, -11.0f})
      shake.Append(engine::DOLocalRotate(icon, {0.0f, 0.0f, angle}, 0.05f));
    // Yoyo plays every second round backwards, so the one-second intervals of two neighbouring
    // rounds meet. The icon rests for about 2 s, then shakes for 0.7 s: seven turns of 0.05 s back
    // and seven forward.
    iconShake_ = shake.AppendInterval(1.0f).SetLoops(-1, engine::LoopType::Yoyo).SetTarget(icon).SetUpdate(true);
    iconShake_.Pause();
  }
}

// Relies on the completion of the hide tween. If another pop starts on the same object within
// those 0.2 s, the kill in ObjShowAnim drops this completion, so obj stays active and then never
// runs. Nothing that must happen in every case belongs in then.
engine::Tween RedEnvelopeManager::PopOut(engine::GameObject* obj, std::function<void()> then) {
  // The object may be destroyed while the tween runs, so the completion holds a checked reference
  // instead of the raw pointer. then runs even if the object is gone.
  return ObjShowAnim(obj, false).OnComplete([ref = engine::ObjectRef(obj), then = std::move(then)] {
    if (engine::GameObject* hidden = ref.get()) hidden->SetActive(false);
    if (then) then();
  });
}

// Only animates the scale on hiding: the object stays active at a tenth of its size until someone
// deactivates it, which is what PopOut adds. A null obj gives an empty tween.
engine::Tween RedEnvelopeManager::ObjShowAnim(engine::GameObject* obj, bool state) {
  if (!obj) return {};
  // A new pop replaces a running one (its completion does not run).
  engine::DOTween::Kill(obj);
  if (state) {
    obj->SetActive(true);
    // Setting the start scale explicitly matters because an earlier PopOut leaves the object at
    // 0.1. OutBack runs slightly past full size before it settles.
    obj->transform.localScale = engine::Vec3::one() * kPopFrom;
    return Unscaled(engine::DOScale(obj, 1.0f, showAnimDuration).SetEase(engine::Ease::OutBack));
  }
  // A show animation cut short may have left any scale, so hiding restarts from full size.
  obj->transform.localScale = engine::Vec3::one();
  return Unscaled(engine::DOScale(obj, kPopTo, hideAnimDuration).SetEase(engine::Ease::InBack));
}

// Acts on changes only: raising a mask that is already up, as ShowHaveOpen does after
// ShowWaitOpen, runs no callback and does not restart the marquee. Callbacks run before the mask
// object is switched, so inside them MaskActiveself() still gives the old state.
void RedEnvelopeManager::ChangeMaskState(bool state) {
  // The one-shot callback (forgotten once run), else the persistent one.
  const auto notify = [](std::function<void()>& oneShot, const std::function<void()>& persistent) {
    if (oneShot) {
      // The slot is emptied before the call, so an action that registers a new one-shot callback
      // keeps it. Clearing after the call would wipe that new callback.
      std::function<void()> action = std::move(oneShot);
      oneShot = nullptr;
      action();
    } else if (persistent) {
      persistent();
    }
  };
  const bool up = MaskActiveself();
  if (state && !up) {
    notify(checkRedPacketOpenAction, openAction);
    if (paoMaDeng) {
      // The marquee receives the limit only at this moment. A limit changed while the mask is up
      // reaches it the next time the mask is raised.
      paoMaDeng->cashLimit = cashLimit;
      paoMaDeng->StartShowTips();
    }
  } else if (!state && up) {
    notify(checkRedPacketCloseAction, closeAction);
    if (paoMaDeng) {
      paoMaDeng->StopShowTips();
      SetActive(paoMaDeng->obj, false);
    }
  }
  SetActive(mask, state);
}

// Shows exactly one of the two buttons: the pending envelope takes the place of the balance button
// until isHaveRedCash is cleared. Does nothing before initialisation, so callers need no check of
// their own.
void RedEnvelopeManager::RefreshState() {
  if (!isInit) return;
  SetActive(getCash, false);
  SetActive(getAD, false);
  if (isHaveRedCash) {
    SetActive(getAD, true);
    if (iconShake_) iconShake_.Play();
  } else {
    SetActive(getCash, true);
  }
  const std::string balance = RedTexts::Shortest(GetPlayerMoney());
  if (cashNum) cashNum->SetText(isAbroad ? "$" + balance : balance + "元");
  SetActive(cashRecordBtn, lastCashRecord.has_value());
}

void RedEnvelopeManager::RefreshWaitOpenDesc() {
  if (isCN) {
    SetActive(abroadWaitOpenTitle ? abroadWaitOpenTitle->gameObject() : nullptr, false);
    // The newcomer text depends on the total open count, so it appears until the first envelope
    // has been counted as opened.
    if (waitOpenDesc) waitOpenDesc->SetText(RedPacketOpenAllCount() == 0 ? kNewcomerText : kGreetingText);
    return;
  }
  if (abroadWaitOpenTitle) {
    abroadWaitOpenTitle->gameObject()->SetActive(true);
    abroadWaitOpenTitle->SetText(RedTexts::Get("gongxi"));
  }
  if (waitOpenDesc) waitOpenDesc->SetText(RedTexts::Get("receivedreward") + "\n" + RedTexts::Get("watchvideo"));
}

// The new limit is stored first because the refresh at the end computes the opened screen's tip
// from cashLimit. The value is taken as given, so range checks belong to the caller.
void RedEnvelopeManager::SetCashLimit(int limit) {
  cashLimit = limit;
  const std::string text = std::to_string(limit);
  if (isAbroad) {
    if (fillInfoCashTips) fillInfoCashTips->SetText(RedTexts::GetFormat("cashLimit", text));
    if (cashNoEnoughTips) cashNoEnoughTips->SetText(RedTexts::GetFormat("cashLimit", text));
    if (recordInfoCashLimitTips) recordInfoCashLimitTips->SetText(RedTexts::GetFormat("jine", text));
  } else {
    if (fillInfoCashTips) fillInfoCashTips->SetText("提现金额：" + text + "元");
    if (cashNoEnoughTips) cashNoEnoughTips->SetText("红包金额达到" + text + ".00元方可提现");
    if (recordInfoCashLimitTips) recordInfoCashLimitTips->SetText("金额：" + text + "元");
  }
  RefreshHaveOpenCashTip();
}

void RedEnvelopeManager::RefreshHaveOpenCashTip() {
  const std::string text = GetHaveOpenCashTips();
  if (haveOpenCashTips) haveOpenCashTips->SetText(text);
}

// Besides building the text, the domestic branch sets the alpha of the cash button image, so
// calling it has a visible effect. With a limit of 100 and a balance of 99.5 the difference is
// 0.5: the image is dimmed and the tip names the missing 0.50. A balance equal to the limit counts
// as enough.
std::string RedEnvelopeManager::GetHaveOpenCashTips() {
  if (isAbroad) return RedTexts::GetFormat("cashnum", std::to_string(cashLimit));
  const float difference = static_cast<float>(cashLimit) - playerMoney;
  const bool short_ = difference > 0.0f;
  if (haveOpenGetCashImg) {
    engine::Color colour = haveOpenGetCashImg->color();
    colour.a = short_ ? kDimmedAlpha : 1.0f;
    haveOpenGetCashImg->SetColor(colour);
  }
  return short_ ? "再赚" + RedTexts::TwoDecimals(difference) + "元即可以提现" : "当前可提现";
}

void RedEnvelopeManager::ShowWaitOpen() {
  ChangeMaskState(true);
  RefreshWaitOpenDesc();
  ObjShowAnim(waitOpen, true);
  if (waitOpenClose) {
    // Removes the delayed call of an earlier opening. Otherwise, reopening 1.5 s after the first
    // opening would reveal the close button after 0.5 s instead of the full 2 s.
    engine::DOTween::Kill(waitOpenClose);
    waitOpenClose->SetActive(false);
    engine::DOVirtual::DelayedCall(closeBtnShowDelay, [ref = engine::ObjectRef(waitOpenClose)] {
      if (engine::GameObject* close = ref.get()) close->SetActive(true);
    }).SetTarget(waitOpenClose);
  }
  SetActive(haveOpen, false);
  if (iconShake_) iconShake_.Play();
  RefreshState();
  if (redPacketListener) redPacketListener->onShowWaitOpen();
}

// The hint drops from 452 to 252, waits, then shrinks while flying to the envelope button, 0.5 s
// each, 1.5 s in all. RefreshState runs only on arrival, so the button appears as the hint lands.
// Without a hint object the buttons are refreshed at once.
void RedEnvelopeManager::ShowHaveOneAnim() {
  if (!haveOne) {
    RefreshState();
    return;
  }
  engine::GameObject* hint = haveOne;
  engine::DOTween::Kill(hint);
  hint->transform.localPosition = kHintStart;
  hint->transform.localScale = engine::Vec3::one();
  hint->SetActive(true);
  // The target is read once, so a button moved during the flight is not followed. Without getAD
  // the hint flies back to its start point, since its position was reset above.
  const engine::Vec3 target = getAD ? getAD->transform.position() : hint->transform.position();
  engine::Ref<RedEnvelopeManager> self(this);
  engine::DOTween::Sequence()
      .Append(engine::DOLocalMoveY(hint, kHintStart.y - kHintDrop, kHintStep))
      .AppendInterval(kHintStep)
      .Append(engine::DOScale(hint, kHintScale, kHintStep))
      .Join(engine::DOMove(hint, target, kHintStep))
      .AppendCallback([self, ref = engine::ObjectRef(hint)] {
        RedEnvelopeManager* manager = self.get();
        if (!manager) return;
        manager->RefreshState();
        if (engine::GameObject* obj = ref.get()) obj->SetActive(false);
        if (manager->iconShake_) manager->iconShake_.Play();
      })
      .SetTarget(hint)
      .SetUpdate(true);
}

void RedEnvelopeManager::SetBalanceLine(const std::string& text, engine::Vec3 position) {
  if (!allRedNum) return;
  allRedNum->SetText(text);
  allRedNum->transform().localPosition = position;
}

std::string RedEnvelopeManager::BalanceYueText() const {
  return RedTexts::Format("<color=#F2740E>" + RedTexts::Get("yue") + "</color>", RedTexts::Shortest(GetPlayerMoney()));
}

void RedEnvelopeManager::ShowCashOutResultTexts() {
  if (haveOpenTitle) haveOpenTitle->SetText(kOpenedTitle);
  SetActive(haveOpenGetCashTitle, true);
  if (allRedNum) allRedNum->SetText(BalanceYueText());
}

// Sets every text and position that GetCashHandler may have changed, because both views share the
// haveOpen screen. The shake paused at the start resumes through RefreshState if another envelope
// is still pending.
void RedEnvelopeManager::ShowHaveOpen(float moneyNum) {
  if (iconShake_) iconShake_.Pause();
  ChangeMaskState(true);
  if (waitOpen && waitOpen->activeSelf()) PopOut(waitOpen);
  ObjShowAnim(haveOpen, true);
  // The opened screen always carries its own title (a balance view may have changed it).
  if (haveOpenTitle) haveOpenTitle->SetText(isAbroad ? RedTexts::Get("gongxi") : kOpenedTitle);
  SetActive(haveOpenGetCashTitle, true);
  const std::string amount = RedTexts::Shortest(moneyNum);
  if (isAbroad) {
    if (currRedNum) currRedNum->SetText("+$" + amount);
    SetBalanceLine(BalanceYueText(), kOpenedBalanceAbroad);
  } else {
    if (currRedNum) currRedNum->SetText(amount + "元");
    SetBalanceLine("<color=#FDD7AE><size=80>" + RedTexts::Shortest(GetPlayerMoney()) + "</size></color>", kOpenedBalanceCN);
  }
  SetActive(currRedNum ? currRedNum->gameObject() : nullptr, true);
  RefreshState();
}

// Reuses the opened-envelope screen as a plain balance view by hiding the amount just won and
// moving the balance line. Overseas the title is left as it is.
void RedEnvelopeManager::GetCashHandler() {
  ChangeMaskState(true);
  ObjShowAnim(haveOpen, true);
  SetActive(currRedNum ? currRedNum->gameObject() : nullptr, false);
  if (isAbroad) {
    SetBalanceLine(BalanceYueText(), kBalanceScreenAbroad);
    return;
  }
  if (haveOpenTitle) haveOpenTitle->SetText(kBalanceTitle);
  SetActive(haveOpenGetCashTitle, false);
  SetBalanceLine("<color=#A05614><size=120>" + RedTexts::Shortest(GetPlayerMoney()) + "</size></color>", kBalanceScreenCN);
}

void RedEnvelopeManager::DoText(engine::Text* text, float floatNum, float duration) {
  if (!text) return;
  // Counting runs under one name, so a new count replaces the old one and two never write to
  // labels in turn.
  StopCoroutine(kCountUp);
  // The start value is the balance at the time of the call. Call this before storing a new
  // balance, or the count starts at its own target and shows no movement.
  StartCoroutine(kCountUp, CountUp(text, GetPlayerMoney(), floatNum, duration));
}

engine::Routine RedEnvelopeManager::CountUp(engine::Text* text, float from, float target, float duration) {
  engine::Ref<engine::Text> label(text);
  const std::string prefix = isCN ? "¥" : "$";
  // This is the change per second, rounded to two decimals. From 1.00 to 3.50 in 2 s it is 1.25,
  // so a tick of 0.02 s adds 0.025. A duration of zero skips the loop and shows the target at
  // once.
  const float step = duration > 0.0f ? std::round((target - from) / duration * 100.0f) / 100.0f : 0.0f;
  const float tick = engine::Time::fixedDeltaTime() * textAnimSpeed;
  float value = from;
  for (float elapsed = 0.0f; elapsed < duration; elapsed += tick) {
    if (engine::Text* shown = label.get()) shown->SetText(prefix + RedTexts::TwoDecimals(value));
    value += step * tick;
    co_await engine::FixedStep();
  }
  // Rounding of the rate and of the ticks can leave value beside the target, so the exact figure
  // is written last.
  if (engine::Text* shown = label.get()) shown->SetText(prefix + RedTexts::Shortest(target));
}

// The amount grows for 0.5 s, holds for 0.5 s, then its label flies to the balance text for 0.8 s.
// The new balance is set only when the label lands. Without the effect objects it is set
// immediately, so the reward does not depend on the scene.
void RedEnvelopeManager::ShowGetPacketEffect() {
  if (!getPacketEffectObj || !getPacketEffectText) {
    SetPlayerMoney(gcCash.sumCash, false);
    return;
  }
  if (effect_) effect_.Complete();
  engine::GameObject* effect = getPacketEffectObj;
  engine::GameObject* label = getPacketEffectText->gameObject();
  effect->SetActive(true);
  label->SetActive(true);
  // The previous flight left the label at the balance text, so it has to return to its remembered
  // place.
  label->transform.localPosition = effectTextPosition_;
  getPacketEffectText->SetText(RedTexts::TwoDecimals(gcCash.redMoney));
  effect->transform.localScale = engine::Vec3::one() * kPopFrom;
  const engine::Vec3 target = cashNum ? cashNum->transform().position() : label->transform.position();
  engine::Ref<RedEnvelopeManager> self(this);
  engine::ObjectRef glow(getPacketEffectImgBg);
  effect_ = engine::DOTween::Sequence()
                .Append(engine::DOScale(effect, 1.0f, kEffectGrow))
                .AppendInterval(kEffectHold)
                .AppendCallback([ref = engine::ObjectRef(effect)] {
                  if (engine::GameObject* obj = ref.get()) obj->SetActive(false);
                })
                .Append(engine::DOMove(label, target, kEffectFly))
                .AppendCallback([self, ref = engine::ObjectRef(label)] {
                  if (engine::GameObject* obj = ref.get()) obj->SetActive(false);
                  // gcCash is read on landing, not when the effect starts, so a reply that arrived
                  // in between supplies the newer sum.
                  if (RedEnvelopeManager* manager = self.get()) manager->SetPlayerMoney(manager->gcCash.sumCash, true);
                })
                .OnUpdate([glow, ref = engine::ObjectRef(effect)] {
                  engine::GameObject* obj = ref.get();
                  engine::GameObject* bg = glow.get();
                  // The glow turns only while the effect object is active, that is during grow and
                  // hold: about 60 degrees in that one second.
                  if (obj && bg && obj->activeSelf())
                    bg->transform.localEulerAngles.z -= getPacketEffectImgBgRotateSpeed * engine::Time::unscaledDeltaTime();
                })
                .SetTarget(gameObject())
                .SetUpdate(true);
}

void RedEnvelopeManager::CloseCashTips() {
  if (!cashTips) return;
  if (cashTips->childCount() == 0) {
    cashTips->SetActive(false);
    return;
  }
  // Only the first child shrinks; the popup root is switched off afterwards. PopOut leaves that
  // child inactive too, so showing the popup again means activating both the root and the child.
  PopOut(cashTips->GetChild(0), [ref = engine::ObjectRef(cashTips)] {
    if (engine::GameObject* obj = ref.get()) obj->SetActive(false);
  });
}

void RedEnvelopeManager::ShowFillInfo() { ObjShowAnim(fillInfo, true); }

void RedEnvelopeManager::ShowSubInfo() { ObjShowAnim(SubInfo, true); }

// Panels that are not active are skipped, so no hide animation starts on something the player
// cannot see.
void RedEnvelopeManager::CloseInfo() {
  for (engine::GameObject* panel : {fillInfo, SubInfo})
    if (panel && panel->activeSelf()) PopOut(panel);
  if (cashRecord && cashRecord->activeSelf()) CloseCashRecord();
}

void RedEnvelopeManager::OpenCashRecord() {
  if (!lastCashRecord) return;
  ObjShowAnim(cashRecord, true);
  if (recordID) recordID->SetText(RedTexts::GetFormat("dingdanhao", lastCashRecord->cashID));
  if (recordDate) recordDate->SetText(RedTexts::GetFormat("riqi", lastCashRecord->cashDate));
  // The amount shown is the current cashLimit, not a value stored in the record.
  if (recordCashNum) recordCashNum->SetText(RedTexts::GetFormat("jine", std::to_string(cashLimit)));
}

void RedEnvelopeManager::CloseCashRecord() {
  if (cashRecord) PopOut(cashRecord);
}

}  // namespace tovar
