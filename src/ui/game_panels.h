// The shooter's panels, each a GameShow held by GameUIManager. Their buttons call GameManager;
// their contents come from the player data and the board.
//
// HomePanel
//   Open(cb, dealy)        base opening; the buy hint (m_Red plays when a skin became affordable
//                          or none was bought since); m_btn at (0, 30) with a reward ad ready,
//                          else the watch button hidden and m_btn at (0, 120)
//   Close(cb, dealy)       fold the settings in; base closing; m_CloseCondition = affordable now
//   Refresh()              m_SettingBtns.Refresh(not shown); the coins and the best score
//   UnlockSkin(type)       m_BuyState; the badge stops; refresh when shown
//   NumAnim(num), CloseWatchBtn(), GetCoinPos()
//   Activation shows the red-envelope widget and, after 0.01 s, moves its two buttons to
//   GameManager::HomeRedAnchor. A press stops a running count-up.
// GameOverPanel
//   Open(cb, dealy)        refresh, fade in, TitleShow, the buy hint or the two pulses (share after
//                          1 s for 5 s, restart after 10 s without end); watch button by the ads
//   Close(cb, dealy)       fold in, pulses stop, base closing, m_DoubleMoney hidden, m_CloseCondition
//   Refresh()              score, best, badge, m_NoAD, coins, coins of this game ("+N"), fold-out
//   NumAnim(isDouble, num), CloseWatchBtn(), TitleShow(), TitleFade(), OnClickGameOverDoubleMoney()
// ContinuePanel            the count-down: m_WaitTime (5 s), the return-time image in the last
//                          m_ReturnTime (2 s), then GameManager::ContinueToGameOver; it waits while
//                          the board controller is disabled (loading panel) and while m_ShowTimer
//                          is off (a video plays)
// PausePanel               Refresh: the board's score and the switches; Continue(), Home(), Restart(), Rank()
// PopPanel                 Home(), Continue(), NewGame()
// AchievementPanel         SetText(txt); Continue()
// GradePanel               Init (m_StarCount 5), ChooseStar(count), GradeIt(), GradeLater()
// GameOverWatch            the video-waiting overlay: opens only over home or game over; spinner,
//                          "WATCHTIP", the close button after 3 s; "fetchVideo" watches for a video
// LoadingPanel             Open disables the board controller, Close enables it; Show(cb, dealy):
//                          open, m_ShowTime later close and cb
// LoadPanel                Show(openCb, closeCb): the localised "LOAD" with 1 to 3 dots
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/skin_type.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "ui/game_show.h"
#include "ui/panel_buttons.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine
class RedHit;
class TextTweener;

// value with a comma between groups of three digits ("12,345"), as the coin counters show it.
std::string FormatThousands(int value);

class HomePanel : public engine::Behaviour<HomePanel, GameShow> {
 public:
  static constexpr float kStartHeight = 56.9f;  // coin flight start height over this panel

  engine::Text* m_Money = nullptr;             // coin counter
  engine::Text* m_MaxScore = nullptr;          // best score (scene)
  SettingBtns* m_SettingBtns = nullptr;        // settings fold-out
  RedHit* m_Red = nullptr;                     // buy-hint badge
  engine::GameObject* m_coin = nullptr;        // coin icon: target of the coin flight
  engine::GameObject* m_WatchMoneyBtn = nullptr;
  engine::GameObject* m_btn = nullptr;         // the button group lifted when the watch button goes
  engine::GameObject* setting = nullptr;       // settings entry
  bool m_CloseCondition = false;
  bool m_BuyState = false;
  bool m_isNumAnim = false;
  int m_addMoney = 0;
  int m_moneyNum = 0;

  void Open(CallBack callBack, float dealy) override;
  void Close(CallBack callBack, float dealy) override;
  void Refresh() override;
  void UnlockSkin(SkinType type) override;
  void NumAnim(int num);
  void CloseWatchBtn();
  engine::Vec3 GetCoinPos() const;

  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine MoneyNumAnim();
  engine::Routine MoveRedButtonsHome();
  void ShowMoney(int value);
};

class GameOverPanel : public engine::Behaviour<GameOverPanel, GameShow> {
 public:
  static constexpr float kStartHeight = 31.8f;  // coin flight start height over this panel

  engine::Text* m_Score = nullptr;
  engine::Text* m_MaxScore = nullptr;
  SettingBtns* m_SettingBtns = nullptr;
  RedHit* m_Red = nullptr;
  engine::Text* m_Money = nullptr;             // coins
  engine::Text* m_GetMoney = nullptr;          // coins of this game, "+N"
  TextTweener* m_Share = nullptr;              // pulse of the share button
  TextTweener* m_Restart = nullptr;            // pulse of the restart button
  engine::GameObject* m_DoubleMoney = nullptr;
  engine::GameObject* m_NoAD = nullptr;        // shown while ads are enabled
  engine::GameObject* m_WatchMoneyBtn = nullptr;
  engine::GameObject* m_btn = nullptr;
  engine::Text* m_Title = nullptr;             // "Game over"
  engine::GameObject* m_NewRecord = nullptr;   // shown when this game set the best score (scene)
  bool m_CloseCondition = false;
  bool m_BuyState = false;
  int m_isPlayingNumAnim = 0;                  // 0 none, 1 coins, 2 coins and coins of this game
  int m_addMoney = 0;
  int m_moneyNum = 0;
  int m_getMoneyNum = 0;

  void Open(CallBack callBack, float dealy) override;
  void Close(CallBack callBack, float dealy) override;
  void Refresh() override;
  void UnlockSkin(SkinType type) override;
  void NumAnim(bool isDouble, int num);
  void CloseWatchBtn();
  void TitleShow();
  void TitleFade();
  void OnClickGameOverDoubleMoney();

  void Update() override;

 private:
  engine::Routine MoneyNumAnim();
  void RefreshCounters();
  void StartPulses();
};

class ContinuePanel : public engine::Behaviour<ContinuePanel, GameShow> {
 public:
  static constexpr float BottumPosY = -300.0f;

  engine::Image* m_TimerImage = nullptr;        // fill = time left
  engine::GameObject* m_ReturnTimeImage = nullptr;  // shown in the last seconds
  engine::Text* m_TimerText = nullptr;          // whole seconds left (scene)
  float m_WaitTime = 5.0f;
  float m_ReturnTime = 2.0f;
  float m_Timer = 0.0f;
  bool m_ShowTimer = false;

  void Refresh() override;
  void Close(CallBack callBack, float dealy) override;
  void TimerState(bool state) { m_ShowTimer = state; }

  void Update() override;
};

class PausePanel : public engine::Behaviour<PausePanel, GameShow> {
 public:
  engine::Text* m_ScoreText = nullptr;
  FunctionBtns* m_FunctionBtns = nullptr;  // the sound and vibration switches (scene)

  void Refresh() override;
  void Continue();
  void Home();
  void Restart();
  void Rank();
};

class PopPanel : public engine::Behaviour<PopPanel, GameShow> {
 public:
  engine::GameObject* m_Root = nullptr;
  engine::GameObject* m_Bg = nullptr;

  void Home();
  void Continue();
  void NewGame();
};

class AchievementPanel : public engine::Behaviour<AchievementPanel, GameShow> {
 public:
  engine::Text* m_textTip = nullptr;  // the message (found below when unset)

  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void SetText(const std::string& txt);
  void Continue();
};

class GradePanel : public engine::Behaviour<GradePanel, GameShow> {
 public:
  int m_StarCount = 5;
  std::vector<engine::Image*> m_Stars;
  std::shared_ptr<engine::Sprite> m_Enable;
  std::shared_ptr<engine::Sprite> m_Disable;

  void Init() override;
  void ChooseStar(int count);
  void GradeIt();
  void GradeLater();
};

class GameOverWatch : public engine::Behaviour<GameOverWatch, GameShow> {
 public:
  static constexpr float kCloseButtonDelay = 3.0f;  // the close button shows after this
  static constexpr float kSpinSeconds = 2.0f;       // one turn of the spinner

  engine::GameObject* m_close = nullptr;
  engine::Text* m_fetchTip = nullptr;
  engine::GameObject* m_loading = nullptr;
  engine::GameObject* m_chrysanthemum = nullptr;   // the spinner
  engine::Tween loadingTweener;
  engine::Ease ease = engine::Ease::Linear;
  bool m_bfetch = false;

  void Open(CallBack callBack, float dealy) override;
  void Close(CallBack callBack, float dealy) override;
  void OnClickCloseWatch();

 private:
  engine::Routine showCloseBtn();
  engine::Routine fetchVideo();
};

class LoadingPanel : public engine::Behaviour<LoadingPanel, GameShow> {
 public:
  float m_ShowTime = 1.0f;

  void Open(CallBack callBack, float dealy) override;
  void Close(CallBack callBack, float dealy) override;
  void Show(CallBack callBack, float dealy);
  using GameShow::Show;

 private:
  engine::Routine delayClose(CallBack callBack);
};

class LoadPanel : public engine::Behaviour<LoadPanel, GameShow> {
 public:
  engine::Text* m_Text = nullptr;
  float m_ShowTime = 1.0f;
  bool m_Show = false;
  int count = 0;
  float m_ShowIntervale = 0.3f;
  float m_ShowTimer = 0.0f;

  void Show(CallBack openCallBack, CallBack closeCallBack);
  using GameShow::Show;
  // The text is made again only when the dots change (a new language shows at the next change).
  void Update() override;

 private:
  int shownCount_ = -1;  // the dots the text shows; -1 = none yet
};
