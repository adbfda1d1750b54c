// GameManager: the flow controller of the shooter scene (first version: the templates and
// scene references, and the flow steps that the board and the achievement panel call).
//
//   BrickTemplate, SkinTemplate        template objects (scene); BrickTemplate falls back to
//                                      the registered template "Brick", else BuildBrickTemplate()
//   ContinueCountText                  the continue counter text
//   classicPlayBtn, createNewPlayBtn   play buttons of the two modes (shown by the configuration)
//   ChooseGame(num)                    1: shooter mode (when showGame[1] is 1), 0: classic scene
//                                      (when showGame[0] is 1); always tracks "ChooseGame"
//   RedAnchor, HomeRedAnchor           where the red-envelope buttons sit in play / at home
//   GetAd, Getcash                     the two red-envelope buttons
//   StopCourse()                       stops the tutorial hand
//   CompleteCourse()                   first-shot marker, tutorial done, hand hidden
//   OpenContinuePanel()                board ContinueWait; after the screen capture the
//                                      continue panel opens
//   GameOver()                         saves the finished game, board GameOver, after the
//                                      capture the game-over panel opens, then the board hides
//   ContinueGame()                     continue granted: panels close, then the board continues
//   ContinueToGameOver()               the offer was refused or ran out: saved as finished,
//                                      game-over panel
//   AchievementContinue()              board waits for its first shot; panels close
#pragma once

#include <memory>

#include "core/mono_singleton.h"
#include "core/skin_type.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

class GameManager : public Toolkit::MonoSingleton<GameManager> {
 public:
  static inline int WatchVideoMoney = 25;  // coins for a reward video outside a game

  std::shared_ptr<engine::GameObject> SkinTemplate;    // store entry template (scene)
  std::shared_ptr<engine::GameObject> BrickTemplate;   // brick template (scene)
  engine::GameObject* GetAd = nullptr;                 // watch-ad envelope button
  engine::GameObject* Getcash = nullptr;               // cash envelope button
  engine::GameObject* RedAnchor = nullptr;             // red-envelope buttons during play
  engine::GameObject* HomeRedAnchor = nullptr;         // red-envelope buttons at home
  engine::Text* ContinueCountText = nullptr;           // continue counter
  engine::GameObject* classicPlayBtn = nullptr;        // classic mode play button
  engine::GameObject* createNewPlayBtn = nullptr;      // shooter mode play button
  SkinType m_Type = SkinType::Wooden;                  // skin applied to the scene
  bool m_Resume = false;

  // The brick template to copy: BrickTemplate, else the registered "Brick", else a default.
  const std::shared_ptr<engine::GameObject>& GetBrickTemplate();

  void ChooseGame(int num);
  void StopCourse();
  void CompleteCourse();
  void OpenContinuePanel();
  void GameOver();
  void ContinueGame();
  void ContinueToGameOver();
  void AchievementContinue();
};
