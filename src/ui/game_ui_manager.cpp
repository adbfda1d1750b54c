#include "ui/game_ui_manager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/tween/tween.h"
#include "feedback/audio_manager.h"
#include "feedback/course.h"

namespace {

bool Shown(const GameShow* panel) { return panel && panel->UIState(); }

void OpenPanel(GameShow* panel, GameUIManager::CallBack callback, float dealy) {
  if (panel) panel->Open(std::move(callback), dealy);
}

}  // namespace

void GameUIManager::Init() {
  MonoSingleton::Init();
  if (m_Course) m_Course->Init();
  for (GameShow* panel : CountedPanels())
    if (panel) panel->Init();
  if (m_gameOverWatch) m_gameOverWatch->Init();
}

void GameUIManager::OpenHomePanel(CallBack callback, float dealy) {
  OpenPanel(m_Home, std::move(callback), 0.0f);
  // The video-waiting overlay ignores callback and delay.
  if (m_gameOverWatch) m_gameOverWatch->Close(nullptr, dealy);
}

void GameUIManager::OpenGameOverPanel(CallBack callback, float dealy) {
  OpenPanel(m_GameOver, std::move(callback), dealy);
  if (m_gameOverWatch) m_gameOverWatch->Close(nullptr, dealy);
}

void GameUIManager::OpenContinuePanel(CallBack callback, float dealy) { OpenPanel(m_Continue, std::move(callback), dealy); }
void GameUIManager::OpenPasuePanel(CallBack callback, float dealy) { OpenPanel(m_Pause, std::move(callback), dealy); }
void GameUIManager::OpenPopPanel(CallBack callback, float dealy) { OpenPanel(m_Pop, std::move(callback), dealy); }
void GameUIManager::OpenAchievementPanel(CallBack callback, float dealy) {
  OpenPanel(m_Achievement, std::move(callback), dealy);
}
void GameUIManager::OpenGameOverWatch(CallBack callback, float dealy) {
  OpenPanel(m_gameOverWatch, std::move(callback), dealy);
}
void GameUIManager::CloseGameOverWatch(CallBack callback, float dealy) {
  if (m_gameOverWatch) m_gameOverWatch->Close(std::move(callback), dealy);
}

void GameUIManager::SetAchievementText(const std::string& txt) {
  if (m_Achievement) m_Achievement->SetText(txt);
}

void GameUIManager::CloseCurrentPanel(CallBack callback, float dealy) {
  for (GameShow* panel : CountedPanels())
    if (Shown(panel)) panel->Close(callback, dealy);
}

std::array<GameShow*, 6> GameUIManager::CountedPanels() const {
  return {m_Home, m_Continue, m_Pause, m_GameOver, m_Pop, m_Achievement};
}

bool GameUIManager::UIState() const {
  const auto panels = CountedPanels();
  return std::any_of(panels.begin(), panels.end(), Shown);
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

void GameUIManager::ShowGameOverMoneyAnim(bool /*isDouble*/, int /*num*/) {
  if (!m_CoinImage) return;
  const float startHeight = IsHomeState() ? 56.9f : 31.8f;
  const engine::Vec3 start{100.0f, startHeight, 0.0f};
  const engine::Vec3 target = m_CoinTarget ? m_CoinTarget->transform.position() : m_CoinImage->transform.position();
  for (int i = 0; i < m_CoinImage->childCount(); ++i) {
    engine::GameObject* coin = m_CoinImage->GetChild(i);
    coin->SetActive(true);
    coin->transform.localPosition = start;
    coin->transform.localScale = engine::Vec3::one();
    const float delay = 0.1f * static_cast<float>(i);
    engine::DOScale(coin, 0.5f, 1.0f).SetEase(engine::Ease::InOutCubic).SetDelay(delay);
    engine::DOMove(coin, target, 1.0f).SetEase(engine::Ease::InOutCubic).SetDelay(delay).OnComplete([coin, start] {
      AudioManager::Instance()->PlayMoneyAudio();
      coin->SetActive(false);
      coin->transform.localPosition = start;
    });
  }
}
