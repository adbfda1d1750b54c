// GameDataManager: the shooter's player data and saved state (coins, best score, options,
// skins, markers, counters, tuning of the game mode, the snapshot of an unfinished board).
//
// Start-up and saves
//   Init()                                       skin owned-states from the skin list, then Load()
//   Load()                                       reads every stored key (GameDataStore's table)
//   SaveDataForGameOver(score, state, continue)  state 0: the game goes on (board kept);
//                                                1 or 2: the game ended (board dropped)
//   SaveDataForAppPause(score, continue)         SaveDataForGameOver(score, 0, continue)
//   saveGamingMap(), saveGamingMergeNum()        the board's columns and tally (parts of a save)
//   SaveWallet()                                 coins, owned skins, skin in use and options
//                                                written now, the board untouched (a purchase or
//                                                a switch at home is kept even without a save)
//   Clear()                                      deletes every stored key
// Markers stored at once
//   CompleteCourse(), GAOpen(), GAFirstShoot(), GAFirstTouch()
// Options and coins
//   AudioState(b), PhoneShakeState(b), NoAD(), GradeIt()
//   AddMoney(n), addmoney(), CollectMoney(), DoubleMoney()
// Skins
//   UnlockSkin(type, price), UseSkin(type), SkinState(type), MeetBuyCondition(),
//   SkinMeetBuyCondition(type)
// Mode, speed and levels
//   GameModeInit(mode), SetDownSpeed(largestNumber), ComingNextLevel(), SelectLevel(num)
// Counting
//   ContineuVideo(), BigEndVideo(), ResumVideo(), PauseVideo(), OpenVideo(), MiddleVideo(),
//   CommonDay(), GameDay(), MeetDayTwoCondition(), refreshDataEveryday()
//
// Scene data
//   m_ValueList is set by the scene (weights of the next-brick draw)
//
// The board is reached through BoardState (player/board_state.h).
#pragma once

#include <map>
#include <vector>

#include "core/mono_singleton.h"
#include "core/skin_type.h"
#include "core/value_per.h"

class GameDataManager : public Toolkit::MonoSingleton<GameDataManager> {
 public:
  static constexpr int MaxLevel = 50;                   // highest level of level mode
  static constexpr float DefNormalDownSpeed = 2.4f;     // descent speed of mode 0
  static constexpr float DefHardDownSpeed = 2.7f;       // descent speed of mode 1
  static constexpr float DefNormalHitValue = 12.0f;     // push-back per shot in mode 0
  static constexpr float DefHardHitValue = 10.0f;       // push-back per shot in mode 1
  static constexpr float SpeedChangeScale = 1.2f;       // speed factor from 2048
  static constexpr float SpeedChangeScale1 = 1.5f;      // speed factor from 4096
  static constexpr float SpeedChangeScale2 = 1.8f;      // speed factor from 8192

  float m_DownSpeedDef = DefNormalDownSpeed;  // base descent speed of the current mode
  float m_CombineValueDef = 6.0f;             // base push-back per merge step
  int m_Day = 0;                              // "DAY"
  int m_VideoTime = 0;                        // "DAYTWOSEND"
  int m_GameDay = 0;                          // "GAMEDAY"
  int m_process2048 = 0;                      // bricks of exactly 2048 formed
  int m_process4096 = 0;                      // ... 4096
  int m_process8192 = 0;                      // ... 8192
  int m_isFirstTouch = 0;                     // 1 once the first touch was recorded
  bool m_process_cover = false;               // "PROCESS_COVER"
  static constexpr int kLevelMode = 2;        // m_GameMode of level mode
  int m_GameMode = 0;                         // 0 normal, 1 hard, 2 level mode
  int m_GameLevel = 1;                        // current level of level mode
  int m_HardUnlock = 0;                       // neither loaded nor saved
  int m_LevelUnlock = 0;                      // neither loaded nor saved
  int m_MaxScore = 0;                         // best score
  int m_Score = 0;                            // score of the stored unfinished game
  float m_DownValue = 0.0f;                   // descent of the stored unfinished game
  float m_HitValue = 0.0f;                    // push-back per landed shot
  float m_DownSpeed = 0.0f;                   // current descent speed
  float m_CombineValue = 0.0f;                // push-back per merge step
  bool m_Course = false;                      // tutorial completed
  int m_NormalMaxGameTimes = 0;               // finished games in mode 0
  int m_HardMaxGameTimes = 0;                 // finished games in any other mode
  int m_HardStartTimes = 0;                   // "HARDSTARTTIMES"
  bool m_PhoneShake = true;                   // vibration on
  bool m_Audio = true;                        // sound on
  bool m_AD = true;                           // ads enabled
  int m_Money = 0;                            // coins
  int m_getMoney = 0;                         // coins collected in the stored unfinished game
  bool m_Grade = false;                       // the player has rated the game
  int m_GradeTimer = 0;                       // finished games since installation
  int m_BrickCount = 0;                       // bricks of the stored board; 0 = none
  SkinType m_UseSkinType = SkinType::DAY;     // skin in use
  int m_ContinueVideo = 0;                    // per-day reward-video offer counters
  int m_BigEndVideo = 0;
  int m_ResumVideo = 0;
  int m_PauseVideo = 0;
  int m_OpenVideo = 0;
  int m_MiddleVideo = 0;
  int m_BoolContineGame = 0;                  // "BOOLCONTINUEGAME"
  int m_ProcessOpen = 0;                      // 1 once the first launch was recorded
  int m_ProcessFirstShoot = 0;                // 1 once the first shot was recorded
  int m_isOpenAchieve = 0;                    // highest milestone message shown: 0, 1 or 2
  std::map<int, std::vector<int>> m_BricksInfo;  // stored board: column -> numbers, top first
  std::map<int, int> m_BrickNumDic;              // stored tally: number -> count
  std::vector<ValuePer> m_ValueList;             // weights of the next-brick draw (scene data)
  std::map<SkinType, bool> m_SkinListState;      // owned state of each configured skin
  int m_GALoginState = 0;                        // "GALOGINSTATE"; 1 after the first loading

  // Read-only properties.
  int GameMode() const { return m_GameMode; }
  int GameLevel() const { return m_GameLevel; }
  int MaxScore() const { return m_MaxScore; }
  int Score() const { return m_Score; }
  float DownValue() const { return m_DownValue; }
  float HitValue() const { return m_HitValue; }
  float DownSpeed() const { return m_DownSpeed; }
  float CombineValue() const { return m_CombineValue; }
  bool Course() const { return m_Course; }
  int NormalMaxGameTimes() const { return m_NormalMaxGameTimes; }
  int HardMaxGameTimes() const { return m_HardMaxGameTimes; }
  bool PhoneShake() const { return m_PhoneShake; }
  bool Audio() const { return m_Audio; }
  bool AD() const { return m_AD; }
  int Money() const { return m_Money; }
  int GetMoney() const { return m_getMoney; }
  bool Grade() const { return m_Grade; }
  int GradeTimer() const { return m_GradeTimer; }
  int BrickCount() const { return m_BrickCount; }
  SkinType UseSkinType() const { return m_UseSkinType; }

  // Read-write properties.
  int HardUnlock() const { return m_HardUnlock; }
  void SetHardUnlock(int value) { m_HardUnlock = value; }
  int LevelUnlock() const { return m_LevelUnlock; }
  void SetLevelUnlock(int value) { m_LevelUnlock = value; }
  int HardStartGameTimes() const { return m_HardStartTimes; }
  void SetHardStartGameTimes(int value) { m_HardStartTimes = value; }
  int IsOpenAchieve() const { return m_isOpenAchieve; }
  void SetIsOpenAchieve(int value) { m_isOpenAchieve = value; }

  // Derived properties.
  bool BoolContiueGame() const { return m_BoolContineGame == 1; }
  bool ProcessOpen() const { return m_ProcessOpen == 0; }            // first launch not recorded
  bool ProcessFirstShoot() const { return m_ProcessFirstShoot == 0; }  // first shot not recorded
  std::map<int, std::vector<int>> BricksInfo() const { return m_BricksInfo; }
  std::vector<ValuePer> ValueList() const { return m_ValueList; }
  std::map<int, int>& BrickNumDic() { return m_BrickNumDic; }
  const std::map<int, int>& BrickNumDic() const { return m_BrickNumDic; }

  void Init() override;
  void Load();
  void SaveDataForGameOver(int score, int state, bool continueGame);
  void SaveDataForAppPause(int score, bool continuegame);
  void saveGamingMap();
  void SaveWallet() const;
  void saveGamingMergeNum();
  void Clear();

  void CompleteCourse();
  void GAOpen();
  void GAFirstShoot();
  void GAFirstTouch();

  void AudioState(bool state) { m_Audio = state; }
  void PhoneShakeState(bool state) { m_PhoneShake = state; }
  void NoAD() { m_AD = false; }
  void GradeIt() { m_Grade = true; }
  void AddMoney(int value) { m_Money += value; }
  void addmoney() { m_Money += 6000; }
  void CollectMoney();
  void DoubleMoney();

  bool UnlockSkin(SkinType type, int price);
  bool UseSkin(SkinType type);
  bool SkinState(SkinType type) const;
  bool MeetBuyCondition() const;
  bool SkinMeetBuyCondition(SkinType type) const;

  void SetDownSpeed(int num);
  void GameModeInit(int mode);
  void ComingNextLevel();
  void SelectLevel(int num);

  int ContineuVideo();
  int BigEndVideo();
  int ResumVideo();
  int PauseVideo();
  int OpenVideo();
  int MiddleVideo();
  bool CommonDay() const;
  int GameDay() const { return 1; }
  bool MeetDayTwoCondition();
  void refreshDataEveryday() {}

 private:
  void SaveSkins() const;
  int CountVideo(int& counter);
  // Keeps the snapshot fields equal to the board the store now holds.
  void ForgetStoredBoard();
};
