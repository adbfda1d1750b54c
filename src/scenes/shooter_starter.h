// ShooterStarter: starts the shooter scene and stands in for the screens that come with the
// panels: start-up in the flow controller's order, a game straight away, "game over, click to
// play again", a click to take the continue when no continue panel exists, and the save of a
// running game on pause and quit.
//
//   Awake()        multi-touch off, 30 fps; Init of skins, player data, level data, board, panels
//   Start()        the saved board is reloaded and the game waits for its first shot
//   Update()       GameOver + a click: a new game; ContinueWait (no panel) + a click: the continue
//   OnApplicationPause(b), OnApplicationQuit()   a board in play is saved (state 0)
//   m_Message      the text that tells the player what a click does (scene)
//   m_MessagePanel the object shown while the text applies (scene; the text's own when unset)
#pragma once

#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace scenes {

class ShooterStarter : public engine::Behaviour<ShooterStarter> {
 public:
  engine::Text* m_Message = nullptr;            // "Game over" / "Board full" line (scene)
  engine::GameObject* m_MessagePanel = nullptr;  // shown with the line (scene)

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // A new game on a cleared board, as the restart button of the game-over panel would.
  void NewGame();

 private:
  void SaveRunningGame(const char* logLine);
  void ShowMessage(const char* text);
  bool pressed_ = false;  // a press began while the message was up
};

}  // namespace scenes
