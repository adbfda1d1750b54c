/*
 * Turns key presses into calls on the board controller, at most one action per frame. Escape is
 * handled before the state check, so it also works while a move is running; direction keys count
 * only while the board is Playing.
 */
#include "classic/input_manager.h"

#include <array>
#include <utility>

#include "classic/old_game_manager.h"
#include "engine/input/input.h"

namespace {

using engine::Key;

struct DirectionKeys {
  MoveDirection direction;
  std::array<Key, 3> keys;  // arrow, WASD, vim
};

// In the order the keys are looked at.
constexpr std::array<DirectionKeys, 4> kKeys{{
    {MoveDirection::Right, {Key::Right, Key::D, Key::L}},
    {MoveDirection::Left, {Key::Left, Key::A, Key::H}},
    {MoveDirection::Up, {Key::Up, Key::W, Key::K}},
    {MoveDirection::Down, {Key::Down, Key::S, Key::J}},
}};

}  // namespace

void InputManager::Start() {
  // A board assigned before Start is kept; the search only fills an empty reference.
  if (!gm) gm = engine::FindObjectOfType<OldGameManager>();
}

void InputManager::Update() {
  OldGameManager* board = gm.get();
  if (!board) return;
  if (engine::Input::GetKeyDown(Key::Escape)) {
    if (board->settingPanel && board->settingPanel->activeSelf()) {
      board->HandleBtnBackSetting_Click();
    } else {
      board->HandleBtnHome_Click();
    }
    return;
  }
  if (board->State != OldGameManager::GameState::Playing) return;
  for (const DirectionKeys& entry : kKeys) {
    for (Key key : entry.keys) {
      if (engine::Input::GetKeyDown(key)) {
        board->Move(entry.direction);
        // Leaves both loops, so two keys pressed in one frame make one move.
        return;
      }
    }
  }
}
