// Aiming: the column under the finger, and the three input handlers (tutorial, first shot,
// normal play).
#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "feedback/text_tweener.h"
#include "flow/game_manager.h"
#include "shooter/game_play_manager.h"
#include "shooter/next.h"
#include "ui/keyboard_navigator.h"

int GamePlayManager::ColumnForLocalX(float localX) {
  // The aiming columns are kAimColumnWidth wide, the first one starting kAimLeftEdge left of
  // the centre; a press beyond either side aims at the outer column.
  constexpr float kAimLeftEdge = 252.5f;
  constexpr int kAimColumnWidth = 101;
  constexpr int kLastColumn = kColumns - 1;
  // The cast and the division both round toward zero, so small negative values still land in
  // column 0. For example, localX 0 gives 252 and column 2, and localX -300 gives -47 and column
  // 0.
  const int v = static_cast<int>(localX + kAimLeftEdge);
  if (v <= -kAimColumnWidth) return 0;
  if (v >= kColumns * kAimColumnWidth) return kLastColumn;
  return std::min(v / kAimColumnWidth, kLastColumn);
}

// Looks up the canvas on first use and keeps it in m_Rect. Until one is found, the aim rests on
// the middle column.
int GamePlayManager::AimColumn() {
  if (!m_Scene.m_Rect && m_Scene.m_Canvas) m_Scene.m_Rect = m_Scene.m_Canvas->GetComponent<engine::Canvas>();
  if (!m_Scene.m_Rect) return 2;
  engine::Canvas* root = m_Scene.m_Rect->rootCanvas();
  const engine::Vec2 onCanvas = engine::UI::ScreenToCanvas(*root, engine::Input::mousePosition());
  // The point relative to m_Canvas's own rectangle (the root canvas itself in the scene).
  const engine::Vec2 origin = engine::UI::WorldToCanvas(*root, m_Scene.m_Rect->transform().position());
  return ColumnForLocalX(onCanvas.x - origin.x);
}

bool GamePlayManager::PressInAimingArea() {
  if (!engine::Input::GetMouseButtonDown(0)) return false;
  const int height = engine::Screen::height();
  // A screen height of zero yields 0 instead of a division by zero.
  const float viewportY = height > 0 ? engine::Input::mousePosition().y / static_cast<float>(height) : 0.0f;
  return viewportY <= kAimTop;
}

// Follows one press across frames through m_Press. Only the start of the press must lie in the
// aiming area; the finger may then slide and be released anywhere. Returning true guarantees that
// m_Next exists, so callers use it unchecked.
bool GamePlayManager::AimUntilRelease(int column) {
  if (PressInAimingArea()) {
    m_Press = true;
    if (m_Scene.m_Next) m_Scene.m_Next->Init(column, m_Scene.m_Next->Value());
  }
  if (!m_Press || !m_Scene.m_Next) return false;
  // Init is given the current value again, so dragging changes only the column.
  if (engine::Input::GetMouseButton(0)) m_Scene.m_Next->Init(column, m_Scene.m_Next->Value());
  if (!engine::Input::GetMouseButtonUp(0)) return false;
  m_Press = false;
  return true;
}

// Returns the column to shoot at, or -1 for no shot. A held press takes precedence over the keys.
// Arrow keys move the aim before the focus test, so they work even while a button has focus.
int GamePlayManager::KeyAim() {
  using engine::Input;
  using engine::Key;
  if (!m_Scene.m_Next || m_Press) return -1;
  int column = m_Scene.m_Next->Index();
  if (Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::A)) column = std::max(0, column - 1);
  if (Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::D)) column = std::min(kColumns - 1, column + 1);
  if (column != m_Scene.m_Next->Index()) m_Scene.m_Next->Init(column, m_Scene.m_Next->Value());
  // Space and Enter shoot, unless a focused button takes them.
  const KeyboardNavigator* navigator = KeyboardNavigator::Current();
  if (navigator && navigator->HasFocus()) return -1;
  if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Return)) return column;
  return -1;
}

void GamePlayManager::Handle() {
  m_CombineOneTimes = 0;
  const int column = AimColumn();
  if (AimUntilRelease(column)) {
    Selected(column, m_Scene.m_Next->Value());
    return;
  }
  // A result of 0 or more also means m_Next exists, since KeyAim returns -1 without it.
  if (const int keyed = KeyAim(); keyed >= 0) Selected(keyed, m_Scene.m_Next->Value());
}

void GamePlayManager::StartWait() {
  m_CombineOneTimes = 0;
  int column = AimColumn();
  bool shoot = AimUntilRelease(column);
  if (!shoot) {
    const int keyed = KeyAim();
    shoot = keyed >= 0;
    // A keyed shot uses the column set by the keys, not the one under the pointer.
    column = shoot ? keyed : column;
  }
  if (shoot) {
    // The text must be cleared by the first shot, whether it came from a finger or a key.
    if (m_Scene.m_TextTweener) {
      m_Scene.m_TextTweener->Stop();
      m_Scene.m_TextTweener->Hide();
    }
    LevelUpTween();
    Selected(column, m_Scene.m_Next->Value());
  }
}

// Accepts a release or a shoot key, but uses neither one's column. The course is stopped as soon
// as the press begins, or at the shot itself when a key is used, and completed once the shot has
// been made.
void GamePlayManager::CourseHandle() {
  m_CombineOneTimes = 0;
  const int column = AimColumn();
  if (PressInAimingArea()) {
    m_Press = true;
    if (m_Scene.m_Next) m_Scene.m_Next->Init(column, m_Scene.m_Next->Value());
    GameManager::Instance()->StopCourse();
  }
  const bool keyed = KeyAim() >= 0;
  // A release counts only after a press that began in the aiming area; m_Press carries that over
  // from earlier frames.
  if (!keyed && (!m_Press || !m_Scene.m_Next || !engine::Input::GetMouseButtonUp(0))) return;
  if (keyed) GameManager::Instance()->StopCourse();
  // The tutorial shot always goes into the middle column.
  Selected(2, m_Scene.m_Next->Value());
  GameManager::Instance()->CompleteCourse();
  m_Press = false;
  // Comes after Selected, so normal play takes over only once the tutorial shot has been handed
  // on.
  ChangeState(GameState::Handle);
}
