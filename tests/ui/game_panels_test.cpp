// The panels' own behaviour: the home screen's watch button, the continue count-down, the
// settings fold-out, the rating stars, the load panel's dots, the colour table, and the store.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/game_manager.h"
#include "i18n/localization.h"
#include "player/game_data_manager.h"
#include "shooter/game_play_manager.h"
#include "skins/config_manager_by_new_game.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"
#include "core/debug_manager.h"
#include "ui/color_data.h"
#include "ui/game_panels.h"
#include "ui/game_ui_manager.h"
#include "ui/panel_buttons.h"
#include "ui/store_panel.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// gtest builds a new fixture for each test, so each one has its own game_. It is constructed
// before SetUp runs, so the frame rate is set while the engine already exists.
class Panels : public ::testing::Test {
 protected:
  void SetUp() override { engine::Application::SetTargetFrameRate(30); }
  template <class Panel>
  Panel* Make(const char* name) {
    return engine::CreateObject(name)->AddComponent<Panel>();
  }
  testing_support::HeadlessGame game_;
};

// Both results are read with no frame in between, so they must be in place when Open returns and
// cannot depend on a tween.
TEST_F(Panels, HomeWithoutAVideoHidesTheWatchButtonAndLiftsTheButtons) {
  auto* home = Make<HomePanel>("Home");
  home->m_btn = engine::CreateObject("Buttons", home->gameObject());
  home->m_WatchMoneyBtn = engine::CreateObject("Watch", home->gameObject());
  home->Init();
  home->Open(nullptr, 0.0f);
  EXPECT_EQ(home->m_btn->transform.localPosition, (engine::Vec3{0, 120, 0}));
  EXPECT_FALSE(home->m_WatchMoneyBtn->activeSelf());
}

// Two frames and 2.9 s make about 2.97 s, just short of the three-second mark; 0.2 s more passes
// it. The ring shows the share left, roughly 1.9 of 5 s, and the tolerance of 0.05 is worth a
// quarter of a second, which absorbs the two opening frames.
TEST_F(Panels, TheContinueCountDownShowsHurryAfterThreeSecondsAndEndsAfterFive) {
  auto* offer = Make<ContinuePanel>("Continue");
  offer->m_ReturnTimeImage = engine::CreateObject("Hurry", offer->gameObject());
  offer->m_TimerImage = engine::CreateObject("Ring", offer->gameObject())->AddComponent<engine::Image>();
  GamePlayManager* board = GamePlayManager::Instance();
  // The offer is opened through the flow, so the manager has to hold it before OpenContinuePanel
  // runs.
  GameUIManager::Instance()->m_Continue = offer;
  offer->Init();
  GameManager::Instance()->OpenContinuePanel();
  game_.Frames(2);
  ASSERT_TRUE(offer->UIState());
  game_.Seconds(2.9f);
  EXPECT_FALSE(offer->m_ReturnTimeImage->activeSelf());
  game_.Seconds(0.2f);
  EXPECT_TRUE(offer->m_ReturnTimeImage->activeSelf());
  EXPECT_NEAR(offer->m_TimerImage->fillAmount(), 1.9f / 5.0f, 0.05f);
  // While the loading panel has the board controller disabled, the count-down waits.
  board->SetEnabled(false);
  // Three seconds would carry the count from about 3.1 s past its end at 5 s, so m_ShowTimer still
  // being set shows that the disabled board stops it.
  game_.Seconds(3.0f);
  EXPECT_TRUE(offer->m_ShowTimer);
  board->SetEnabled(true);
  // The count goes on from where it stopped: 3.1 s plus 2.1 s passes 5 s. Restarted from zero, it
  // would still be running at 2.1 s.
  game_.Seconds(2.1f);
  EXPECT_FALSE(offer->m_ShowTimer);
  EXPECT_EQ(offer->m_TimerImage->transform().localPosition.y, ContinuePanel::BottumPosY);
  EXPECT_EQ(board->State(), GamePlayManager::GameState::GameOver);
}

// The second press comes 0.1 s after the first, while the fold-out is still moving, and is
// dropped; taken as a toggle it would leave OpenSetting false.
TEST_F(Panels, TheSettingsFoldOutOnceForTwoQuickPresses) {
  auto* settings = Make<SettingBtns>("Settings");
  settings->m_Setting = engine::CreateObject("Gear", settings->gameObject());
  settings->m_Audio = engine::CreateObject("Audio", settings->gameObject());
  settings->m_NOAudio = engine::CreateObject("NoAudio", settings->gameObject());
  settings->Setting();
  game_.Seconds(0.1f);
  settings->Setting();
  EXPECT_TRUE(settings->OpenSetting());
  game_.Seconds(0.5f);
  EXPECT_FALSE(settings->m_Tweener);
  EXPECT_NEAR(settings->m_Audio->transform.localPosition.x, SettingBtns::DistanceY, 0.01f);
  EXPECT_NEAR(settings->m_Setting->transform.localEulerAngles.z, SettingBtns::kGearAngle, 0.01f);
  settings->Refresh(true);
  EXPECT_FALSE(settings->OpenSetting());
  EXPECT_FALSE(settings->m_Audio->activeSelf());
}

TEST_F(Panels, ThreeStarsLightThreeAndReportThem) {
  auto* grade = Make<GradePanel>("Grade");
  for (int i = 0; i < 5; ++i) grade->m_Stars.push_back(engine::CreateObject("Star", grade->gameObject())->AddComponent<engine::Image>());
  grade->m_Enable = engine::Sprite::FromPixels(1, 1, {255, 255, 255, 255}, "on");
  grade->m_Disable = engine::Sprite::FromPixels(1, 1, {0, 0, 0, 255}, "off");
  grade->ChooseStar(3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grade->m_Stars[static_cast<std::size_t>(i)]->sprite(), i < 3 ? grade->m_Enable : grade->m_Disable);
  EXPECT_EQ(grade->m_StarCount, 3);
  EXPECT_TRUE(GameDataManager::Instance()->Grade());
}

// A frame plus 0.3 s less that frame is one full interval, so each pass reads the text at the same
// point of its step. The first frame already shows one dot, and the fourth step goes from three
// dots back to one.
TEST_F(Panels, TheLoadPanelCountsItsDotsWhileItShows) {
  auto* load = Make<LoadPanel>("Load");
  load->m_Text = load->gameObject()->AddComponent<engine::Text>();
  load->m_ShowIntervale = 0.3f;
  load->m_Show = true;
  const std::string label = Localization::Instance()->GetLable("LOAD");
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    game_.Frames(1);
    seen.push_back(load->m_Text->text());
    game_.Seconds(0.3f - kFrame);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{label + ".", label + "..", label + "...", label + "."}));
}

TEST(ColourTable, BadCellsKeepTheirDefaultsAndUnknownKeysChangeNothing) {
  testing_support::HeadlessGame game;
  testing_support::LogRecorder logs;
  ColorData row;
  // The hex colour with five digits and the number are refused, each with one log line naming the
  // row, while the word navy is kept as it stands: two lines in all.
  row.FromJson(nlohmann::json{{"Key", "NIGHT"}, {"PauseHead", "#12345"}, {"Tips", "navy"}, {"Watch", 7}});
  EXPECT_EQ(row.PauseHead, ColorData{}.PauseHead);
  EXPECT_EQ(row.Tips, "navy");
  EXPECT_EQ(row.Watch, ColorData{}.Watch);
  EXPECT_EQ(logs.Starting("ColorData NIGHT.").size(), 2u);

  // The packaged table has a row for every skin type.
  GameUIManager* ui = GameUIManager::Instance();
  ui->Init();
  for (SkinType type : kAllSkinTypes) EXPECT_TRUE(ui->colorMap.count(std::string(SkinTypeName(type)))) << SkinTypeName(type);
  DebugManager::Instance()->DEBUG = true;
  ui->changeColor(SkinType::NIGHT);  // no texts registered
  EXPECT_TRUE(logs.Has("changeTextColor list 组件数量异常"));
  // Erased first so that the lookup misses whatever the packaged table holds.
  ui->colorMap.erase("unkown");
  ui->changeColor(SkinType::unkown);
  EXPECT_TRUE(logs.Has("changeTextColor colorMap hav not Keyunkown"));
  DebugManager::Instance()->DEBUG = false;
}

TEST(SkinLookUp, FallbackChainCacheAndValueTables) {
  testing_support::HeadlessGame game;
  ConfigeManagerByNewGame* skins = ConfigeManagerByNewGame::Instance();
  skins->m_ConfigList = ConfigeManagerByNewGame::DefaultConfigList();
  skins->Init();
  skins->m_SkinInUse = SkinType::NIGHT;
  // NIGHT's own picture; a shared one from DAY; a missing one none, then from the cache.
  EXPECT_EQ(skins->GetSpriteByName("bg")->path(), "UI/NIGHT/bg");
  EXPECT_EQ(skins->GetSpriteByName("coin")->path(), "UI/DAY/coin");
  EXPECT_EQ(skins->GetSpriteByName("no-such-picture"), nullptr);
  // The miss itself is stored under NIGHT, so a name being in m_SpriteList does not mean that a
  // picture exists for it.
  EXPECT_TRUE(skins->GetSkinInfo(SkinType::NIGHT)->m_SpriteList.count("no-such-picture"));
  EXPECT_EQ(skins->GetValueIcon(64)->path(), "UI/NIGHT/64");
  EXPECT_EQ(skins->GetSkinInfo(SkinType::NIGHT)->GetValueIcon(64), skins->GetValueIcon(64));
  // The colour tables by value.
  EXPECT_EQ(skins->GetColor(2), skins->colors[0]);
  EXPECT_EQ(skins->GetColor(4096), skins->colors[11]);
  EXPECT_EQ(skins->GetColor(3), engine::Color::black());
  EXPECT_EQ(skins->GetBg(16384), nullptr);
  EXPECT_EQ(skins->GetColor(16384), skins->colors[13]);
  // Each skin's palette is its own.
  skins->ApplyPalette(SkinType::NIGHT);
  // Kept as a copy, because ApplyPalette changes what GetColor returns for the same value.
  const engine::Color night = skins->GetColor(2);
  skins->ApplyPalette(SkinType::Wooden);
  EXPECT_NE(skins->GetColor(2), night);
  // An unconfigured skin in use: no pictures.
  skins->m_SkinInUse = SkinType::unkown;
  EXPECT_EQ(skins->GetSpriteByName("bg"), nullptr);
  EXPECT_EQ(skins->GetValueIcon(2), nullptr);
}

TEST(Store, SlidesOutBelowItsScrollAndPlaysTheHintOnceAtATime) {
  testing_support::HeadlessGame game;
  auto* store = engine::CreateObject("Store")->AddComponent<StorePanel>();
  store->m_SkinRoot = engine::CreateObject("Skins", store->gameObject());
  store->m_Hit = engine::CreateObject("Hit", store->gameObject());
  store->m_HitText = engine::CreateObject("Text", store->m_Hit);
  store->m_ShowList.push_back({engine::CreateObject("Card", store->gameObject()), {}, {}, 0.4f, 0.0f});
  store->Init();
  store->Open(nullptr, 0.0f);
  game.Seconds(0.5f);
  // The scroll has to move before Close, which works out m_EndValue from it: the card was listed
  // with an empty value and now ends at -768.
  store->m_SkinRoot->transform.localPosition.y = 200.0f;
  store->Close(nullptr, 0.0f);
  EXPECT_EQ(store->m_ShowList.front().m_EndValue, (engine::Vec3{0, -768, 0}));
  // The second call comes at 1.0 s and the check at 1.9 s. Had that call restarted the hint, it
  // would be only 0.9 s old at the check and still showing.
  store->ShowHit();
  game.Seconds(1.0f);
  store->ShowHit();  // still playing: ignored
  game.Seconds(0.9f);
  EXPECT_FALSE(store->m_Hit->activeSelf());
  EXPECT_FALSE(store->m_Tweener);
}

}  // namespace
