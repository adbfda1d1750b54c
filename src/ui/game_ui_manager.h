// GameUIManager: holds one instance of each shooter panel and opens and closes them.
//
//   Init()                               tutorial hand Init; Init() on home, continue, pause,
//                                        game-over, pop, achievement and video-waiting panels
//   OpenHomePanel(cb, dealy)             home Open(cb, 0); video-waiting overlay Close
//   OpenGameOverPanel(cb, dealy)         game-over Open(cb, dealy); video-waiting overlay Close
//   OpenContinuePanel, OpenPasuePanel, OpenPopPanel, OpenAchievementPanel, OpenGameOverWatch
//   CloseGameOverWatch(cb, dealy)
//   SetAchievementText(txt)              the achievement panel's text
//   CloseCurrentPanel(cb, dealy)         Close(cb, dealy) on each shown of home, continue, pause,
//                                        game-over, pop, achievement (cb runs once per panel)
//   UIState()                            any of the counted panels shown
//   IsHomeOrGmaeOver(), IsHomeState(), ISPopOpen(), GetHomePanel()
//   TimerState(state)                    the continue panel's count-down runs or stops
//   ShowCourse(), HideCourse(), StopCourse()   tutorial hand: show+play; stop+hide; stop
//   ShowGameOverMoneyAnim(isDouble, num) coin flight: the children of m_CoinImage fly to the
//                                        coin counter (m_CoinTarget) and hide again
// Missing panels are skipped (and count as not shown).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/mono_singleton.h"
#include "player/board_state.h"
#include "ui/game_panels.h"

class Course;

class GameUIManager : public Toolkit::MonoSingleton<GameUIManager>, public GameOverMoneyAnim {
 public:
  using CallBack = std::function<void()>;

  Course* m_Course = nullptr;
  HomePanel* m_Home = nullptr;
  ContinuePanel* m_Continue = nullptr;
  PausePanel* m_Pause = nullptr;
  GameOverPanel* m_GameOver = nullptr;
  PopPanel* m_Pop = nullptr;
  AchievementPanel* m_Achievement = nullptr;
  GameOverWatch* m_gameOverWatch = nullptr;
  engine::GameObject* m_CoinImage = nullptr;   // parent of the flying coins
  engine::GameObject* m_CoinTarget = nullptr;  // where the coins fly to (home coin icon)

  void Init() override;

  void OpenHomePanel(CallBack callback, float dealy);
  void OpenGameOverPanel(CallBack callback, float dealy);
  void OpenContinuePanel(CallBack callback, float dealy);
  void OpenPasuePanel(CallBack callback, float dealy);
  void OpenPopPanel(CallBack callback, float dealy);
  void OpenAchievementPanel(CallBack callback, float dealy);
  void OpenGameOverWatch(CallBack callback, float dealy);
  void CloseGameOverWatch(CallBack callback, float dealy);
  void SetAchievementText(const std::string& txt);
  void CloseCurrentPanel(CallBack callback, float dealy);

  bool UIState() const;
  bool IsHomeOrGmaeOver() const;
  bool IsHomeState() const;
  bool ISPopOpen() const;
  engine::GameObject* GetHomePanel() const;
  void TimerState(bool state);

  void ShowCourse();
  void HideCourse();
  void StopCourse();

  void ShowGameOverMoneyAnim(bool isDouble, int num) override;

 private:
  // Home, continue, pause, game-over, pop, achievement: the panels UIState() counts.
  std::array<GameShow*, 6> CountedPanels() const;
};
