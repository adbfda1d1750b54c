// GamePlayManager: one game of the brick shooter: the board's state machine, the per-frame
// loop, aiming, the shot, the descent, the merge resolution between shots, the coin on the
// board, milestone messages, the clearing after an overflow and the continue.
//
// Flow controller entry points
//   Init()                           RefreshInitInfo(), then Hide()
//   RefreshInitInfo()                reloads the board from the player data
//   Show(), Hide()                   m_Content active / inactive
//   ChangeState(state)               sets the state; shows or hides the red-envelope widget
//   GameStartForWait()               start prompt and StartWait, or the tutorial
//   GamePlay(), GamePause(), WaitGameContinue(), GameOver(), GameHome()
//   ContinueGame()                   drops the rows below row 2 and lifts the board
// Play
//   NextValue()                      number of the next brick (weighted draw)
//   Selected(array, value)           shoots a brick of value into column array
//   CheckGameOver()                  end-of-board test; asks for the continue offer or the end
//   checkGameWin()                   level mode: the prepared mission is met (then the flow's
//                                    LevelCompleted); false in the other modes
// Level mode (game_play_level.cpp)
//   RefreshLevelInfo()               a new board from the prepared level: its picture, weights,
//                                    speed and time limit; the merge tally from zero
//   LevelTick()                      per frame in play: the clock; at 0 the flow's LevelFailed
//   RefreshHud()                     coins, and in level mode the mission and the clock
//   RefreshScore(), ShowScoreTweener(score, pos)
//   UseSkin(type)                    every brick and the preview take the skin's look
// Merge resolution
//   Check()                          one resolution pass, in these phases:
//     LandShot(money)                  the landed shot's push-back, hit sound and coin pick-up
//     ApplyDoublings()                 the last pass's centres double (score, push-back, big
//                                      numbers), its movers go; answers whether any brick went
//     CloseGaps(money)                 ... then the columns slide up: another pass follows
//     LargestNumber(overflow)          the largest number; a number above m_MaxValue becomes -1
//                                      (then SetDownSpeed, and ToBouns after an overflow)
//     CountNeighbours()                equal neighbours counted into m_ChangeList; false: none
//     Settle(largest)                  nothing merges: end test, coin, aiming, milestone
//     ChooseCentres()                  each brick becomes a centre (chain walk, sound, burst) or
//                                      moves into its partner (then shake, Tween, milestone)
//   recursionBrick(combine, self, ignore)   the chain walk of a centre
//   gaProcessBigNumCount(num)        red-envelope check and big-number counters
//   SetLevelUpContent(Leapfrogto), LevelUpTween()   the speed-up notice
//   PlayEffect(pos, num), PlayCombineAudio(times)
// In-play rewards
//   GiveMoney()                      places a coin after m_GiveMoneyForCombineTimes merges
//   RandomMoneyArray()               a column of at most 6 bricks for it; -1 when none has room
//   openAchievement(num)             milestone message for the big numbers
//   ToBouns()                        the clearing after an overflow
// Keys: Left/Right or A/D move the aim one column, Space or Enter shoots (unless Tab focused a
// button).
// Geometry
//   ColumnForLocalX(x)               the aiming column of a local x of the canvas
//   SlotX(column), SlotY(row)        a slot's position in the brick container
//   kEndLineY                        the end line (new bricks also start there)
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/brick_numbers.h"
#include "core/mono_singleton.h"
#include "core/skin_type.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/board_state.h"
#include "shooter/game_level_manger.h"

class Brick;
class GameDataManager;
class MoneyManager;
class Next;
namespace NewLogic::Config {
class GameConfig;
}
class TextTweener;
namespace engine {
class Canvas;
class Text;
class Image;
}  // namespace engine

class GamePlayManager : public Toolkit::MonoSingleton<GamePlayManager>, public BoardState {
 public:
  enum class GameState : int {
    None = 0,          // no game running (home screen)
    CourseHandle = 1,  // tutorial: waiting for the guided first shot
    StartWait = 2,     // waiting for the first shot, start prompt shown
    Handle = 3,        // aiming: the board sinks, the player may shoot
    Check = 4,         // one pass of merge resolution
    Tween = 5,         // waiting until no brick is moving
    Pause = 6,         // frozen (pause panel, milestone message, clearing)
    ContinueWait = 7,  // the continue offer is shown
    GameOver = 8,      // the game has ended
  };

  static constexpr float kSlot = 105.0f;          // distance between slots
  static constexpr int kMiddleColumn = kColumns / 2;  // the preview's column
  static constexpr float kEndLineY = -744.0f;     // the end line (and the launch line)
  static constexpr float kAimTop = 0.8f;          // presses above this viewport height are ignored
  static constexpr float kDescentBlend = 0.3f;    // per-frame blend of the root towards its target

  // The board's objects in the scene, filled by the scene builder; a missing one is skipped.
  struct SceneRefs {
    engine::GameObject* m_Content = nullptr;       // the whole board
    engine::Text* m_ScoreText = nullptr;           // score label
    engine::Text* m_MaxScoreText = nullptr;        // best-score label
    Next* m_Next = nullptr;                        // preview of the next brick
    engine::GameObject* m_ContentRoot = nullptr;   // the descending root
    engine::GameObject* m_Canvas = nullptr;        // canvas in which the finger is measured
    TextTweener* m_TextTweener = nullptr;          // the start prompt
    TextTweener* m_LevelUpTweenr = nullptr;        // the speed-up notice's text pulse
    engine::Text* m_LevelUpText = nullptr;         // the speed-up notice's text
    engine::Image* m_levelBg = nullptr;            // the speed-up notice's background
    engine::Canvas* m_Rect = nullptr;              // m_Canvas's canvas (looked up on first use)
    engine::Text* m_CoinText = nullptr;            // the player's coins during play
    engine::GameObject* m_LevelBar = nullptr;      // level mode: the mission and the clock
    engine::Text* m_MissionText = nullptr;         // level mode: the mission and its progress
    engine::Text* m_ClockText = nullptr;           // level mode: the time left
  };
  SceneRefs m_Scene;

  // The board's data.
  int m_Score = 0;                               // score of the running game
  int m_MaxScore = 0;                            // best score (from the player data)
  float m_HitValue = 0.0f;                       // push-back per landed shot
  bool m_Hit = false;                            // a shot's push-back is still due
  float m_DownValue = 0.0f;                      // current descent of the board
  float m_CombineValue = 0.0f;                   // push-back per merge step
  int m_MaxValue = kMaxBrickNumber;              // largest number a brick shows (scene)
  int m_MaxValueScore = kMaxValueScore;          // score for forming a number above it (scene)
  bool m_isOpenLevelUpTip = false;               // a speed-up notice is pending
  GameState m_State = GameState::None;           // board state
  float m_LevelTimeLeft = 0.0f;                  // level mode: seconds left (0: no limit)
  int m_GiveMoneyForCombineTimes = 15;           // merges before a coin is placed
  int m_CombineTimes = 0;                        // merges since the last coin
  int m_CombineOneTimes = 0;                     // merges caused by the current shot
  int m_LasetSelect = -1;                        // column of the last shot
  bool playLiHua = false;                        // the score passed the best score in this game
  std::vector<Brick*> m_ChangeList;              // bricks with equal neighbours in this pass
  std::map<int, std::vector<Brick*>> m_BricksDic;  // the board: column -> bricks, top row first
  std::map<int, int> m_BrickNumDic;              // per-number tally for every brick number
  int m_ContinueGame = 0;                        // continues left in this game
  bool m_Press = false;                          // a press that began in the aiming area is held
  float GameTime = 0.0f;                         // time of the last red-envelope check
  bool checkOnece = true;                        // false: one resolution pass is due

  // Properties.
  int GetMoney() const { return getMoney_; }
  void SetGetMoney(int value) { getMoney_ = value; }
  int Score() const { return m_Score; }
  int MaxSocre() const { return m_MaxScore; }
  float DownValue() const { return m_DownValue; }
  GameState State() const { return m_State; }
  const std::map<int, std::vector<Brick*>>& BricksDic() const { return m_BricksDic; }
  std::map<int, int>& BrickNumDic() { return m_BrickNumDic; }
  bool BoolContinueGame() const { return m_ContinueGame <= 0; }

  // BoardState: what the player data reads from the board.
  std::map<int, std::vector<int>> ColumnNumbers() const override;
  std::map<int, int> NumberTally() const override { return m_BrickNumDic; }
  float CurrentDownValue() const override { return m_DownValue; }
  int CollectedMoney() const override { return getMoney_; }
  void SetCollectedMoney(int value) override { getMoney_ = value; }
  void SetLevelUpContent(bool Leapfrogto) override;

  // Flow controller entry points.
  void Init() override;
  void RefreshInitInfo();
  void Show();
  void Hide();
  void ChangeState(GameState state);
  void GameStartForWait();
  void GamePlay();
  void GamePause();
  void WaitGameContinue();
  void GameOver();
  void GameHome();
  void ContinueGame();

  // Level mode.
  void RefreshLevelInfo();
  void LevelTick();
  void RefreshHud();

  // Play.
  int NextValue();
  void Selected(int array, int value);
  bool CheckGameOver();
  bool checkGameWin();
  void RefreshScore();
  void ShowScoreTweener(int score, engine::Vec3 pos);
  void UseSkin(SkinType type);

  // Merge resolution.
  void Check();
  void recursionBrick(Brick* combineBrick, Brick* selfBrick, Brick* ignoreBrick);
  void gaProcessBigNumCount(int num);
  void ProcessBigNumCount(int num, GameDataManager& data);  // the same with the player data at hand
  void LevelUpTween();
  void PlayEffect(engine::Vec3 pos, int num);
  void PlayCombineAudio(int times);

  // In-play rewards.
  void GiveMoney();
  int RandomMoneyArray();
  void openAchievement(int num);
  void ToBouns();

  // Geometry.
  static int ColumnForLocalX(float localX);
  static float SlotX(int column) { return -210.0f + kSlot * static_cast<float>(column); }
  static float SlotY(int row) { return -57.0f - kSlot * static_cast<float>(row); }

  void Update() override;

 protected:
  void OnDestroying() override;

 private:
  // The end of a reload: labels, the root, a fresh preview, no game running.
  void FinishReload();
  // Per-frame steps.
  void GameCheck();
  void Movement();
  void CourseHandle();
  void StartWait();
  void Handle();
  void Tween();
  // The phases of Check(), in order.
  void LandShot(MoneyManager& money);
  bool ApplyDoublings();
  void CloseGaps(MoneyManager& money);
  int LargestNumber(bool& overflow);
  bool CountNeighbours();
  void Settle(int largest);
  void ChooseCentres();
  // Shared steps of the three input handlers: the column under the pointer, and whether a
  // press began in the aiming area this frame.
  int AimColumn();
  bool PressInAimingArea();
  // Aims the preview at column while pressed; true on the frame the press ends.
  bool AimUntilRelease(int column);
  // Left/Right or A/D move the preview one column; the column to shoot into when Space or Enter
  // was pressed, else -1.
  int KeyAim();

  // Board helpers. BrickAt reads the columns noted by CacheColumns (the lists must not change
  // in between).
  void CacheColumns();
  Brick* BrickAt(int column, int row) const;
  static bool Equal(const Brick* a, const Brick* b);
  static bool Neighbours(const Brick* a, const Brick* b);
  int ColumnLength(int column) const;
  void DestroyAllBricks();
  void Repack();
  // Timer tween on the board controller's own object (the game's way of waiting). The timers of
  // the clearing and the continue carry kBoardTimer; a reload kills them with the root's moves.
  static constexpr const char* kBoardTimer = "GamePlayManager.board";
  static constexpr const char* kHomeTimer = "GamePlayManager.home";
  void Wait(float seconds, std::function<void()> then);
  void KillTimers();

  int getMoney_ = 0;                  // GetMoney: coins collected on the board in this game
  int hudCoins_ = -1;                 // coins the HUD shows
  int hudSeconds_ = -1;               // whole seconds the clock shows
  GameLevelManger::MissionState hudProgress_;  // the counts the HUD's mission text was made of
  int hudLanguage_ = -1;              // and its language (-1: no text made since the reload)
  std::shared_ptr<const NewLogic::Config::GameConfig> redConfig_;  // configuration of this frame
  int redConfigFrame_ = -1;           // frame in which redConfig_ was read
  std::array<const std::vector<Brick*>*, kColumns> columnCache_{};  // the lists of columns 0..4
  int walkDepth_ = 0;                 // nesting of recursionBrick
  std::vector<const Brick*> reached_; // bricks the current chain walk has reached
};
