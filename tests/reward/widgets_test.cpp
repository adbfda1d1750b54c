// The envelope widgets through headless frames: the tip toast, the bubble, the badge swing,
// the winners marquee, the payment strip and the listener's free first envelope and video.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "engine/store/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/red_listener.h"
#include "reward/ui/bubble_manager.h"
#include "reward/ui/pao_ma_deng_manager.h"
#include "reward/ui/red1_abroad_pay_img.h"
#include "reward/ui/red1_icon_move.h"
#include "reward/ui/red_hit.h"
#include "reward_test_env.h"

namespace reward_test {
namespace {

// Follows one toast through its fade-in and its end, then shows a longer one. The font size and
// width are fixed first, so the expected heights do not depend on the canvas.
TEST(TipToast, AShowingTipDropsTheNextOneAndGrowsForLongTexts) {
  RewardWorld world;
  world.BuildCanvas();
  TipsManager* tips = TipsManager::instance;
  ASSERT_NE(tips, nullptr);
  tips->_tips->fontSize = 40;
  tips->_tipsFather->transform().sizeDelta.x = TipsManager::kWidth;

  TipsManager::ShowTips(std::string(20, 'a'));
  EXPECT_EQ(tips->_tipsFather->transform().sizeDelta, (engine::Vec2{900, 100}));
  // Arrives while the first tip is playing and is discarded, not queued: the text is unchanged now
  // and still unchanged after the toast has ended.
  TipsManager::ShowTips("second");
  world.game().Seconds(0.3f);
  EXPECT_EQ(tips->_tips->text(), std::string(20, 'a'));
  EXPECT_NEAR(tips->_tipsFather->color().a, 0.8f, 0.05f);
  EXPECT_NEAR(tips->_tips->color().a, 1.0f, 0.05f);
  // 1.5 seconds in all since the tip was shown, by which time it has cleared its playing flag; the
  // next ShowTips needs that to be accepted.
  world.game().Seconds(1.2f);
  EXPECT_FALSE(tips->_tipIsPlaying);
  EXPECT_FALSE(tips->_tipsFather->gameObject()->activeSelf());
  EXPECT_EQ(tips->_tips->color().a, 0.0f);
  EXPECT_EQ(tips->_tips->text(), std::string(20, 'a'));  // the dropped tip never shows

  // At the same font size 20 characters kept the box at 900 by 100, while 30 double its height and
  // leave the width.
  TipsManager::ShowTips(std::string(30, 'b'));
  EXPECT_EQ(tips->_tipsFather->transform().sizeDelta, (engine::Vec2{900, 200}));

  // A second toast destroys itself.
  engine::ObjectRef other(engine::CreateObject("OtherTips"));
  other->AddComponent<TipsManager>();
  world.game().Frames(1);
  EXPECT_TRUE(other.expired());
  EXPECT_EQ(TipsManager::instance, tips);
}

// The two heights fit a screen of 1136: a fifth is 227.2, used as -227 without its fraction, and a
// quarter is 284.
TEST(Bubble, RisesFromAFifthBelowToAQuarterAboveAndHides) {
  RewardWorld world;
  world.BuildCanvas();
  tovar::BubbleManager* bubble = tovar::BubbleManager::Instance;
  ASSERT_NE(bubble, nullptr);
  EXPECT_FALSE(bubble->gameObject()->activeSelf());
  EXPECT_NEAR(bubble->tipsBG->transform().localScale.x, 640.0f / 1080.0f, 1e-4f);
  bubble->ShowNoEnoughMoney();
  EXPECT_TRUE(bubble->gameObject()->activeSelf());
  EXPECT_EQ(bubble->tipsText->text(), "金币不足");
  EXPECT_EQ(bubble->tipsBG->transform().localPosition.y, -227.0f);
  // Just over two seconds carry the bubble to its end position, where it switches its own object
  // off.
  world.game().Seconds(2.1f);
  EXPECT_EQ(bubble->tipsBG->transform().localPosition.y, 284.0f);
  EXPECT_FALSE(bubble->gameObject()->activeSelf());
}

// Counts frames instead of measuring time. At 30 frames a second the 5 second wait is about 150
// frames, and the tolerance of 0.1 allows three either way.
TEST(BuyHintBadge, SwingsTwiceBetweenItsAnglesEveryFiveSecondsAndStopsUpright) {
  RewardWorld world;
  world.game().runtime().targetFrameRate = 30;
  engine::GameObject* badge = engine::CreateObject("Badge");
  auto* hit = badge->AddComponent<RedHit>();
  world.game().Frames(1);
  hit->Play();
  EXPECT_TRUE(engine::DOTween::IsTweening(badge));
  // 5 s of waiting, then one swing.
  int frames = 0;
  // The bound keeps a badge that fails to start from hanging the test; the loop over the swing
  // below has the same guard.
  while (!hit->m_PlayState && frames < 1000) {
    world.game().Frames(1);
    ++frames;
  }
  EXPECT_NEAR(static_cast<float>(frames) / 30.0f, 5.0f, 0.1f);
  float highest = 0.0f;
  float lowest = 0.0f;
  int swing = 0;
  while (hit->m_PlayState && swing < 1000) {
    world.game().Frames(1);
    highest = std::max(highest, hit->m_Angle);
    lowest = std::min(lowest, hit->m_Angle);
    ++swing;
  }
  EXPECT_EQ(swing, 80);  // up 30, down 60, up 60, down 60, up 30: 240 degrees at 3 a frame
  EXPECT_EQ(highest, 30.0f);
  EXPECT_EQ(lowest, -30.0f);
  EXPECT_EQ(hit->m_Angle, 0.0f);
  EXPECT_EQ(badge->transform.localEulerAngles.z, 0.0f);

  // The swing is over but the badge would go on waiting for the next one, so Stop has to end that
  // tween as well as clear m_Play.
  hit->Stop();
  EXPECT_FALSE(engine::DOTween::IsTweening(badge));
  EXPECT_FALSE(hit->m_Play);
}

// Entries wraps each name in a sentence with the cash limit, keeps repeats and leaves the last
// item alone. StartShowTips drops the repeat: four entries make three distinct ones, of which one
// is showing and two are stacked.
TEST(WinnersMarquee, ShowsEveryNameOnceAndTheLastEntryAsItIs) {
  RewardWorld world;
  world.BuildCanvas();
  PaoMaDengManager* marquee = PaoMaDengManager::Instance;
  ASSERT_NE(marquee, nullptr);
  marquee->nameAsset = "王**,李*华,王**,更多玩家正在领取";
  marquee->cashLimit = 50;
  const std::vector<std::string> entries = marquee->Entries();
  EXPECT_EQ(entries, (std::vector<std::string>{"用户王**提现50元成功", "用户李*华提现50元成功", "用户王**提现50元成功",
                                               "更多玩家正在领取"}));
  marquee->StartShowTips();
  // The repeated name is pushed once; one entry is on screen already.
  EXPECT_EQ(marquee->tipsStack.size(), 2u);
  EXPECT_TRUE(marquee->obj->activeSelf());
  const std::string first = marquee->tips->text();
  // Which entry comes first is left open; it only has to be one of the list.
  EXPECT_NE(std::find(entries.begin(), entries.end(), first), entries.end());
  EXPECT_NEAR(marquee->tips->color().a, marquee->alphaStart, 0.01f);
  world.game().Seconds(0.3f);
  EXPECT_EQ(marquee->tips->transform().localPosition, marquee->tipsOldPos);
  EXPECT_NEAR(marquee->tips->color().a, marquee->tipsOldColor.a, 0.01f);
  // Measured from the start, the entry has gone at 4.3 seconds and another is up at 6.8. It must
  // differ from the first, since no text is stacked twice.
  world.game().Seconds(4.0f);
  EXPECT_FALSE(marquee->obj->activeSelf());  // between two entries
  world.game().Seconds(2.5f);
  EXPECT_TRUE(marquee->obj->activeSelf());
  EXPECT_NE(marquee->tips->text(), first);
  marquee->StopShowTips();
  // Longer than the 6.8 seconds in which the second entry came up, so a loop still running would
  // have had time to show itself.
  world.game().Seconds(7.0f);
  EXPECT_FALSE(marquee->isShowPaMaDeng);
  EXPECT_FALSE(marquee->IsCoroutineRunning("show"));
}

// The language is set before the canvas is built, and each language gets a world of its own so
// that no strip state carries over.
TEST(PaymentStrip, PicturesFollowTheDeviceLanguageAndScrollAround) {
  for (const std::string language : {"pt_BR", "en_US"}) {
    SCOPED_TRACE(language);
    RewardWorld world;
    world.host().settings().language = language;
    tovar::RedEnvelopeManager* manager = world.BuildCanvas();
    manager->abroadPayStrip->SetActive(true);
    manager->waitOpen->SetActive(true);
    auto* strip = manager->abroadPayStrip->GetComponent<tovar::Red1IconMove>();
    // Stops here on a mismatch, because the checks below index up to 4.
    ASSERT_EQ(strip->iconList.size(), 5u);
    tovar::Red1AbroadPayImg* pictures = tovar::Red1AbroadPayImg::GetInstance();
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(strip->iconList[1]->sprite(), pictures->PayPayIcon);
    EXPECT_EQ(strip->iconList[2]->sprite(), pictures->GooglePlayIcon);
    if (language == "pt_BR") {
      EXPECT_TRUE(strip->isStartMove);
      EXPECT_EQ(strip->iconList[0]->sprite(), pictures->NubackIcon);
      EXPECT_EQ(strip->iconList[3]->sprite(), pictures->BancoIcon);
      // The last rectangle passes the strip's end, returns to 0 and takes the picture before it.
      const auto before = strip->iconList[3]->sprite();
      // Half a second is enough for the last rectangle to wrap: its x is back near 0 and slot 4
      // now shows what slot 3 showed before.
      world.game().Seconds(0.5f);
      EXPECT_LT(strip->transformList.back()->localPosition.x, 100.0f);
      EXPECT_EQ(strip->iconList[4]->sprite(), before);
    } else {
      EXPECT_FALSE(strip->isStartMove);
      // Without scrolling only the pictures in slots 1 and 2 stay visible, and the x compared
      // below must not change at all.
      for (std::size_t hidden : {std::size_t{0}, std::size_t{3}, std::size_t{4}})
        EXPECT_FALSE(strip->iconList[hidden]->gameObject()->activeSelf());
      const float x = strip->iconList[1]->transform().localPosition.x;
      world.game().Seconds(0.5f);
      EXPECT_EQ(strip->iconList[1]->transform().localPosition.x, x);
    }
  }
}

// Puts a real listener on the manager's own object and starts without a server address. No
// envelope can arrive, so the tests read lastRequestRedTime to see whether one was asked for.
class ListenerOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = world_.BuildCanvas();
    listener_ = manager_->gameObject()->AddComponent<RedListener>();
    world_.Start(Config(), listener_);
  }
  void SetBalance(float yuan) { engine::PlayerPrefs::SetFloat(manager_->PLAYER_MONEY_KEY(), yuan); }

  RewardWorld world_;
  tovar::RedEnvelopeManager* manager_ = nullptr;
  RedListener* listener_ = nullptr;
};

// 0.5 itself still counts as free. The close count starts at 2 so that the 0 at the end proves a
// reset, and the replaced video function merely notes that it was called.
TEST_F(ListenerOpen, ABalanceUpToHalfAYuanOpensWithoutAVideo) {
  SetBalance(0.5f);
  manager_->SetRedPacketCloseCount(2);
  bool videoAsked = false;
  listener_->showRewardVideo = [&videoAsked](auto, auto) { videoAsked = true; };
  manager_->WaitOpenHandler();
  EXPECT_FALSE(videoAsked);
  EXPECT_GT(manager_->lastRequestRedTime, tovar::RedEnvelopeManager::kNever);
  EXPECT_EQ(manager_->RedPacketCloseCount(), 0);
}

TEST_F(ListenerOpen, AboveItTheVideoDecidesAndNoVideoShowsTheWatchTip) {
  SetBalance(0.6f);
  // The ad facade has nothing ready.
  manager_->WaitOpenHandler();
  EXPECT_EQ(RewardWorld::Tip(), "No video is ready right now. Please try again later.");
  EXPECT_EQ(manager_->lastRequestRedTime, tovar::RedEnvelopeManager::kNever);
  // A tip that is still showing would make later ones be dropped.
  RewardWorld::ClearTip();

  // Watched: opened, counted, and the rating prompt at the second envelope.
  listener_->showRewardVideo = [](std::shared_ptr<TovarGames::ad::AdShowListener> video, auto) {
    // Reports the video as watched at once, so the envelope is requested before WaitOpenHandler
    // returns.
    video->onClose("test-reward");
  };
  manager_->WaitOpenHandler();
  EXPECT_GT(manager_->lastRequestRedTime, tovar::RedEnvelopeManager::kNever);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("redCount"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("rateUsDone"), 0);
  manager_->lastReceiveRedTime = manager_->lastRequestRedTime;  // as if answered
  manager_->WaitOpenHandler();
  // The first envelope left redCount at 1 and rateUsDone at 0; the second takes the count to 2 and
  // sets the flag.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("redCount"), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("rateUsDone"), 1);

  // Not watched to the end: nothing opens.
  const double before = manager_->lastRequestRedTime;
  manager_->lastReceiveRedTime = before;
  // This video ends through onDissmiss instead of onClose. The previous request is marked as
  // answered first, so an unchanged request time can be put down to the video.
  listener_->showRewardVideo = [](std::shared_ptr<TovarGames::ad::AdShowListener> video, auto) {
    video->onDissmiss("test-reward");
  };
  manager_->WaitOpenHandler();
  EXPECT_EQ(manager_->lastRequestRedTime, before);
}

// Adding one to INT_MAX would overflow a signed int, so the count has to stay where it is while
// the envelope still opens. rateUsDone is preset so that the rating prompt plays no part.
TEST_F(ListenerOpen, AWatchedVideoCountsNoFurtherThanTheLargestInt) {
  SetBalance(0.6f);
  engine::PlayerPrefs::SetInt("redCount", INT_MAX);
  engine::PlayerPrefs::SetInt("rateUsDone", 1);
  listener_->showRewardVideo = [](std::shared_ptr<TovarGames::ad::AdShowListener> video, auto) {
    video->onClose("test-reward");
  };
  manager_->WaitOpenHandler();
  EXPECT_GT(manager_->lastRequestRedTime, tovar::RedEnvelopeManager::kNever);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("redCount"), INT_MAX);
}

}  // namespace
}  // namespace reward_test
