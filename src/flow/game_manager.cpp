// The flow controller: start-up, modes, pause, the end of a game, coins, pop-ups, options.
#include "flow/game_manager.h"

#include <functional>
#include <string>
#include <utility>

#include "ads/ad_manager.h"
#include "ads/ad_show_listener.h"
#include "ads/ad_utils.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "core/scene_paths.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/text.h"
#include "i18n/localization.h"
#include "player/game_data_manager.h"
#include "reward/red_envelope_manager.h"
#include "reward/ui/tips_manager.h"
#include "shooter/brick.h"
#include "shooter/game_level_manger.h"
#include "shooter/game_play_manager.h"
#include "skins/config_manager_by_new_game.h"
#include "tracking/data_tracking_manager.h"
#include "ui/game_ui_manager.h"

namespace {

using State = GamePlayManager::GameState;
using NewLogic::Config::GameConfig;
using TovarGames::ad::AdManager;
using TovarGames::ad::AdShowListener;
using TovarGames::ad::AdUtils;

constexpr int kTargetFrameRate = 30;
constexpr float kRedAnchorWait = 0.001f;   // the positioning routine waits this long first
constexpr float kRedButtonScale = 0.9f;    // the red-envelope buttons' scale during play
constexpr int kGradeEvery = 5;             // Grade() logs on every 5th counted game
constexpr const char* kTipPosition = "pos2";

std::shared_ptr<GameConfig> Config() { return TovarGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig(); }

// The singletons are looked up at each use, so callbacks that run later need not capture them.
GamePlayManager* Board() { return GamePlayManager::Instance(); }
GameUIManager* Panels() { return GameUIManager::Instance(); }
GameDataManager* Data() { return GameDataManager::Instance(); }

// Every interstitial point of the flow: a fresh listener, the key, no failure callback.
void ShowInterstitial(const char* key) { AdUtils::ShowAD(std::make_shared<AdShowListener>(), key, true, nullptr, kTipPosition); }

// The continue and game-over panels open once the frame showing the stopped board is captured
// (the picture of the game's end, in the data folder).
void CaptureThen(std::function<void()> then) { ConfigeManagerByNewGame::Instance()->CaptureScreenshot(std::move(then)); }

}  // namespace

const std::shared_ptr<engine::GameObject>& GameManager::GetBrickTemplate() {
  // A template that is already set wins, then the resource, then one built in code; the result is
  // kept, so later calls skip the search.
  if (!BrickTemplate) BrickTemplate = engine::Resources::LoadTemplate("Brick");
  if (!BrickTemplate) BrickTemplate = BuildBrickTemplate();
  return BrickTemplate;
}

// ---------------------------------------------------------------------------------------------
// Start-up and the frame

void GameManager::OnAwake() {
  engine::Input::SetMultiTouchEnabled(false);
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  ConfigeManagerByNewGame::Instance()->Init();
  GameDataManager* data = Data();
  data->Init();
  GameLevelManger::Instance()->Init();
  Board()->Init();
  Panels()->Init();
  if (data->m_ProcessOpen == 0) data->GAOpen();
}

void GameManager::Start() {
  // The stored skin dresses the scene before anything shows.
  m_Type = Data()->UseSkinType();
  ApplySkin();
  // From here on the code relies on OnAwake having initialised the board and the panels.
  GamePlayManager* board = Board();
  board->RefreshInitInfo();
  GameUIManager* ui = Panels();
  if (!ui->m_Home) {
    // A scene without a home screen starts its game at once.
    board->Show();
    board->GameStartForWait();
    return;
  }
  ui->OpenHomePanel(
      [] {
        Board()->Show();
        // While Course() is false the red-envelope buttons are left as they are; GameRestart
        // completes the course when it finds the same false.
        if (!Data()->Course()) return;
        if (tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance) {
          red->Hide();
          red->Show();
        }
      },
      0.0f);
}

void GameManager::Update() {
  GameDataManager* data = Data();
  // The first touch counts when the button or finger is released, and only while m_isFirstTouch is
  // still 0.
  if (data->m_isFirstTouch == 0 && engine::Input::GetMouseButtonUp(0)) data->GAFirstTouch();
  // The mode buttons follow the configuration while the home screen shows.
  engine::GameObject* home = Panels()->GetHomePanel();
  if (home && home->activeSelf()) {
    const std::shared_ptr<GameConfig> config = Config();
    if (classicPlayBtn) classicPlayBtn->SetActive(config->showGameEntry(0));
    if (createNewPlayBtn) createNewPlayBtn->SetActive(config->showGameEntry(1));
  }
  HandleKeys();
}

// ---------------------------------------------------------------------------------------------
// Modes and games

void GameManager::ChooseGame(int num) {
  // 1 starts a game on this scene's board in mode 0, and 0 loads the classic scene. Each is
  // accepted only while the configuration offers that entry, but the tracking call at the end runs
  // for any number, even a refused one.
  const std::shared_ptr<GameConfig> config = Config();
  if (num == 1 && config->showGameEntry(1)) {
    Data()->GameModeInit(0);
    GamePlayManager* board = Board();
    board->Show();
    board->RefreshInitInfo();
    // The board is shown and refreshed first, but the game starts only from the closing callback,
    // so it does not begin while the panel is still in front.
    Panels()->CloseCurrentPanel([] { Board()->GameStartForWait(); }, 0.0f);
    // The label shows one less than the configured count: a continueCount of 3 reads 2.
    if (ContinueCountText) ContinueCountText->SetText(std::to_string(config->continueCount - 1));
    // The routine is stopped by name before it is started again, so quick repeats leave one
    // positioning run waiting instead of several.
    StopCoroutine("FixRedPacketPosition");
    StartCoroutine("FixRedPacketPosition", FixRedPacketPosition());
  } else if (num == 0 && config->showGameEntry(0)) {
    engine::SceneManager::LoadScene(kClassicScenePath);
  }
  TovarGames::Tracking::DataTrackingManager::Instance()->trackEvent(
      "ChooseGame", TovarGames::Tracking::TrackParameters{{"game", std::to_string(num)}});
}

void GameManager::GameStart(int mode) {
  // This setting overrides the mode: even a request for level mode loads the classic scene.
  if (Config()->isReal2048) {
    engine::SceneManager::LoadScene(kClassicScenePath);
    return;
  }
  if (mode == GameDataManager::kLevelMode) {
    StartLevel();
    return;
  }
  Data()->GameModeInit(mode);
  GamePlayManager* board = Board();
  board->Show();
  board->RefreshInitInfo();
  Panels()->CloseCurrentPanel([] { Board()->GameStartForWait(); }, 0.0f);
}

void GameManager::GameRestart() {
  // Ending the offer here means that an advertisement callback arriving late finds offerOpen_
  // false and changes nothing.
  offerOpen_ = false;
  GameDataManager* data = Data();
  // A level leaves before the save below, which would otherwise record a finished game with score
  // 0 in place of the stored one.
  if (data->GameMode() == GameDataManager::kLevelMode) {
    RetryLevel();
    return;
  }
  // The second argument is 2 wherever a game has ended or is given up, and 0 where
  // SaveOnPauseOrQuit stores one that is still running. A game given up is saved with score 0.
  data->SaveDataForGameOver(0, 2, true);
  if (!data->Course()) data->CompleteCourse();
  GamePlayManager* board = Board();
  board->Show();
  board->RefreshInitInfo();
  Panels()->CloseCurrentPanel(
      [] {
        Board()->GameStartForWait();
        if (tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance) red->Show();
      },
      0.0f);
}

// Nothing is saved on this way home, unlike PuaseHome; GameOver and ContinueToGameOver save the
// result before their panel opens.
void GameManager::GameHome() {
  offerOpen_ = false;
  GameUIManager* ui = Panels();
  ui->CloseCurrentPanel(nullptr, 0.0f);
  ui->OpenHomePanel(nullptr, 0.0f);
  Board()->GameHome();
}

// Gives the current game up on the way home by saving it as ended with score 0. A level takes its
// own way home before that save.
void GameManager::PuaseHome() {
  offerOpen_ = false;
  if (Data()->GameMode() == GameDataManager::kLevelMode) {
    LevelHome();
    return;
  }
  Board()->GameHome();
  Data()->SaveDataForGameOver(0, 2, true);
  GameUIManager* ui = Panels();
  ui->CloseCurrentPanel(nullptr, 0.0f);
  ui->OpenHomePanel([] {}, 0.0f);
}

void GameManager::StopCourse() { Panels()->StopCourse(); }

void GameManager::CompleteCourse() {
  GameDataManager* data = Data();
  // The first-shot event is sent only while its mark is still 0, and before the course is
  // completed.
  if (data->m_ProcessFirstShoot == 0) data->GAFirstShoot();
  data->CompleteCourse();
  Panels()->HideCourse();
}

// ---------------------------------------------------------------------------------------------
// Pause

void GameManager::GamePause() {
  // Pausing is refused while Course() is false, which also covers the pause that
  // OnApplicationFocus asks for.
  if (!Data()->Course()) return;
  Panels()->OpenPasuePanel(
      [] {
        // UIState() is asked when the callback runs, not when the panel is requested, so the
        // choice fits the panels at that moment.
        if (Panels()->UIState()) Board()->Hide();
      },
      0.0f);
  // The state changes at once and not in the callback, so the board does not play on while the
  // panel opens.
  Board()->ChangeState(State::Pause);
}

void GameManager::GamePlay() {
  // The reverse of GamePause: the board is visible again before the panel closes, and play goes on
  // only from the closing callback.
  Board()->Show();
  Panels()->CloseCurrentPanel([] { Board()->GamePlay(); }, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The end of a game

void GameManager::OpenContinuePanel() {
  // While offerOpen_ is false, WatchAD, ContinueGame and ContinueToGameOver return at once.
  // Whichever of the last two comes first clears it, so an offer has one outcome.
  offerOpen_ = true;
  // ContinueWait also keeps SaveOnPauseOrQuit from storing this board as a running game.
  Board()->ChangeState(State::ContinueWait);
  CaptureThen([] { Panels()->OpenContinuePanel(nullptr, 0.0f); });
}

void GameManager::WatchAD() {
  // Only the offer on screen can be answered, and only once.
  if (!offerOpen_) return;
  AdManager* ads = AdManager::Instance();
  if (ads && ads->canShowRewardAd(true)) {
    engine::Log::Info("GameManager.WatchAD: the reward video is ready");
    // Outside level mode, SaveOnPauseOrQuit treats Pause as a running game, so leaving the app
    // during the video stores the board with its score.
    Board()->ChangeState(State::Pause);
    // The countdown is stopped so that it does not run out behind the video.
    Panels()->TimerState(false);
    if (ads->canShowRewardAd(true)) {
      auto listener = std::make_shared<AdShowListener>();
      // The listener may outlive this manager, so its callbacks hold a weak reference and do
      // nothing once the manager is gone.
      engine::Ref<GameManager> self(this);
      // In this flow onCloseListener is the path that grants the reward, as it is in
      // OnClickOpenWatch; dismissal and errors end the offer instead.
      listener->onCloseListener = [self](const std::string&) {
        if (GameManager* flow = self.get()) flow->ContinueGame();
      };
      // Closed before its end, or not shown after all: the offer ends (the reward of a watched
      // video arrives before its dismissal, so a granted continue has closed the offer by then).
      auto giveUp = [self] {
        if (GameManager* flow = self.get()) flow->ContinueToGameOver();
      };
      listener->onDissmissListener = [giveUp](const std::string&) { giveUp(); };
      listener->onErrorListener = [giveUp](const std::string&, const std::string&) { giveUp(); };
      AdUtils::ShowAD(listener, "WatchAD", false, nullptr, kTipPosition);
      engine::Log::Info("继续");
      return;
    }
    // Reached when the video was ready at the first check but not at the second: a tip is shown
    // and the offer ends below.
    TipsManager::ShowTips(Localization::Instance()->GetLable("WATCHTIP"));
    engine::Log::Info("游戏结束");
  } else {
    engine::Log::Info("GameManager.WatchAD: no reward video is ready");
    // With no video to watch, a notice opens and the offer still ends through the shared call
    // below.
    Panels()->OpenGameOverWatch(nullptr, 0.0f);
  }
  ContinueToGameOver();
}

void GameManager::ContinueGame() {
  if (!offerOpen_) return;
  // Cleared before the panel starts to close, so a dismissal that follows the reward cannot end
  // the game that was just continued.
  offerOpen_ = false;
  GameUIManager* ui = Panels();
  ui->TimerState(false);
  // The callback runs once per closed panel; the continue is used once.
  auto granted = std::make_shared<bool>(false);
  // The flag sits behind a shared pointer because a std::function may be copied: all copies then
  // see one value, where a captured bool would be separate in each.
  ui->CloseCurrentPanel(
      [granted] {
        if (*granted) return;
        *granted = true;
        Board()->ContinueGame();
      },
      0.0f);
}

void GameManager::ContinueToGameOver() {
  if (!offerOpen_) return;
  offerOpen_ = false;
  GameUIManager* ui = Panels();
  ui->TimerState(false);
  Data()->SaveDataForGameOver(Board()->Score(), 2, false);
  engine::Ref<GameManager> self(this);
  ui->CloseCurrentPanel(
      [self] {
        // The state becomes GameOver only once the continue panel has closed. The game-over panel
        // then opens without a new capture, since OpenContinuePanel already took the picture of
        // the stopped board.
        Board()->ChangeState(State::GameOver);
        if (GameManager* flow = self.get()) flow->OpenGameOverPanelThen("ContinueToGameOver");
      },
      0.0f);
}

void GameManager::GameOver() {
  offerOpen_ = false;
  GamePlayManager* board = Board();
  // Score and continue flag are read before ChangeState, so the save does not depend on what the
  // change of state does to the board.
  Data()->SaveDataForGameOver(board->Score(), 2, board->BoolContinueGame());
  board->ChangeState(State::GameOver);
  engine::Ref<GameManager> self(this);
  CaptureThen([self] {
    if (GameManager* flow = self.get()) flow->OpenGameOverPanelThen("GameOver");
  });
}

void GameManager::OpenGameOverPanelThen(const char* interstitialKey) {
  engine::Ref<GameManager> self(this);
  // The key is captured as a bare pointer and read after this method may have returned, so callers
  // must pass a string literal or other text that lives as long.
  Panels()->OpenGameOverPanel(
      [self, interstitialKey] {
        if (Panels()->UIState()) Board()->Hide();
        if (GameManager* flow = self.get()) flow->Grade();
        ShowInterstitial(interstitialKey);
      },
      0.0f);
}

void GameManager::RewardVideoEnd(bool state) {
  // Both branches return at once when no offer is open, so a repeated report changes nothing.
  if (state) {
    ContinueGame();
  } else {
    ContinueToGameOver();
  }
}

void GameManager::RewardVideoGetMoney(bool state) {
  if (!state) return;
  GameDataManager* data = Data();
  data->AddMoney(WatchVideoMoney);
  // The wallet is saved before the animation starts, so the coins shown are already part of the
  // saved state.
  data->SaveWallet();
  Panels()->ShowGameOverMoneyAnim(false, WatchVideoMoney);
}

// ---------------------------------------------------------------------------------------------
// Coins, ads and pop-ups

void GameManager::OnClickOpenWatch() {
  AdManager* ads = AdManager::Instance();
  // The manager itself may be null, which is handled like a video that is not ready: the notice
  // opens and no coins are paid.
  if (!ads || !ads->canShowRewardAd(true)) {
    Panels()->OpenGameOverWatch(nullptr, 0.0f);
    return;
  }
  auto listener = std::make_shared<AdShowListener>();
  engine::Ref<GameManager> self(this);
  // Coins are paid only from this callback. No handler is set here for dismissal or errors, so
  // neither of them pays. The watch button closes even if this manager is gone by then.
  listener->onCloseListener = [self](const std::string&) {
    Panels()->CloseWatchBtn();
    if (GameManager* flow = self.get()) flow->RewardVideoGetMoney(true);
  };
  AdUtils::ShowAD(listener, "OnClickOpenWatch", false, nullptr, kTipPosition);
}

void GameManager::ShowVideo() { Panels()->ShowLoading([] { ShowInterstitial("ShowVideo"); }, 0.0f); }

void GameManager::PopGameHome() {
  // The game is given up and saved before the board goes home; the interstitial waits for the home
  // panel's callback.
  Data()->SaveDataForGameOver(0, 2, true);
  Board()->GameHome();
  GameUIManager* ui = Panels();
  ui->CloseCurrentPanel(nullptr, 0.0f);
  ui->OpenHomePanel([] { ShowInterstitial("PopGameHome"); }, 0.0f);
}

void GameManager::PopContinueGame() {
  // There is no save and no RefreshInitInfo here, so the board goes on with what it holds;
  // PopNewGame does both and starts afresh.
  Board()->GameStartForWait();
  Panels()->CloseCurrentPanel([] { ShowInterstitial("PopContinueGame"); }, 0.0f);
}

void GameManager::PopNewGame() {
  Data()->SaveDataForGameOver(0, 2, true);
  GamePlayManager* board = Board();
  board->Show();
  board->RefreshInitInfo();
  board->GameStartForWait();
  Panels()->CloseCurrentPanel([] { ShowInterstitial("PopNewGame"); }, 0.0f);
}

void GameManager::AchievementContinue() {
  Board()->GameStartForWait();
  Panels()->CloseCurrentPanel([] { ShowInterstitial("AchievementContinue"); }, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Options and rating

void GameManager::SetOption(bool& option, bool value) {
  // The reference points at a field of the game data, so it must be assigned before the save and
  // the panel refresh, or both would work with the old value.
  option = value;
  Data()->SaveWallet();
  Panels()->RefreshCurrentPanel();
}

void GameManager::GamePhoneShake() { SetOption(Data()->m_PhoneShake, true); }
void GameManager::GameNOPhoneShake() { SetOption(Data()->m_PhoneShake, false); }
void GameManager::GameAudio() { SetOption(Data()->m_Audio, true); }
void GameManager::GameNoAudio() { SetOption(Data()->m_Audio, false); }

void GameManager::AdBlock(bool state) {
  // This works in one direction: true clears m_AD, while false changes nothing and does not set it
  // again.
  if (state) SetOption(Data()->m_AD, false);
}

void GameManager::GradeGame(int /*starCount*/) {
  GameDataManager* data = Data();
  data->GradeIt();
  data->SaveWallet();
  GameUIManager* ui = Panels();
  ui->OpenGradlePanel(nullptr, 0.0f);
  ui->CloseGradlePanel(nullptr, 0.0f);
}

bool GameManager::Grade() {
  const GameDataManager* data = Data();
  // Logs at counts 5, 10, 15 and so on while the game is unrated. Zero needs its own test because
  // 0 % 5 is also 0. The result is false in every case.
  if (!data->Grade() && data->GradeTimer() > 0 && data->GradeTimer() % kGradeEvery == 0) engine::Log::Info("评价调用");
  return false;
}

void GameManager::ResetRedPos() {
  StopCoroutine("FixRedPacketPosition");
  StartCoroutine("FixRedPacketPosition", FixRedPacketPosition());
}

engine::Routine GameManager::FixRedPacketPosition() {
  co_await engine::Seconds(kRedAnchorWait);
  // The red-envelope canvas draws in screen space here: it needs no camera.
  if (!RedAnchor) co_return;
  // The anchor follows the configuration even when there is no red-envelope manager, because that
  // check comes afterwards.
  RedAnchor->SetActive(Config()->openCashRed);
  tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance;
  if (!red) co_return;
  const engine::Vec3 anchor = red->PlaceButtonsAt(RedAnchor->transform, kRedButtonScale);
  engine::Log::Info("redAnchor(" + std::to_string(anchor.x) + ", " + std::to_string(anchor.y) + ", " +
                    std::to_string(anchor.z) + ")");
}

// ---------------------------------------------------------------------------------------------
// Saving on pause and quit

void GameManager::OnApplicationPause(bool /*paused*/) { SaveOnPauseOrQuit("-----------------OnApplicationPause"); }

void GameManager::OnApplicationQuit() {
  // The save must come first: while the mode is still the level mode it returns early. Resetting
  // the mode before it could store the level's board as a normal game.
  SaveOnPauseOrQuit("-----------------OnApplicationQuit");
  // A level is not resumed: the next launch starts in the normal mode.
  if (Data()->GameMode() == GameDataManager::kLevelMode) Data()->GameModeInit(0);
}

void GameManager::SaveOnPauseOrQuit(const char* logLine) {
  engine::Log::Info(logLine);
  GamePlayManager* board = Board();
  GameDataManager* data = Data();
  const State state = board->State();
  // A level is played from its start again; its board does not replace a stored game.
  if (data->GameMode() == GameDataManager::kLevelMode) return;
  // A board in Handle with score 120 is saved as (120, 0, flag) and counts as running. The same
  // board in GameOver is saved as (0, 2, true), and only if m_Resume is set; otherwise the stored
  // data stays untouched.
  if (state != State::GameOver && state != State::ContinueWait && state != State::None) {
    data->SaveDataForGameOver(board->Score(), 0, board->BoolContinueGame());
  } else if (m_Resume) {
    data->SaveDataForGameOver(0, 2, true);
  }
}

void GameManager::OnApplicationFocus(bool focused) {
  // Regaining the focus does not resume anything; the game stays paused until GamePlay is called.
  if (focused) return;
  // A game left alone in the background waits on the pause panel.
  if (InPlay()) GamePause();
}

bool GameManager::InPlay() {
  // Pause, ContinueWait, GameOver and None do not count as play, so losing the focus during a
  // reward video or an open continue offer does not put the pause panel on top.
  const State state = Board()->State();
  return state == State::Handle || state == State::Check || state == State::Tween || state == State::StartWait;
}
