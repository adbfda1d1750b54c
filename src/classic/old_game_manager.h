// OldGameManager: classic 2048, the board controller and the scene controller of
// "2048/Scenes/MainScene" (a tovar SingletonComponent).
//
// Board
//   StartInit()               numbers the cells (children of tileBgFather, in child order), then
//                             PlayCountCalculate() and the rating prompt at rateUsByPlayCount
//   PlayGame()                a new game: music source stopped, settingPanel hidden, mainPanel
//                             shown, the board cleared, score 0 (also the stored "score": a new
//                             game is not one to resume), state Playing, two new tiles
//   Continue()                rebuilds the board saved under "blockIndexAndNumber" (parts that are
//                             not two integers skipped, see CreatItem for the rest), music stopped,
//                             panels as above, state Playing; when nothing could be restored, a
//                             new game instead
//   Move(md)                  one move (classic_board.h), state Playing only: cells emptied,
//                             tiles sorted and assigned, state WaitingForMoveToEnd, MoveTo for
//                             every tile, canContinueSwipe cleared, "Move-Success" when something
//                             moved, the cells of two tiles merge; then, when something moved, a
//                             new tile after a random delay of up to twoStepSpeed and, after
//                             threeStepSpeed, the end test (GameOver), Save() and state Playing;
//                             when nothing moved, state Playing at once (no spawn, no save)
//   CreateItem(need, random)  need false: state Playing. Otherwise, when a cell is empty, a tile
//                             spawns after 0 s (or a random time up to twoStepSpeed): a random
//                             empty cell, 4 one time in ten and 2 otherwise, growing from scale 0
//                             over itemAppearTime
//   CreatItem({x, y})         restores a tile of number y in cell x at once. Refused, with a
//                             warning: no empty cell, x not a cell 0..15, the cell taken, y not a
//                             power of two from 2 to 131072
//   CanMove()                 logs "空位置剩余" + the empty cells; an empty cell or two equal
//                             neighbours
//   ChangeSpeed(step)         oneStepSpeed, twoStepSpeed, threeStepSpeed for 1, 2, 3; 0 otherwise
//   Save()                    "blockIndexAndNumber" (warning "存档" + the text) and "score"
//   UpdateEmptyTile()         emptyTileBgList = the empty cells in index order
//   GetRowByIndex, GetColByIndex, GetIndexByRC; GetItemByIndex, GetItemByRC (first tile of
//   allTile on that cell, or nullptr); Board(): the tiles as a value
// Scene
//   Start()                   loading cover off, switch pictures and the music "bg3", StartInit,
//                             then "RestartGame" 1: a new game (and the red envelope widget when
//                             openCashRed), stored "score" <= 0: "重开" and a new game, else
//                             "继续" and Continue(); the score display = the stored "score"
//   GameOver()                "GameOver" sound, state GameOver, the score on GameOverScoreText,
//                             GameOverPanel shown, the envelope widget hidden, the stars filling
//                             over 1.5 s, "分数" (below the best) or "新纪录", score display 0
//   YouWon()                  the same panel with YouWonText (nothing calls it)
//   PlayCountCalculate(), RedCountCalculate()   "PlayCount" / "redCount" + 1, stored and flushed
//   Handle...Click            the scene's buttons; each first plays the sound "button"
//   OldGameManager::Current() the scene's controller, or nullptr: never creates one (Instance()
//                             of the singleton base makes one when none exists)
// Stored keys: saveFlag, "score", "RestartGame", PLAYCOUNT, REDCOUNT, RATEUSDONE (and
// "HighScore" through ScoreTracker). Sounds go through com::Pax::MobileThird::OldAudioManager.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classic/classic_board.h"
#include "core/tovar_singleton_component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class blockBgItem;
class tileBlockItem;
namespace engine {
class Image;
class Text;
}  // namespace engine

class OldGameManager : public tovar::SingletonComponent<OldGameManager> {
 public:
  using MoveDirection = ::MoveDirection;
  enum class GameState : int { Playing = 0, GameOver = 1, WaitingForMoveToEnd = 2 };

  static constexpr const char* saveFlag = "blockIndexAndNumber";
  static constexpr const char* RATEUSDONE = "rateUsDone";
  static constexpr const char* PLAYCOUNT = "PlayCount";
  static constexpr const char* REDCOUNT = "redCount";
  static constexpr const char* kScoreKey = "score";
  static constexpr const char* kRestartGameKey = "RestartGame";
  static constexpr const char* kRestartAdKey = "Restart";
  static constexpr const char* kTipPosition = "pos2";
  static constexpr const char* kMoveSound = "Move-Success";
  static constexpr const char* kButtonSound = "button";
  static constexpr const char* kGameOverSound = "GameOver";
  static constexpr const char* kMusic = "bg3";
  static constexpr const char* kScoreDes = "分数";
  static constexpr const char* kNewRecordDes = "新纪录";
  static constexpr float kStarsFillTime = 1.5f;  // seconds the game-over stars take to fill
  static constexpr int kFourOneIn = 10;          // a new tile is 4 one time in this many

  // Board
  GameState State = GameState::Playing;
  int maxCol = ClassicBoard::kColumns;
  int maxRow = ClassicBoard::kRows;
  std::vector<blockBgItem*> allTileBgList;
  std::vector<blockBgItem*> emptyTileBgList;
  std::vector<tileBlockItem*> allTile;
  bool canContinueSwipe = false;
  std::shared_ptr<engine::GameObject> item;  // tile template (scene)
  std::function<void()> onEnterScene;         // run first at Start: the launch sequence drops its cover
  engine::GameObject* BlocksFather = nullptr;
  engine::GameObject* tileBgFather = nullptr;

  // Scene
  engine::GameObject* mainPanel = nullptr;
  engine::GameObject* menuPanel = nullptr;
  engine::GameObject* settingPanel = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* GameOverPanel = nullptr;
  engine::GameObject* continueBtn = nullptr;
  engine::GameObject* YouWonText = nullptr;
  engine::Text* GameOverScoreText = nullptr;
  engine::Text* GameOverScoreDesText = nullptr;
  engine::Text* PauseScoreText = nullptr;
  engine::Image* iconStarsImage = nullptr;
  std::vector<engine::Image*> soundImages;
  std::vector<engine::Image*> musicImages;
  int playerCount = 0;
  int redCount = 0;
  std::string sb;  // the last save text

  static OldGameManager* Current() { return _instance; }

  void Start() override;

  void StartInit();
  void PlayGame();
  void Continue();
  void Move(MoveDirection md);
  void CreateItem(bool needCreate, bool needRandomDelayTime);
  void CreatItem(engine::Vec2 indexAdnNumber);
  bool CanMove();
  float ChangeSpeed(int step) const;
  void Save();
  void UpdateEmptyTile();
  static int GetRowByIndex(int index) { return ClassicBoard::RowOf(index); }
  static int GetColByIndex(int index) { return ClassicBoard::ColOf(index); }
  static int GetIndexByRC(int row, int col) { return ClassicBoard::IndexOf(row, col); }
  tileBlockItem* GetItemByIndex(int index) const;
  tileBlockItem* GetItemByRC(int row, int col) const { return GetItemByIndex(GetIndexByRC(row, col)); }
  ClassicBoard Board() const;
  // The number of a new tile: 4 one time in kFourOneIn, else 2.
  static int NewTileNumber();

  void GameOver();
  void YouWon();
  void PlayCountCalculate();
  void RedCountCalculate();
  // Shows the store-rating prompt once per installation when count has reached threshold.
  void RateUsWhenReached(int count, int threshold);
  void BackToHome();
  void CheckAchievement(int /*number*/) {}

  void HandleBtnPlay_Click();
  void HandleBtncontinue_Click();
  void HandleBtnSetting_Click();
  void HandleBtnBackSetting_Click();
  void HandleBtnMusic_Click();
  void HandleBtnSound_Click();
  void HandleBtnRestart_Click();
  void HandleBtnContinue_Click();
  void HandleBtnHOME_Click();
  void HandleBtnHome_Click();
  void HandleBtnMenu_Click();
  void HandleBtnPause_Click();
  void HandleBtnLeaderboard_Click();
  void HandleBtnAchievement_Click();
  void HandleBtnShare_Click();
  void HandleBtnRate_Click();
  void HandleBtnResume_Click();
  void HandleBtnHelp_Click();

 protected:
  void OnAwake() override { _instance = this; }

 private:
  void Spawn();
  void EndMove();
  void ClearBoard();
  void PlaceTile(blockBgItem* cell, int number);
  void After(float seconds, std::function<void()> fn);
  void ShowGamePanels();
  void ShowGameOverPanel(bool won);
  void RestartScene();
  engine::Routine FillStars();
  static void PlaySound(const char* name);
  static void ShowRedEnvelopeWidget(bool visible);
};
