// GameUIManager: holds one instance of each shooter panel, opens and closes them for the rest
// of the game, answers whether any panel is shown, recolours the scene's texts for a skin and
// plays the coin flight.
//
//   Init()                               the colour map ("Json/ColorData"); tutorial hand Init;
//                                        Init() on the home, continue, pause, game-over, pop,
//                                        achievement and video-waiting panels; the store is built
//   OpenHomePanel(cb, dealy)             home Open(cb, 0); video-waiting overlay Close
//   OpenGameOverPanel(cb, dealy)         game-over Open(cb, dealy); video-waiting overlay Close
//   OpenContinuePanel, OpenPasuePanel, OpenPopPanel, OpenAchievementPanel, OpenStorePanel,
//   OpenGameOverWatch (cb, dealy)        Open on that panel
//   CloseStorePanel, CloseGameOverWatch  Close on that panel
//   OpenGradlePanel, CloseGradlePanel    nothing
//   ShowLoading(cb, dealy), ShowLoad(openCb, closeCb)   the two loading panels
//   SetAchievementText(txt)              the achievement panel's text
//   CloseCurrentPanel(cb, dealy)         Close(cb, dealy) on each shown of home, continue, pause,
//                                        game-over, pop, achievement (cb runs once per panel)
//   RefreshCurrentPanel()                Refresh on the first shown of home, pause, game-over
//   UIState()                            any of home, continue, pause, game-over, rating, load,
//                                        pop, store, achievement shown
//   IsHomeOrGmaeOver(), IsHomeState(), ISPopOpen(), GetHomePanel()
//   TimerState(state)                    the continue panel's count-down runs or stops
//   ShowCourse(), HideCourse(), StopCourse()   tutorial hand: show+play; stop+hide; stop
//   UseSkin(type)                        changeColor(type)
//   UnlockSkin(type)                     UnlockSkin on the store, home and game-over panels
//   StoreHit()                           the store's not-enough-coins hint, when it is shown
//   CloseWatchBtn()                      the watch-for-coins buttons of game over and home hide
//   changeColor(type)                    the 33 texts of m_textList and image 0 of m_imageList
//                                        from the colour row of the skin (errors logged, nothing
//                                        changed); then every text with a SkinTextColor takes its
//                                        member of the row
//   m_Level                              level mode's card; counted by UIState
//   ShowGameOverMoneyAnim(isDouble, num) coin flight: the children of m_CoinImage fly to the home
//                                        panel's coin icon; the home or game-over coins count up
//   OnClickComingTips()                  the coming-soon tip pops up for 1.8 s
// Missing panels are skipped (and count as not shown).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "core/skin_type.h"
#include "player/board_state.h"
#include "ui/color_data.h"
#include "ui/game_panels.h"

class Course;
class LevelPanel;
class StorePanel;
namespace engine {
class Image;
class Text;
}  // namespace engine

class GameUIManager : public Toolkit::MonoSingleton<GameUIManager>, public GameOverMoneyAnim {
 public:
  using CallBack = std::function<void()>;
  static constexpr std::size_t kRecolouredTexts = 33;  // texts of m_textList the colour table sets

  Course* m_Course = nullptr;
  HomePanel* m_Home = nullptr;
  ContinuePanel* m_Continue = nullptr;
  PausePanel* m_Pause = nullptr;
  GameOverPanel* m_GameOver = nullptr;
  StorePanel* m_Store = nullptr;
  GradePanel* m_Grade = nullptr;
  LoadingPanel* m_Loading = nullptr;
  LoadPanel* m_Load = nullptr;
  PopPanel* m_Pop = nullptr;
  AchievementPanel* m_Achievement = nullptr;
  GameOverWatch* m_gameOverWatch = nullptr;
  LevelPanel* m_Level = nullptr;               // level mode's mission and result card
  engine::GameObject* m_Comingtips = nullptr;  // the coming-soon tip
  engine::GameObject* m_CoinImage = nullptr;   // parent of the flying coins
  std::vector<engine::Text*> m_textList;       // the texts recoloured per skin, in table order
  std::vector<engine::Image*> m_imageList;     // the images recoloured per skin (one used)
  std::map<std::string, ColorData> colorMap;   // colour rows by key

  void Init() override;

  void OpenHomePanel(CallBack callback, float dealy);
  void OpenGameOverPanel(CallBack callback, float dealy);
  void OpenContinuePanel(CallBack callback, float dealy);
  void OpenPasuePanel(CallBack callback, float dealy);
  void OpenPopPanel(CallBack callback, float dealy);
  void OpenAchievementPanel(CallBack callback, float dealy);
  void OpenStorePanel(CallBack callback, float dealy);
  void CloseStorePanel(CallBack callback, float dealy);
  void OpenGameOverWatch(CallBack callback, float dealy);
  void CloseGameOverWatch(CallBack callback, float dealy);
  void OpenGradlePanel(CallBack /*callback*/, float /*dealy*/) {}
  void CloseGradlePanel(CallBack /*callback*/, float /*dealy*/) {}
  void ShowLoading(CallBack callback, float dealy);
  void ShowLoad(CallBack openCallBack, CallBack closeCallBack);
  void SetAchievementText(const std::string& txt);
  void CloseCurrentPanel(CallBack callback, float dealy);
  void RefreshCurrentPanel();

  bool UIState() const;
  bool IsHomeOrGmaeOver() const;
  bool IsHomeState() const;
  bool ISPopOpen() const;
  engine::GameObject* GetHomePanel() const;
  void TimerState(bool state);

  void ShowCourse();
  void HideCourse();
  void StopCourse();

  void UseSkin(SkinType type) { changeColor(type); }
  void UnlockSkin(SkinType type);
  void StoreHit();
  void CloseWatchBtn();
  void changeColor(SkinType type);

  void ShowGameOverMoneyAnim(bool isDouble, int num) override;
  void OnClickComingTips();
  void OnClickContinueHeart() {}
  void OnClickUnlockLevelMode() {}

 private:
  // Home, continue, pause, game-over, pop, achievement: the panels CloseCurrentPanel closes.
  std::array<GameShow*, 6> ClosedTogether() const;
  void LoadColorMap();
};
