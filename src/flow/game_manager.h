// GameManager: the flow controller of the shooter scene. It moves the game between its screens
// (home, waiting to start, tutorial, play, pause, the continue offer, game over, the store,
// level mode) by calling the board, the player data, the panel manager and the ad facade; it
// owns no game rule of its own.
//
// Start-up (at creation): multi-touch off, 30 fps, Init of the skins, player data, level data, board
// and panel manager, in that order; the first-launch marker. Start: the saved board is reloaded
// and the home panel opens; when it is up the board shows behind it.
// Every frame: the first-touch marker; the mode buttons follow the configuration while home shows.
//
// Modes and games
//   ChooseGame(num)        1: the shooter (showGame[1]), 0: the classic scene (showGame[0]);
//                          always tracks "ChooseGame" {"game": num}
//   GameStart(mode)        a shooter game in mode (0 normal, 1 hard, 2 level mode), or the classic
//                          scene when isReal2048
//   GameRestart(), GameHome(), PuaseHome()
//   StopCourse(), CompleteCourse()      the tutorial hand, from the board
// Pause
//   GamePause(), GamePlay(), PauseContinue(), PauseRank()
// The end of a game
//   OpenContinuePanel()    board ContinueWait; the screenshot; then the continue panel
//   WatchAD()              the reward video "WatchAD" to continue, else ContinueToGameOver
//   ContinueGame()         the continue is granted: once per offer, however often it is asked
//   ContinueToGameOver()   the offer ends without a continue (once per offer)
//   GameOver()             saved as finished, board GameOver, the screenshot, the game-over panel
//   RewardVideoEnd(state), RewardVideoGetMoney(state)
// Coins, ads and pop-ups
//   OnClickOpenWatch()     reward video "OnClickOpenWatch" for WatchVideoMoney coins
//   ShowVideo()            the loading panel, then the interstitial "ShowVideo"
//   PopGameHome(), PopContinueGame(), PopNewGame(), AchievementContinue()
// Skins and store (game_manager_skins.cpp)
//   UseSkin(type)          records the skin in the player data, re-dresses the scene's images by
//                          sprite name, recolours the texts; closes the store
//   UnlockSkin(type, price)  buys and uses the skin, or plays the store's hint
//   GameStore(), CloseGameStore()
// Options and rating
//   GamePhoneShake(), GameNOPhoneShake(), GameAudio(), GameNoAudio(), AdBlock(state)
//   GradeGame(stars), Grade()            Grade logs "评价调用" on every 5th counted game; false
//   ResetRedPos()          restarts FixRedPacketPosition
//   GameShare(), OpenPauseAd()           nothing
// Level mode (game_manager_levels.cpp)
//   StartLevel()           the stored level prepared; its mission card opens over the home screen
//   BeginLevel()           the card closes and the level's board waits for its first shot
//   LevelCompleted()       the reward is paid, the next level unlocked, the completion card opens
//   LevelFailed(reason)    the failure card opens (board full, time up)
//   NextLevel(), RetryLevel(), LevelHome()   buttons of the level card
// Desktop habits (game_manager_keys.cpp)
//   Escape goes back (closes a panel, pauses a game, quits from home); P pauses; the game
//   pauses when the window loses focus. Before a first configuration is chosen (the loading
//   cover is up) only Escape acts: it quits.
// Saving: OnApplicationPause and OnApplicationQuit save a game whose board is in play (state 0),
// or with m_Resume set an abandoned one; level games are not kept (they restart).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/mono_singleton.h"
#include "core/skin_type.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasScaler;
class Text;
}  // namespace engine

class GameManager : public Toolkit::MonoSingleton<GameManager> {
 public:
  static inline int WatchVideoMoney = 25;  // coins for a reward video outside a game

  // The scene references, handed in at creation (the start-up at creation needs them).
  struct SceneRefs {
    std::shared_ptr<engine::GameObject> SkinTemplate;
    std::shared_ptr<engine::GameObject> BrickTemplate;
    engine::GameObject* RedAnchor = nullptr;
    engine::GameObject* HomeRedAnchor = nullptr;
    engine::Text* ContinueCountText = nullptr;
    engine::GameObject* classicPlayBtn = nullptr;
    engine::GameObject* createNewPlayBtn = nullptr;
  };

  GameManager() = default;
  explicit GameManager(const SceneRefs& refs)
      : SkinTemplate(refs.SkinTemplate),
        BrickTemplate(refs.BrickTemplate),
        RedAnchor(refs.RedAnchor),
        HomeRedAnchor(refs.HomeRedAnchor),
        ContinueCountText(refs.ContinueCountText),
        classicPlayBtn(refs.classicPlayBtn),
        createNewPlayBtn(refs.createNewPlayBtn) {}

  std::shared_ptr<engine::GameObject> SkinTemplate;    // store entry template (scene)
  std::shared_ptr<engine::GameObject> BrickTemplate;   // brick template (scene)
  engine::CanvasScaler* redCanvas = nullptr;           // the red-envelope canvas (found when unset)
  engine::GameObject* GetAd = nullptr;                 // watch-ad envelope button
  engine::GameObject* Getcash = nullptr;               // cash envelope button
  engine::GameObject* RedAnchor = nullptr;             // red-envelope buttons during play
  engine::GameObject* HomeRedAnchor = nullptr;         // red-envelope buttons at home
  engine::Text* ContinueCountText = nullptr;           // continues left after the one on offer
  engine::GameObject* classicPlayBtn = nullptr;        // classic mode play button
  engine::GameObject* createNewPlayBtn = nullptr;      // shooter mode play button
  SkinType m_Type = SkinType::Wooden;                  // skin applied to the scene
  bool m_Resume = false;                               // pause and quit also save outside a game
  bool m_OpenRank = false;                             // set by the pause panel's rank button

  // The brick template to copy: BrickTemplate, else the registered "Brick", else a default.
  const std::shared_ptr<engine::GameObject>& GetBrickTemplate();

  // Modes and games.
  void ChooseGame(int num);
  void GameStart(int mode);
  void GameRestart();
  void GameHome();
  void PuaseHome();
  void StopCourse();
  void CompleteCourse();

  // Pause.
  void GamePause();
  void GamePlay();
  void PauseContinue() { GamePlay(); }
  void PauseRank() { m_OpenRank = true; }

  // The end of a game.
  void OpenContinuePanel();
  void WatchAD();
  void ContinueGame();
  void ContinueToGameOver();
  void GameOver();
  void RewardVideoEnd(bool state);
  void RewardVideoGetMoney(bool state);

  // Coins, ads and pop-ups.
  void OnClickOpenWatch();
  void ShowVideo();
  void PopGameHome();
  void PopContinueGame();
  void PopNewGame();
  void AchievementContinue();

  // Skins and store.
  void UseSkin(SkinType type);
  void UnlockSkin(SkinType type, int price);
  void GameStore();
  void CloseGameStore();

  // Options and rating.
  void GamePhoneShake();
  void GameNOPhoneShake();
  void GameAudio();
  void GameNoAudio();
  void AdBlock(bool state);
  void GradeGame(int starCount);
  bool Grade();
  void ResetRedPos();
  void GameShare() {}
  void OpenPauseAd() {}

  // Level mode.
  void StartLevel();
  void BeginLevel();
  void LevelCompleted();
  void LevelFailed(const std::string& reason);
  void NextLevel();
  void RetryLevel();
  void LevelHome();

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 protected:
  void OnAwake() override;

 private:
  // The states of a game under way: the player aims, or the board resolves what was shot.
  static bool InPlay();
  void SaveOnPauseOrQuit(const char* logLine);
  engine::Routine FixRedPacketPosition();
  void OpenGameOverPanelThen(const char* interstitialKey);
  void HandleKeys();
  void SetOption(bool& option, bool value);
  void ApplySkin();  // m_Type's palette, pictures by name, text colours, bricks

  bool offerOpen_ = false;  // a continue offer is on screen and not yet answered
};
