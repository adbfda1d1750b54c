// The envelope screens in real headless frames: what shows, when, and what the frame looks like.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "reward/ui/pao_ma_deng_manager.h"
#include "reward_test_env.h"

namespace reward_test {
namespace {

// Runs the red envelope canvas in headless frames without starting a server, and compares widget
// states, label texts, scales and a few rendered pixels. A test sets the balance or a manager
// flag, calls a manager method and lets Frames or Seconds carry the animations on. A check right
// after a call sees an animation's first state and a check after a wait sees a later one, so the
// lengths of the waits are part of what is tested.
class EnvelopeScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = world_.BuildCanvas();
    world_.Start();
    manager_->isCN = true;
    world_.game().Frames(2);
  }
  // Writes the saved value and the manager's own field together so that the two cannot disagree.
  // It bypasses SetPlayerMoney, so nothing counts up; the cash line test therefore calls the
  // refresh itself.
  void SetBalance(float yuan) {
    engine::PlayerPrefs::SetFloat(manager_->PLAYER_MONEY_KEY(), yuan);
    manager_->playerMoney = yuan;
  }
  // The last frame's pixel under a canvas point of the red-envelope canvas.
  engine::Pixel PixelAt(engine::Vec2 canvasPoint) {
    // No frame is run here, so a change made since the last one stays out of the pixel until
    // Frames or Seconds is called.
    world_.game().engine().renderer().ReadScreen();
    const auto* canvas = manager_->gameObject()->GetComponent<engine::Canvas>();
    const engine::Vec2 screen = engine::UI::CanvasToScreen(*canvas, canvasPoint);
    return world_.game().engine().renderer().ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  RewardWorld world_;
  tovar::RedEnvelopeManager* manager_ = nullptr;
};

TEST_F(EnvelopeScreens, TheWaitOpenScreenPopsInOverADarkMaskAndItsCloseButtonWaitsTwoRealSeconds) {
  const engine::Pixel before = PixelAt({0, 0});
  // At scale 0 the game time stands still, so the pop-in and the button's delay can finish below
  // only if they run on real time.
  engine::Time::SetTimeScale(0.0f);
  manager_->ShowWaitOpen();
  EXPECT_TRUE(manager_->MaskActiveself());
  EXPECT_FLOAT_EQ(manager_->waitOpen->transform.localScale.x, 0.5f);
  EXPECT_FALSE(manager_->waitOpenClose->activeSelf());
  world_.game().Seconds(0.6f);
  EXPECT_FLOAT_EQ(manager_->waitOpen->transform.localScale.x, 1.0f);  // unscaled: the paused game does not stop it
  // 0.6 + 1.2 = 1.8 seconds since opening, still short of two; the next 0.3 make 2.1 and the
  // button must be there.
  world_.game().Seconds(1.2f);
  EXPECT_FALSE(manager_->waitOpenClose->activeSelf());
  world_.game().Seconds(0.3f);
  EXPECT_TRUE(manager_->waitOpenClose->activeSelf());
  engine::Time::SetTimeScale(1.0f);

  // The envelope is red where it was dark; a corner of the screen is darker under the mask.
  const engine::Pixel envelope = PixelAt({0, -250});
  EXPECT_GT(envelope.r, 150);
  EXPECT_LT(envelope.g, 90);
  // The earlier pixel comes from the same point before ShowWaitOpen, so a difference means the
  // screen was really drawn.
  EXPECT_NE(PixelAt({0, 0}), before);
  const engine::Pixel corner = PixelAt({-300, 540});
  EXPECT_LT(corner.r + corner.g + corner.b, 60);
  EXPECT_TRUE(manager_->paoMaDeng->obj->activeSelf());  // the winners marquee runs while the mask is up

  manager_->CloseRedEnvelope();
  world_.game().Seconds(0.1f);
  // The object stays active while it animates and is switched off at the end, between 0.1 and 0.3
  // seconds after closing.
  EXPECT_TRUE(manager_->waitOpen->activeSelf());  // popping out
  world_.game().Seconds(0.2f);
  EXPECT_FALSE(manager_->waitOpen->activeSelf());
  EXPECT_FALSE(manager_->MaskActiveself());
  EXPECT_FALSE(manager_->paoMaDeng->obj->activeSelf());
}

TEST_F(EnvelopeScreens, TheNewcomerTextShowsUntilTheFirstEnvelopeIsOpened) {
  manager_->ShowWaitOpen();
  EXPECT_NE(manager_->waitOpenDesc->text().find("新手专属红包!"), std::string::npos);
  EXPECT_FALSE(manager_->abroadWaitOpenTitle->gameObject()->activeSelf());
  // The text depends on how many envelopes were opened: 0 gives the newcomer line, 1 the ordinary
  // greeting.
  manager_->SetRedPacketOpenAllCount(1);
  manager_->RefreshWaitOpenDesc();
  EXPECT_EQ(manager_->waitOpenDesc->text(), "恭喜发财,大吉大利");
}

TEST_F(EnvelopeScreens, TheCashLineCountsDownToTheLimitAndLightsTheCashButton) {
  manager_->SetCashLimit(100);
  SetBalance(87.3f);
  // 100 - 87.3 leaves 12.70, printed with two decimals, and the button image is dimmed to an alpha
  // of about 0.71.
  manager_->RefreshHaveOpenCashTip();
  EXPECT_EQ(manager_->haveOpenCashTips->text(), "再赚12.70元即可以提现");
  EXPECT_NEAR(manager_->haveOpenGetCashImg->color().a, 180.0f / 255.0f, 1e-4f);
  // A balance equal to the limit is already enough.
  SetBalance(100.0f);
  manager_->RefreshHaveOpenCashTip();
  EXPECT_EQ(manager_->haveOpenCashTips->text(), "当前可提现");
  EXPECT_EQ(manager_->haveOpenGetCashImg->color().a, 1.0f);
  EXPECT_EQ(manager_->fillInfoCashTips->text(), "提现金额：100元");
  EXPECT_EQ(manager_->cashNoEnoughTips->text(), "红包金额达到100.00元方可提现");
  EXPECT_EQ(manager_->recordInfoCashLimitTips->text(), "金额：100元");
}

TEST_F(EnvelopeScreens, TheOpenedScreenShowsTheAmountAndTheBalanceScreenHidesIt) {
  SetBalance(12.5f);
  manager_->ShowWaitOpen();
  world_.game().Seconds(0.6f);
  // The amount is for display: 0.35 is not added to the balance, which still reads 12.5 below.
  manager_->ShowHaveOpen(0.35f);
  world_.game().Seconds(0.6f);
  EXPECT_FALSE(manager_->waitOpen->activeSelf());
  EXPECT_TRUE(manager_->haveOpen->activeSelf());
  EXPECT_EQ(manager_->currRedNum->text(), "0.35元");
  EXPECT_TRUE(manager_->currRedNum->gameObject()->activeSelf());
  EXPECT_EQ(manager_->allRedNum->text(), "<color=#FDD7AE><size=80>12.5</size></color>");
  EXPECT_EQ(manager_->allRedNum->transform().localPosition, (engine::Vec3{0, 14, 0}));
  const engine::Pixel amount = PixelAt({0, 205});
  EXPECT_GT(amount.r, 200);  // the cream sheet with the red amount on it

  manager_->CloseRedEnvelope();
  world_.game().Seconds(0.3f);
  // The balance screen reuses the widgets of the opened screen: the amount is hidden, the title
  // changes, and the total moves from y 14 to y 303 and grows from size 80 to 120.
  manager_->GetCashHandler();
  world_.game().Seconds(0.6f);
  EXPECT_FALSE(manager_->currRedNum->gameObject()->activeSelf());
  EXPECT_EQ(manager_->haveOpenTitle->text(), "红包余额");
  EXPECT_FALSE(manager_->haveOpenGetCashTitle->activeSelf());
  EXPECT_EQ(manager_->allRedNum->text(), "<color=#A05614><size=120>12.5</size></color>");
  EXPECT_EQ(manager_->allRedNum->transform().localPosition, (engine::Vec3{0, 303, 0}));
  // The popup below the limit, the form at it.
  manager_->isLoginSuccess = true;
  // The test does not set the limit itself; 12.5 lies below it, so the popup opens. With 100 the
  // same call leads to the form.
  manager_->OpenCashTips();
  EXPECT_TRUE(manager_->cashTips->activeSelf());
  EXPECT_FALSE(manager_->fillInfo->activeSelf());
  manager_->CloseCashTips();
  world_.game().Seconds(0.3f);
  EXPECT_FALSE(manager_->cashTips->activeSelf());
  SetBalance(100.0f);
  manager_->OpenCashTips();
  EXPECT_TRUE(manager_->fillInfo->activeSelf());
  manager_->CloseInfo();
  world_.game().Seconds(0.3f);
  EXPECT_FALSE(manager_->fillInfo->activeSelf());
}

TEST_F(EnvelopeScreens, TheBalanceCountsUpOnTheWidget) {
  SetBalance(10.0f);
  manager_->SetPlayerMoney(12.5f, true);
  world_.game().Frames(3);
  const std::string midway = manager_->cashNum->text();
  // rfind from position 0 is a starts-with test. Amounts from 10 to 12.5 all begin with ¥1, so the
  // label may be anywhere on the way except at the end.
  EXPECT_EQ(midway.rfind("¥1", 0), 0u) << midway;
  EXPECT_NE(midway, "¥12.5");
  world_.game().Seconds(0.6f);
  EXPECT_EQ(manager_->cashNum->text(), "¥12.5");
  EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 12.5f);
}

TEST_F(EnvelopeScreens, WithTheEffectTheAmountFliesToTheBalanceAfterTheOpenedScreenCloses) {
  manager_->redPacketConfig->showGetEffect = true;
  SetBalance(1.0f);
  tovar::GCCash reply;
  reply.FromJson({{"redMoney", 0.4}, {"sumCash", 1.4}});
  // The reply goes straight to its handler, without the router. With the effect on, the new
  // balance is held back: it stays at 1.0 here and is 1.4 once the amount has flown.
  manager_->ReceiveGCCash(reply);
  EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 1.0f);  // not yet
  world_.game().Seconds(0.6f);
  manager_->CloseRedEnvelope();
  world_.game().Seconds(0.3f);
  EXPECT_TRUE(manager_->getPacketEffectObj->activeSelf());
  EXPECT_EQ(manager_->getPacketEffectText->text(), "0.40");
  const float angle = manager_->getPacketEffectImgBg->transform.localEulerAngles.z;
  world_.game().Seconds(0.5f);
  EXPECT_LT(manager_->getPacketEffectImgBg->transform.localEulerAngles.z, angle - 20.0f);  // the glow turns
  world_.game().Seconds(0.6f);
  EXPECT_FALSE(manager_->getPacketEffectObj->activeSelf());
  EXPECT_TRUE(manager_->getPacketEffectText->gameObject()->activeSelf());  // on its way to the balance
  world_.game().Seconds(1.5f);
  EXPECT_FALSE(manager_->getPacketEffectText->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(manager_->GetPlayerMoney(), 1.4f);
  EXPECT_EQ(manager_->cashNum->text(), "¥1.4");
}

TEST_F(EnvelopeScreens, AWaitingEnvelopeShowsThePendingButtonWithItsShake) {
  manager_->isHaveRedCash = true;
  manager_->RefreshState();
  EXPECT_TRUE(manager_->getAD->activeSelf());
  EXPECT_FALSE(manager_->getCash->activeSelf());
  engine::GameObject* icon = manager_->getAD->Find("Icon");
  world_.game().Seconds(0.1f);
  EXPECT_NE(icon->transform.localEulerAngles.z, 0.0f);
  manager_->isHaveRedCash = false;
  manager_->RefreshState();
  EXPECT_TRUE(manager_->getCash->activeSelf());
  // No balance was set in this test, and zero is written as 0元, not with the ¥ sign of the counted
  // amounts.
  EXPECT_EQ(manager_->cashNum->text(), "0元");
  // Hidden with the widget while the board says so.
  manager_->Hide();
  EXPECT_FALSE(manager_->RedEnvelope->activeSelf());
  manager_->Show();
  EXPECT_TRUE(manager_->RedEnvelope->activeSelf());
}

}  // namespace
}  // namespace reward_test
