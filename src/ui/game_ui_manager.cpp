/*
 * Gives the game one place to open, close, query and recolour its panels. Requests are handed on
 * to the panel concerned, which animates itself, and the state queries read that panel's UIState.
 * A panel that is not set is skipped. Init has to run before changeColor, since it fills colorMap
 * from the colour table, and it puts the panels it lists into their starting state. The coin
 * flight and the coming-soon tip are tweened here directly, on objects outside the panels.
 */
#include "ui/game_ui_manager.h"

#include <algorithm>
#include <utility>

#include "core/debug_manager.h"
#include "core/tool.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/audio_manager.h"
#include "feedback/course.h"
#include "ui/level_panel.h"
#include "ui/skin_text_color.h"
#include "ui/store_panel.h"

namespace {

// False for an unset panel, and also from the moment a closing starts, while the panel is still
// fading out.
bool Shown(const GameShow* panel) { return panel && panel->UIState(); }

// Without a panel the callback is dropped, not run at once, so a step chained to it does not
// happen.
void OpenPanel(GameShow* panel, GameUIManager::CallBack callback, float dealy) {
  if (panel) panel->Open(std::move(callback), dealy);
}

void ClosePanel(GameShow* panel, GameUIManager::CallBack callback, float dealy) {
  if (panel) panel->Close(std::move(callback), dealy);
}

// The coming-soon tip: up in 0.4 s, held 1 s, down in 0.4 s.
constexpr float kTipScaleSeconds = 0.4f;
constexpr float kTipHoldSeconds = 1.0f;
// The coin flight.
constexpr float kCoinFlightSeconds = 1.0f;
constexpr float kCoinFlightStagger = 0.1f;
constexpr float kCoinFlightStartX = 100.0f;
constexpr float kCoinFlightEndScale = 0.5f;

}  // namespace

void GameUIManager::Init() {
  MonoSingleton::Init();
  LoadColorMap();
  if (m_Course) m_Course->Init();
  for (GameShow* panel : std::initializer_list<GameShow*>{m_Home, m_Continue, m_Pause, m_GameOver, m_Pop,
                                                          m_Achievement, m_gameOverWatch})
    if (panel) panel->Init();
  // The store builds its entries once, here, so that it opens at once later.
  if (m_Store) m_Store->Init();
}

void GameUIManager::LoadColorMap() {
  // Cleared first, so a failed load leaves an empty map. changeColor then finds no row, logs an
  // error and leaves the colours alone.
  colorMap.clear();
  std::optional<ColorDataJson> table = ReadJson::GetT<ColorDataJson>("ColorData");
  if (!table || !table->Data) {
    engine::Log::Warning("GameUIManager: the colour table \"Json/ColorData\" is missing; texts keep their colours");
    return;
  }
  // try_emplace leaves an existing entry untouched and reports false, which is how the first of
  // two rows with one key wins.
  for (const ColorData& row : *table->Data)
    if (!colorMap.try_emplace(row.Key, row).second)
      engine::Log::Warning("GameUIManager: colour row " + row.Key + " listed twice; the first one is used");
}

void GameUIManager::OpenHomePanel(CallBack callback, float dealy) {
  OpenPanel(m_Home, std::move(callback), 0.0f);
  // The video-waiting overlay ignores callback and delay.
  ClosePanel(m_gameOverWatch, nullptr, dealy);
}

void GameUIManager::OpenGameOverPanel(CallBack callback, float dealy) {
  OpenPanel(m_GameOver, std::move(callback), dealy);
  ClosePanel(m_gameOverWatch, nullptr, dealy);
}

void GameUIManager::OpenContinuePanel(CallBack callback, float dealy) { OpenPanel(m_Continue, std::move(callback), dealy); }
void GameUIManager::OpenPasuePanel(CallBack callback, float dealy) { OpenPanel(m_Pause, std::move(callback), dealy); }
void GameUIManager::OpenPopPanel(CallBack callback, float dealy) { OpenPanel(m_Pop, std::move(callback), dealy); }
void GameUIManager::OpenAchievementPanel(CallBack callback, float dealy) {
  OpenPanel(m_Achievement, std::move(callback), dealy);
}
void GameUIManager::OpenStorePanel(CallBack callback, float dealy) { OpenPanel(m_Store, std::move(callback), dealy); }
void GameUIManager::CloseStorePanel(CallBack callback, float dealy) { ClosePanel(m_Store, std::move(callback), dealy); }
void GameUIManager::OpenGameOverWatch(CallBack callback, float dealy) {
  OpenPanel(m_gameOverWatch, std::move(callback), dealy);
}
void GameUIManager::CloseGameOverWatch(CallBack callback, float dealy) {
  ClosePanel(m_gameOverWatch, std::move(callback), dealy);
}

void GameUIManager::ShowLoading(CallBack callback, float dealy) {
  if (m_Loading) m_Loading->Show(std::move(callback), dealy);
}

void GameUIManager::ShowLoad(CallBack openCallBack, CallBack closeCallBack) {
  if (m_Load) m_Load->Show(std::move(openCallBack), std::move(closeCallBack));
}

void GameUIManager::SetAchievementText(const std::string& txt) {
  if (m_Achievement) m_Achievement->SetText(txt);
}

void GameUIManager::CloseCurrentPanel(CallBack callback, float dealy) {
  // The callback is copied, not moved, because several panels may be shown. Each shown one
  // receives it: with pause and pop both shown it is handed out twice, with none shown it is not
  // called.
  for (GameShow* panel : ClosedTogether())
    if (Shown(panel)) panel->Close(callback, dealy);
}

void GameUIManager::RefreshCurrentPanel() {
  // Only the first shown panel in this order is refreshed.
  for (GameShow* panel : std::initializer_list<GameShow*>{m_Home, m_Pause, m_GameOver}) {
    if (!Shown(panel)) continue;
    panel->Refresh();
    return;
  }
}

std::array<GameShow*, 6> GameUIManager::ClosedTogether() const {
  return {m_Home, m_Continue, m_Pause, m_GameOver, m_Pop, m_Achievement};
}

// The loading panel and the video-waiting overlay are not in this list, so either of them alone
// does not make the answer true.
bool GameUIManager::UIState() const {
  for (const GameShow* panel : std::initializer_list<const GameShow*>{
           m_Home, m_Continue, m_Pause, m_GameOver, m_Grade, m_Load, m_Pop, m_Store, m_Achievement, m_Level})
    if (Shown(panel)) return true;
  return false;
}

bool GameUIManager::IsHomeOrGmaeOver() const { return Shown(m_GameOver) || Shown(m_Home); }
bool GameUIManager::IsHomeState() const { return Shown(m_Home); }
bool GameUIManager::ISPopOpen() const { return Shown(m_Pop); }
engine::GameObject* GameUIManager::GetHomePanel() const { return m_Home ? m_Home->gameObject() : nullptr; }

void GameUIManager::TimerState(bool state) {
  if (m_Continue) m_Continue->m_ShowTimer = state;
}

void GameUIManager::ShowCourse() {
  if (!m_Course) return;
  m_Course->Show();
  m_Course->Play();
}

void GameUIManager::HideCourse() {
  if (!m_Course) return;
  m_Course->Stop();
  m_Course->Hide();
}

void GameUIManager::StopCourse() {
  if (m_Course) m_Course->Stop();
}

void GameUIManager::UnlockSkin(SkinType type) {
  // Hidden panels are told as well; each decides for itself what to update while it is not shown.
  for (GameShow* panel : std::initializer_list<GameShow*>{m_Store, m_Home, m_GameOver})
    if (panel) panel->UnlockSkin(type);
}

void GameUIManager::StoreHit() {
  if (Shown(m_Store)) m_Store->ShowHit();
}

void GameUIManager::CloseWatchBtn() {
  if (m_GameOver) m_GameOver->CloseWatchBtn();
  if (m_Home) m_Home->CloseWatchBtn();
}

// Recolours the listed texts, the first image and the SkinTextColor components from the row whose
// key is the skin type's name. Both checks come before the first SetColor, so a missing row or a
// short list changes nothing rather than half of the screen.
void GameUIManager::changeColor(SkinType type) {
  const std::string key(SkinTypeName(type));
  auto row = colorMap.find(key);
  if (row == colorMap.end()) {
    DebugManager::Instance()->LogError("changeTextColor colorMap hav not Key" + key);
    return;
  }
  // The loop below indexes m_textList up to kRecolouredTexts - 1 and m_imageList at 0, so shorter
  // lists must stop here. Extra texts are accepted and keep their colour.
  if (m_textList.size() < kRecolouredTexts || m_imageList.empty()) {
    DebugManager::Instance()->LogError("changeTextColor list 组件数量异常");
    return;
  }
  // The member each text of m_textList takes, by position.
  static constexpr std::array<ColorData::Member, kRecolouredTexts> kTextMembers = {
      &ColorData::AchieveText,  &ColorData::Continue,      &ColorData::GamingCurScore, &ColorData::GamingHit,
      &ColorData::GamingHitScore, &ColorData::GamingScore, &ColorData::GradeText,      &ColorData::HomeGetMoney,
      &ColorData::HomeMoney,    &ColorData::Loading,       &ColorData::OverCurScore,   &ColorData::OverGetMoney,
      &ColorData::OverMoney,    &ColorData::OverScore,     &ColorData::OverShare,      &ColorData::PauseContinue,
      &ColorData::PauseHead,    &ColorData::PauseText,     &ColorData::PauseTry,       &ColorData::PopContinue,
      &ColorData::PopNew,       &ColorData::Tips,          &ColorData::Watch,          &ColorData::HomeLevelBtn,
      &ColorData::OverLevelBtn, &ColorData::PauseScore,    &ColorData::PauseText,      &ColorData::PauseText,
      &ColorData::OverWatchMoney, &ColorData::WatchAdFree, &ColorData::WatchAdFree,    &ColorData::WatchAdTip,
      &ColorData::WatchAdTip};
  const ColorData& colours = row->second;
  // Position is the only link between a text and its colour: entry 0 takes AchieveText, entry 8
  // HomeMoney, and entries 17, 26 and 27 share PauseText. Reordering m_textList therefore needs
  // the same change in kTextMembers. Raising kRecolouredTexts needs new members too, as array
  // slots left out become null member pointers that must not be used. An empty slot in m_textList
  // is skipped.
  for (std::size_t i = 0; i < kRecolouredTexts; ++i)
    if (engine::Text* text = m_textList[i]) text->SetColor(tool::HexcolorTofloat(colours.*kTextMembers[i]));
  if (engine::Image* image = m_imageList[0]) image->SetColor(tool::HexcolorTofloat(colours.Loading));
  // These components pick their colour from the row themselves, so a text carrying one needs no
  // place in m_textList.
  for (SkinTextColor* follower : engine::FindObjectsOfType<SkinTextColor>(true)) follower->Apply(colours);
}

void GameUIManager::ShowGameOverMoneyAnim(bool isDouble, int num) {
  // Read once, so that the counter and the start height of the flight belong to the same panel.
  const bool home = IsHomeState();
  if (home && m_Home) {
    m_Home->NumAnim(num);
  } else if (m_GameOver) {
    m_GameOver->NumAnim(isDouble, num);
  }
  // The counter above runs even when there are no coins to fly.
  if (!m_CoinImage) return;
  const float startHeight = home ? HomePanel::kStartHeight : GameOverPanel::kStartHeight;
  const engine::Vec3 start{kCoinFlightStartX, startHeight, 0.0f};
  // The target is a position for DOMove, while start is local to m_CoinImage, so the two must not
  // be compared or swapped. Without a home panel the coins fly to m_CoinImage itself.
  const engine::Vec3 target = m_Home ? m_Home->GetCoinPos() : m_CoinImage->transform.position();
  for (int i = 0; i < m_CoinImage->childCount(); ++i) {
    engine::GameObject* coin = m_CoinImage->GetChild(i);
    coin->SetActive(true);
    coin->transform.localPosition = start;
    // The previous flight left the coin at kCoinFlightEndScale, so its size is restored before it
    // flies again.
    coin->transform.localScale = engine::Vec3::one();
    // Coins leave one after another: the fourth (i = 3) waits 0.3 s and lands at 1.3 s.
    const float delay = kCoinFlightStagger * static_cast<float>(i);
    engine::DOScale(coin, kCoinFlightEndScale, kCoinFlightSeconds).SetEase(engine::Ease::InOutCubic).SetDelay(delay);
    engine::DOMove(coin, target, kCoinFlightSeconds)
        .SetEase(engine::Ease::InOutCubic)
        .SetDelay(delay)
        .OnComplete([coin, start] {
          // Runs per coin, so the sound repeats with each landing. coin and start are captured by
          // value because this happens long after the function has returned.
          AudioManager::Instance()->PlayMoneyAudio();
          coin->SetActive(false);
          coin->transform.localPosition = start;
        });
  }
}

void GameUIManager::OnClickComingTips() {
  engine::GameObject* tip = m_Comingtips;
  if (!tip) return;
  tip->SetActive(true);
  // A new press cancels the running animation and starts over from scale zero. Without this, a
  // press 1.5 s after the first would have its tip hidden at 1.8 s, when the first one's shrinking
  // ends.
  engine::DOTween::Kill(tip);
  tip->transform.localScale = engine::Vec3::zero();
  engine::DOScale(tip, 1.0f, kTipScaleSeconds).OnComplete([tip] {
    // Created only once the growing is done, so the hold time counts from full size and one scale
    // tween at a time acts on the tip.
    engine::DOScale(tip, 0.0f, kTipScaleSeconds).SetDelay(kTipHoldSeconds).OnComplete([tip] { tip->SetActive(false); });
  });
}
