/*
 * Drives the shooter's panels: home, game over, continue, pause, popup, achievement, grade, reward
 * video and loading. Panels take their figures from GameDataManager and GamePlayManager when they
 * refresh, and pass most button presses to GameManager, which decides the flow. Home and game over
 * share two mechanisms: a red hint that a skin can be bought, remembered from one Close to the
 * next Open, and a coin count-up run by a coroutine and cut short by a tap. The timed panels
 * depend on flags and named coroutines that Close or a new start has to reset.
 */
#include "ui/game_panels.h"

#include <cmath>
#include <string>
#include <utility>

#include "ads/ad_manager.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "core/debug_manager.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/text_tweener.h"
#include "flow/game_manager.h"
#include "i18n/localization.h"
#include "player/game_data_manager.h"
#include "reward/red_envelope_manager.h"
#include "reward/ui/red_hit.h"
#include "shooter/game_play_manager.h"
#include "ui/game_ui_manager.h"

namespace {

constexpr engine::Vec3 kButtonsWithWatch{0.0f, 30.0f, 0.0f};     // m_btn while a video can show
constexpr engine::Vec3 kButtonsWithoutWatch{0.0f, 120.0f, 0.0f};  // m_btn without one
constexpr float kRedButtonsHomeWait = 0.01f;                      // before the red buttons move home
constexpr float kRedButtonsHomeScale = 0.85f;                     // their scale at home, where the top bar is narrow
constexpr float kTitleFadeSeconds = 0.3f;
constexpr float kSharePulseSeconds = 5.0f, kSharePulseDelay = 1.0f;
constexpr float kRestartPulseDelay = 10.0f;

// False also when there is no ad manager, so callers need no check of their own.
bool RewardAdReady() {
  TovarGames::ad::AdManager* ads = TovarGames::ad::AdManager::Instance();
  return ads && ads->canShowRewardAd(true);
}

bool SkinAffordable() { return GameDataManager::Instance()->MeetBuyCondition(); }

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

// The wait of one step of a count-up of num coins (num steps a second).
float StepSeconds(int num) { return num > 0 ? 1.0f / static_cast<float>(num) : 0.0f; }

}  // namespace

std::string FormatThousands(int value) {
  // Widened before the sign is changed, because the lowest int has no positive counterpart in int.
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // 1234567 gets them at i = 1 and i = 4, giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[static_cast<std::size_t>(i)];
  }
  return value < 0 ? "-" + out : out;
}

// ---------------------------------------------------------------------------------------------
// HomePanel

void HomePanel::Open(CallBack callBack, float dealy) {
  GameShow::Open(std::move(callBack), dealy);
  // m_CloseCondition tells whether a skin was affordable at the last Close, m_BuyState whether one
  // was unlocked since the hint was last reset. Newly affordable: reset and play. Affordable
  // before and nothing unlocked: play again. Affordable before and one unlocked: stay quiet.
  if (SkinAffordable()) {
    if (!m_CloseCondition) m_BuyState = false;
    if ((!m_CloseCondition || !m_BuyState) && m_Red) m_Red->Play();
  }
  if (RewardAdReady()) {
    if (m_btn) m_btn->transform.localPosition = kButtonsWithWatch;
  } else {
    CloseWatchBtn();
  }
}

void HomePanel::Close(CallBack callBack, float dealy) {
  if (m_SettingBtns && m_SettingBtns->OpenSetting()) m_SettingBtns->Setting();
  GameShow::Close(std::move(callBack), dealy);
  // Kept for the next Open, which compares it with the state then.
  m_CloseCondition = SkinAffordable();
}

void HomePanel::Refresh() {
  if (m_SettingBtns) m_SettingBtns->Refresh(!UIState());
  GameDataManager* data = GameDataManager::Instance();
  // During a count-up the coroutine owns the number. Setting m_moneyNum to the full amount here
  // would end its loop early.
  if (!m_isNumAnim) ShowMoney(m_moneyNum = data->Money());
  SetText(m_MaxScore, Localization::Instance()->GetLable("BEST") + "  " + FormatThousands(data->MaxScore()));
  if (m_Red) SetActive(m_Red->gameObject(), SkinAffordable());
}

void HomePanel::UnlockSkin(SkinType type) {
  // Keeps the hint quiet on later openings until a Close finds no skin affordable and a later Open
  // finds one again.
  m_BuyState = true;
  if (m_Red) m_Red->Stop();
  GameShow::UnlockSkin(type);
}

void HomePanel::ShowMoney(int value) { SetText(m_Money, FormatThousands(value)); }

// The coins must already be booked in GameDataManager: num sets the pace, not the amount. The flag
// is set before the start because the loop tests it, and the old coroutine is stopped so that two
// do not raise the same counter.
void HomePanel::NumAnim(int num) {
  m_addMoney = num;
  m_isNumAnim = true;
  StopCoroutine("MoneyNumAnim");
  StartCoroutine("MoneyNumAnim", MoneyNumAnim());
}

engine::Routine HomePanel::MoneyNumAnim() {
  // Money is read again at each step, so coins booked meanwhile are counted too. With 50 coins and
  // num = 50 each wait is 0.02 s, about a second in all.
  while (m_isNumAnim && m_moneyNum < GameDataManager::Instance()->Money()) {
    ShowMoney(++m_moneyNum);
    co_await engine::Seconds(StepSeconds(m_addMoney));
  }
  m_isNumAnim = false;
}

void HomePanel::CloseWatchBtn() {
  SetActive(m_WatchMoneyBtn, false);
  if (m_btn) m_btn->transform.localPosition = kButtonsWithoutWatch;
}

engine::Vec3 HomePanel::GetCoinPos() const {
  // Without a coin icon the panel's own position serves as the target.
  return m_coin ? m_coin->transform.position() : transform().position();
}

void HomePanel::OnEnable() {
  if (tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance) red->Show();
  // Enabling the panel again restarts the wait instead of leaving two moves pending.
  StopCoroutine("MoveRedButtonsHome");
  StartCoroutine("MoveRedButtonsHome", MoveRedButtonsHome());
}

engine::Routine HomePanel::MoveRedButtonsHome() {
  co_await engine::Seconds(kRedButtonsHomeWait);
  // Fetched after the wait, so the move works with the manager that exists by then.
  tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance;
  // The scene's flow controller, if it has one (none is made for this).
  const GameManager* flow = engine::FindObjectOfType<GameManager>();
  if (!red || !flow || !flow->HomeRedAnchor) co_return;
  red->PlaceButtonsAt(flow->HomeRedAnchor->transform, kRedButtonsHomeScale);
}

void HomePanel::Update() {
  // A tap stops the count where it is. With the flag cleared, the next Refresh shows the full
  // amount.
  if (m_isNumAnim && engine::Input::GetMouseButtonDown(0)) {
    m_isNumAnim = false;
    StopCoroutine("MoneyNumAnim");
  }
  // Checked every frame, so a configuration that changes after the panel opens still takes effect.
  // The button is switched on here but not off.
  if (setting && !setting->activeSelf() &&
      !TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->GetConfig()->isReal2048)
    setting->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// GameOverPanel

void GameOverPanel::Open(CallBack callBack, float dealy) {
  // Figures are set before the fade starts, so the panel does not appear with those of the last
  // game.
  Refresh();
  m_Dealy = dealy;
  FadeIn(std::move(callBack));
  TitleShow();
  // Either the red hint plays or the share and restart buttons pulse, not both. The pulses run
  // when no skin is affordable, or when one was affordable at the last Close and a skin has been
  // unlocked since; otherwise the hint plays.
  if (!SkinAffordable()) {
    StartPulses();
  } else if (!m_CloseCondition) {
    m_BuyState = false;
    if (m_Red) m_Red->Play();
  } else if (!m_BuyState) {
    if (m_Red) m_Red->Play();
  } else {
    StartPulses();
  }
  SetActive(m_WatchMoneyBtn, RewardAdReady());
}

void GameOverPanel::StartPulses() {
  if (m_Share) m_Share->Show(kSharePulseSeconds, kSharePulseDelay);
  if (m_Restart) m_Restart->Show(-1.0f, kRestartPulseDelay);
}

void GameOverPanel::Close(CallBack callBack, float dealy) {
  if (m_SettingBtns && m_SettingBtns->OpenSetting()) m_SettingBtns->Setting();
  // The pulses are stopped before the base class closes the panel, so they do not run on behind
  // it.
  if (m_Share) m_Share->Stop();
  if (m_Restart) m_Restart->Stop();
  GameShow::Close(std::move(callBack), dealy);
  SetActive(m_DoubleMoney, false);
  m_CloseCondition = SkinAffordable();
}

void GameOverPanel::Refresh() {
  GamePlayManager* board = GamePlayManager::Instance();
  GameDataManager* data = GameDataManager::Instance();
  SetText(m_Score, std::to_string(board->Score()));
  SetText(m_MaxScore, std::to_string(data->MaxScore()));
  // Equality counts, so the mark still shows once the score has been stored as the maximum: 500
  // against 500 shows it, 0 against 0 does not.
  SetActive(m_NewRecord, board->Score() > 0 && board->Score() >= data->MaxScore());
  if (m_Red) SetActive(m_Red->gameObject(), SkinAffordable());
  SetActive(m_NoAD, data->AD());
  RefreshCounters();
  if (m_SettingBtns) m_SettingBtns->Refresh(!UIState());
}

// Sets the starting point of a count-up: NumAnim later counts the coins booked after this call.
// Called during one, it brings m_moneyNum level with Money, and the loop ends at its next check.
void GameOverPanel::RefreshCounters() {
  m_moneyNum = GameDataManager::Instance()->Money();
  m_getMoneyNum = GamePlayManager::Instance()->GetMoney();
  SetText(m_GetMoney, "+" + std::to_string(m_getMoneyNum));
  SetText(m_Money, FormatThousands(m_moneyNum));
}

void GameOverPanel::UnlockSkin(SkinType type) {
  m_BuyState = true;
  if (m_Red) m_Red->Stop();
  GameShow::UnlockSkin(type);
}

void GameOverPanel::NumAnim(bool isDouble, int num) {
  // 0 is idle, 1 counts the coin total alone, 2 raises the earned amount along with it.
  m_isPlayingNumAnim = isDouble ? 2 : 1;
  m_addMoney = num;
  StopCoroutine("MoneyNumAnim");
  StartCoroutine("MoneyNumAnim", MoneyNumAnim());
}

engine::Routine GameOverPanel::MoneyNumAnim() {
  while (m_isPlayingNumAnim > 0 && m_moneyNum < GameDataManager::Instance()->Money()) {
    SetText(m_Money, FormatThousands(++m_moneyNum));
    // With the total going from 100 to 130 and 30 earned, the second text climbs from "+30" to
    // "+60" in the same steps.
    if (m_isPlayingNumAnim == 2) SetText(m_GetMoney, "+" + std::to_string(++m_getMoneyNum));
    co_await engine::Seconds(StepSeconds(m_addMoney));
  }
  m_isPlayingNumAnim = 0;
}

void GameOverPanel::Update() {
  if (m_isPlayingNumAnim > 0 && engine::Input::GetMouseButtonDown(0)) {
    m_isPlayingNumAnim = 0;
    // The counters as a refresh shows them; the coin text keeps the value reached.
    m_moneyNum = GameDataManager::Instance()->Money();
    // The earned amount jumps to the board's own figure, whatever step the count had reached.
    m_getMoneyNum = GamePlayManager::Instance()->GetMoney();
    SetText(m_GetMoney, "+" + std::to_string(m_getMoneyNum));
    StopCoroutine("MoneyNumAnim");
  }
}

void GameOverPanel::CloseWatchBtn() { SetActive(m_WatchMoneyBtn, false); }

void GameOverPanel::TitleShow() {
  if (m_Title) engine::DOFade(m_Title, 1.0f, kTitleFadeSeconds);
}

void GameOverPanel::TitleFade() {
  if (m_Title) engine::DOFade(m_Title, 0.0f, kTitleFadeSeconds);
}

void GameOverPanel::OnClickGameOverDoubleMoney() {
  SetActive(m_DoubleMoney, false);
  RewardAdReady();
}

// ---------------------------------------------------------------------------------------------
// ContinuePanel

void ContinuePanel::Refresh() {
  // Undoes what the timeout in Update did to the image: moved down, with its fill used up.
  if (m_TimerImage) {
    m_TimerImage->transform().localPosition = engine::Vec3::zero();
    m_TimerImage->SetFillAmount(1.0f);
  }
  m_ShowTimer = true;
  m_Timer = m_WaitTime;
  SetActive(m_ReturnTimeImage, false);
  SetText(m_TimerText, std::to_string(static_cast<int>(std::ceil(m_Timer))));
}

void ContinuePanel::Close(CallBack callBack, float dealy) {
  SetActive(m_ReturnTimeImage, false);
  // Stops the countdown before the fade, so it cannot run out and end the game while the panel
  // closes.
  m_ShowTimer = false;
  GameShow::Close(std::move(callBack), dealy);
}

void ContinuePanel::Update() {
  if (!m_ShowTimer) return;
  GamePlayManager* board = GamePlayManager::Instance();
  // The countdown stands still while the board is disabled, as it is while LoadingPanel is open.
  if (!board || !board->enabled()) return;
  // Tested before the time is taken off, so the frame that reaches zero still draws an empty ring
  // and "0"; the next one ends the game.
  if (m_Timer <= 0.0f) {
    // Cleared before the call, so the game over is triggered once.
    m_ShowTimer = false;
    m_Timer = 0.0f;
    if (m_TimerImage) m_TimerImage->transform().localPosition = {0.0f, BottumPosY, 0.0f};
    GameManager::Instance()->ContinueToGameOver();
    return;
  }
  m_Timer -= engine::Time::deltaTime();
  if (m_TimerImage) m_TimerImage->SetFillAmount(m_Timer / m_WaitTime);
  if (m_Timer < m_ReturnTime) SetActive(m_ReturnTimeImage, true);
  // Rounded up, so 2.1 s left reads "3". The clamp keeps a long frame that leaves -1.2 from
  // showing "-1".
  SetText(m_TimerText, std::to_string(static_cast<int>(std::ceil(std::max(0.0f, m_Timer)))));
}

// ---------------------------------------------------------------------------------------------
// PausePanel, PopPanel, AchievementPanel, GradePanel

void PausePanel::Refresh() {
  SetText(m_ScoreText, std::to_string(GamePlayManager::Instance()->Score()));
  if (m_FunctionBtns) m_FunctionBtns->Refresh();
}
void PausePanel::Continue() { GameManager::Instance()->PauseContinue(); }
void PausePanel::Home() { GameManager::Instance()->PuaseHome(); }
void PausePanel::Restart() { GameManager::Instance()->GameRestart(); }
void PausePanel::Rank() { GameManager::Instance()->PauseRank(); }

void PopPanel::Home() { GameManager::Instance()->PopGameHome(); }
void PopPanel::Continue() { GameManager::Instance()->PopContinueGame(); }
void PopPanel::NewGame() { GameManager::Instance()->PopNewGame(); }

void AchievementPanel::Awake() {
  GameShow::Awake();
  // A text that is already assigned is kept; the search is a fallback.
  if (!m_textTip) m_textTip = gameObject()->GetComponentInChildren<engine::Text>(true);
}

// A cloned panel must write to its own text and not to that of the panel it was copied from.
void AchievementPanel::RemapReferences(const engine::CloneMap& map) { m_textTip = map.Map(m_textTip); }

// The :: is needed: inside the class this method hides the helper of the same name.
void AchievementPanel::SetText(const std::string& txt) { ::SetText(m_textTip, txt); }

void AchievementPanel::Continue() { GameManager::Instance()->AchievementContinue(); }

void GradePanel::Init() {
  Out();
  Hide();
  // GradeIt without a choice of stars therefore sends 5.
  m_StarCount = 5;
}

// Lights the first count stars, so 3 lights indices 0 to 2, and sends the grade at once without
// waiting for GradeIt.
void GradePanel::ChooseStar(int count) {
  m_StarCount = count;
  for (std::size_t i = 0; i < m_Stars.size(); ++i)
    if (m_Stars[i]) m_Stars[i]->SetSprite(static_cast<int>(i) < count ? m_Enable : m_Disable);
  GameManager::Instance()->GradeGame(count);
}

void GradePanel::GradeIt() { GameManager::Instance()->GradeGame(m_StarCount); }

void GradePanel::GradeLater() { Close(nullptr, 0.0f); }

// ---------------------------------------------------------------------------------------------
// GameOverWatch

void GameOverWatch::Open(CallBack /*callBack*/, float /*dealy*/) {
  // Both arguments are ignored, and a call outside the home and game over screens does nothing.
  if (!GameUIManager::Instance()->IsHomeOrGmaeOver()) return;
  Refresh();
  m_Dealy = 0.0f;
  FadeIn(nullptr);
  if (m_chrysanthemum) {
    // The spin loops without end, so an earlier one has to be killed or a second Open would leave
    // two turning the same object.
    loadingTweener.Kill();
    m_chrysanthemum->transform.localEulerAngles = engine::Vec3::zero();
    // FastBeyond360 makes the full turn count; by the shortest way, -360 degrees would be no
    // movement. Starting from zero lets each loop join the last without a jump.
    loadingTweener = engine::DOLocalRotate(m_chrysanthemum, {0.0f, 0.0f, -360.0f}, kSpinSeconds,
                                           engine::RotateMode::FastBeyond360)
                         .SetEase(ease)
                         .SetLoops(-1, engine::LoopType::Restart);
  }
  SetActive(m_loading, true);
  SetActive(m_close, false);
  m_bfetch = true;
  SetText(m_fetchTip, Localization::Instance()->GetLable("WATCHTIP"));
  // Stopped by name first, so an earlier Open cannot show the close button too soon or leave a
  // second poll running.
  for (const char* name : {"showCloseBtn", "fetchVideo"}) StopCoroutine(name);
  StartCoroutine("showCloseBtn", showCloseBtn());
  StartCoroutine("fetchVideo", fetchVideo());
}

engine::Routine GameOverWatch::showCloseBtn() {
  co_await engine::Seconds(kCloseButtonDelay);
  SetActive(m_close, true);
}

engine::Routine GameOverWatch::fetchVideo() {
  while (true) {
    // The flag is tested first, so the ad manager is no longer asked once a video has been ready.
    // The loop has no end of its own and runs until Close stops it.
    if (m_bfetch && RewardAdReady()) m_bfetch = false;
    co_await engine::NextFrame();
  }
}

void GameOverWatch::Close(CallBack /*callBack*/, float /*dealy*/) {
  // Neither the endless spin nor the polling stops by itself, so both are ended before the fade.
  loadingTweener.Kill();
  for (const char* name : {"showCloseBtn", "fetchVideo"}) StopCoroutine(name);
  m_Dealy = 0.0f;
  FadeOut(nullptr);
}

void GameOverWatch::OnClickCloseWatch() { GameUIManager::Instance()->CloseGameOverWatch(nullptr, 0.0f); }

// ---------------------------------------------------------------------------------------------
// LoadingPanel, LoadPanel

void LoadingPanel::Open(CallBack callBack, float dealy) {
  GameShow::Open(std::move(callBack), dealy);
  // The board takes no part while the panel is up; Close enables it again, so the two calls must
  // stay paired.
  if (GamePlayManager* board = GamePlayManager::Instance()) board->SetEnabled(false);
}

void LoadingPanel::Close(CallBack callBack, float dealy) {
  GameShow::Close(std::move(callBack), dealy);
  if (GamePlayManager* board = GamePlayManager::Instance()) board->SetEnabled(true);
}

void LoadingPanel::Show(CallBack callBack, float /*dealy*/) {
  Open(nullptr, 0.0f);
  // A second Show starts the wait afresh, and the callback of the first is then not run.
  StopCoroutine("delayClose");
  StartCoroutine("delayClose", delayClose(std::move(callBack)));
}

engine::Routine LoadingPanel::delayClose(CallBack callBack) {
  co_await engine::Seconds(m_ShowTime);
  // The callback given to Show runs through Close, not when the panel opens.
  Close(std::move(callBack), 0.0f);
}

void LoadPanel::Show(CallBack openCallBack, CallBack closeCallBack) {
  if (openCallBack) openCallBack();
  m_ShowTimer = 0.0f;
  GameShow::Show();
  m_Show = true;
  DebugManager::Instance()->Log("-------------SHOW");
  // The tween can finish after the panel is gone, so the callback holds a checked reference
  // instead of this.
  engine::Ref<LoadPanel> self(this);
  // A move of no length to the present position, used for its completion callback, which clears
  // m_Show and so stops the dots.
  engine::DOLocalMove(gameObject(), transform().localPosition, 0.0f).OnComplete([self] {
    DebugManager::Instance()->Log("-------------SHOW complete");
    if (LoadPanel* panel = self.get()) panel->m_Show = false;
  });
  Close(std::move(closeCallBack), 0.0f);
}

void LoadPanel::Update() {
  if (!m_Show) return;
  static constexpr const char* kDots[] = {".", "..", "..."};
  // The label is looked up and set when the number of dots changes, not every frame.
  if (count != shownCount_) {
    shownCount_ = count;
    SetText(m_Text, Localization::Instance()->GetLable("LOAD") + kDots[count % 3]);
  }
  m_ShowTimer += engine::Time::deltaTime();
  if (m_ShowTimer >= m_ShowIntervale) {
    m_ShowTimer = 0.0f;
    // Runs 0, 1, 2 and back to 0: one, two, then three dots, moving on after each m_ShowIntervale.
    count = (count + 1) % 3;
  }
}
