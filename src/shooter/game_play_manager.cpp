// The board's lifecycle: reload from the player data, states, the per-frame loop, the
// descent, the end-of-board test and going home.
#include "shooter/game_play_manager.h"

#include <algorithm>
#include <string>

#include "ads/ad_manager.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "core/brick_numbers.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "feedback/money_manager.h"
#include "feedback/score_hit_manager.h"
#include "feedback/text_tweener.h"
#include "flow/game_manager.h"
#include "player/game_data_manager.h"
#include "reward/red_envelope_manager.h"
#include "shooter/brick.h"
#include "shooter/bricks_factory_manager.h"
#include "shooter/game_level_manger.h"
#include "shooter/next.h"
#include "shooter/next_value.h"
#include "ui/game_panels.h"
#include "ui/game_ui_manager.h"

namespace {

using NewLogic::Config::GameConfig;

std::shared_ptr<GameConfig> Config() { return TovarGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig(); }

}  // namespace

// Each list runs from the top row down, so an entry's position is its row; a column without bricks
// still gets an empty list. RefreshInitInfo() rebuilds the rows from the order of lists in this
// same form.
std::map<int, std::vector<int>> GamePlayManager::ColumnNumbers() const {
  std::map<int, std::vector<int>> columns;
  for (const auto& [column, bricks] : m_BricksDic) {
    std::vector<int>& numbers = columns[column];
    numbers.reserve(bricks.size());
    for (const Brick* brick : bricks) numbers.push_back(brick->m_Number);
  }
  return columns;
}

void GamePlayManager::Init() {
  RefreshInitInfo();
  Hide();
}

// The home timer is left running: its callback captures nothing of the board and looks up the
// managers it needs afresh.
void GamePlayManager::OnDestroying() { KillTimers(); }

// Timers go before the bricks, so that no pending callback works on a board that is being torn
// down. The first block clears the old game, the second loads stored values, and the bricks and
// the tally follow; FinishReload() comes last because it draws from these values.
void GamePlayManager::RefreshInitInfo() {
  KillTimers();
  // Nothing of the last game stays: timers, bricks, counters.
  DestroyAllBricks();
  m_DownValue = 0.0f;
  m_Score = 0;
  m_ContinueGame = 0;
  m_isOpenLevelUpTip = false;
  getMoney_ = 0;
  m_Hit = false;
  m_Press = false;
  checkOnece = true;

  // Working values from the player data.
  GameDataManager* data = GameDataManager::Instance();
  m_MaxScore = data->MaxScore();
  m_Score = data->Score();
  m_HitValue = data->HitValue();
  // A stored descent counts only together with stored bricks; an empty board starts at the top.
  m_DownValue = data->BrickCount() != 0 ? data->DownValue() : 0.0f;
  m_CombineValue = data->CombineValue();
  m_ContinueGame = Config()->continueCount;
  getMoney_ = data->GetMoney();

  // An empty list for each column, in column order.
  DestroyAllBricks();
  for (int column = 0; column < kColumns; ++column) m_BricksDic[column];

  // The stored board, each brick placed at once at its slot.
  if (data->BrickCount() > 0) {
    BricksFactoryManager* factory = BricksFactoryManager::Instance();
    for (const auto& [column, numbers] : data->BricksInfo()) {
      if (column < 0 || column >= kColumns) {
        engine::Log::Warning("GamePlayManager.RefreshInitInfo skips stored column " + std::to_string(column));
        continue;
      }
      std::vector<Brick*>& bricks = m_BricksDic[column];
      for (int number : numbers) {
        // The row is the number of bricks placed so far, not the position in the stored list. If
        // the second of three bricks can't be created, the third takes row 1 and the column has no
        // gap.
        const int row = static_cast<int>(bricks.size());
        Brick* brick = factory->CreateBrick(column, row, number, m_MaxValue);
        if (!brick) continue;
        brick->transform().localPosition = {SlotX(column), SlotY(row), 0.0f};
        bricks.push_back(brick);
      }
    }
  }

  // The tally of every brick number; a missing stored entry counts 0.
  const std::map<int, int>& stored = data->BrickNumDic();
  m_BrickNumDic.clear();
  // Every number gets an entry here because ApplyDoublings() only raises entries it finds; a
  // number without one would never be counted.
  for (int number = kMinBrickNumber; number <= kMaxBrickNumber; number *= 2) {
    auto it = stored.find(number);
    m_BrickNumDic[number] = it != stored.end() ? it->second : 0;
  }
  FinishReload();
}

void GamePlayManager::FinishReload() {
  // Labels, and the root at the descent at once.
  if (m_Scene.m_ScoreText) m_Scene.m_ScoreText->SetText(std::to_string(m_Score));
  if (m_Scene.m_MaxScoreText) m_Scene.m_MaxScoreText->SetText(std::to_string(m_MaxScore));
  // Set outright, since Movement() would only ease the root there over several frames.
  if (m_Scene.m_ContentRoot) m_Scene.m_ContentRoot->transform.localPosition = {0.0f, -m_DownValue, 0.0f};

  // A fresh preview under the middle column.
  if (m_Scene.m_Next) m_Scene.m_Next->Init(kMiddleColumn, NextValue());

  // No game runs until the flow controller starts one; no coin, no merges, no last shot.
  playLiHua = false;
  // Written directly: ChangeState() treats None like the playing states and would show the
  // red-envelope widget.
  m_State = GameState::None;
  MoneyManager::Instance()->Hide();
  m_CombineTimes = 0;
  m_CombineOneTimes = 0;
  m_LasetSelect = -1;
  hudLanguage_ = -1;
  hudSeconds_ = -1;
  RefreshHud();
}

void GamePlayManager::Show() {
  if (m_Scene.m_Content) m_Scene.m_Content->SetActive(true);
}

void GamePlayManager::Hide() {
  if (m_Scene.m_Content) m_Scene.m_Content->SetActive(false);
}

// The state is stored before the widget is looked up, so the board changes state even when there
// is no red-envelope manager. States not listed in the switch, None included, show the widget.
void GamePlayManager::ChangeState(GameState state) {
  m_State = state;
  tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance;
  if (!red) return;
  switch (state) {
    case GameState::CourseHandle:
    case GameState::Pause:
    case GameState::ContinueWait:
    case GameState::GameOver:
      red->Hide();
      break;
    default:
      red->Show();
      break;
  }
}

// Course() being true means the tutorial is not needed; otherwise the prompt makes way for it.
void GamePlayManager::GameStartForWait() {
  if (GameDataManager::Instance()->Course()) {
    if (m_Scene.m_TextTweener) m_Scene.m_TextTweener->Show(-1.0f, 0.0f);
    ChangeState(GameState::StartWait);
  } else {
    if (m_Scene.m_TextTweener) m_Scene.m_TextTweener->Hide();
    ChangeState(GameState::CourseHandle);
    GameUIManager::Instance()->ShowCourse();
  }
}

// Resuming goes through Tween rather than straight to Handle: bricks still in flight land first,
// then a Check pass resolves merges and hands the board back to aiming. A prompt still on screen
// means the first shot was never made, so the board waits for it again.
void GamePlayManager::GamePlay() {
  const bool promptShown = m_Scene.m_TextTweener && m_Scene.m_TextTweener->gameObject()->activeSelf();
  ChangeState(promptShown ? GameState::StartWait : GameState::Tween);
}

void GamePlayManager::GamePause() { ChangeState(GameState::Pause); }

void GamePlayManager::WaitGameContinue() { ChangeState(GameState::ContinueWait); }

void GamePlayManager::GameOver() { ChangeState(GameState::GameOver); }

void GamePlayManager::GameHome() {
  m_State = GameState::None;
  m_Press = false;
  if (tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance) red->Hide();
  // A timer of its own: a reload does not cancel it.
  engine::DOLocalMove(gameObject(), transform().localPosition, 0.4f).SetId(kHomeTimer).OnComplete([] {
    // Looked up again because the manager may have gone during the delay.
    tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance;
    if (!red) return;
    if (GameManager* flow = GameManager::Instance(); flow && flow->HomeRedAnchor)
      red->PlaceButtonsAt(flow->HomeRedAnchor->transform);
    red->Show();
  });
}

// A level whose weight list is empty falls through to the ordinary draw from the player data.
int GamePlayManager::NextValue() {
  const GameDataManager* data = GameDataManager::Instance();
  // A level draws with its own weights.
  if (data->GameMode() == GameDataManager::kLevelMode) {
    const std::vector<ValuePer>& weights = GameLevelManger::Instance()->m_CurValuePercent;
    if (!weights.empty()) return DrawNextValue(true, weights, m_MaxValue);
  }
  return DrawNextValue(data->Course(), data->m_ValueList, m_MaxValue);
}

// Starts the cycle of a shot: Tween waits for the flight, Check lands it and resolves merges, and
// Settle() returns to Handle. A column outside 0 to kColumns - 1 is logged and changes nothing.
void GamePlayManager::Selected(int array, int value) {
  if (array < 0 || array >= kColumns) {
    engine::Log::Warning("GamePlayManager.Selected column out of range: " + std::to_string(array));
    return;
  }
  // The following number shows in the preview under the middle column.
  const int following = NextValue();
  if (m_Scene.m_Next) m_Scene.m_Next->Init(kMiddleColumn, following);
  // The push-back of this shot is due at the next pass.
  m_Hit = true;
  // The brick starts at the launch line and flies to the column's first free row.
  std::vector<Brick*>& bricks = m_BricksDic[array];
  Brick* brick = BricksFactoryManager::Instance()->CreateBrick(array, static_cast<int>(bricks.size()), value,
                                                               m_MaxValue);
  if (brick) {
    // The brick joins its column before it lands, so Tween() can see it moving and the next shot
    // into this column counts it.
    bricks.push_back(brick);
    brick->MoveTarget(true);
  }
  // The column of the last shot decides ties; the board waits for the flight.
  m_LasetSelect = array;
  ChangeState(GameState::Tween);
}

// The end is measured at the lower edge of the tallest column: root height minus 105 per brick.
// With the root at 0, seven bricks reach -735 and play goes on, while eight reach -840 and end it;
// five bricks end it once the root has sunk to -219. On true the caller must stop its own work for
// the frame, because the flow controller has been told.
bool GamePlayManager::CheckGameOver() {
  std::size_t tallest = 0;
  for (const auto& [column, bricks] : m_BricksDic) tallest = std::max(tallest, bricks.size());
  // The root's drawn position is used, which trails m_DownValue, so the end comes when the player
  // sees the bricks at the line.
  const float rootY = m_Scene.m_ContentRoot ? m_Scene.m_ContentRoot->transform.localPosition.y : -m_DownValue;
  if (rootY - kSlot * static_cast<float>(tallest) > kEndLineY) return false;

  m_Press = false;
  if (GameDataManager::Instance()->GameMode() == GameDataManager::kLevelMode) {
    ChangeState(GameState::Pause);
    GameManager::Instance()->LevelFailed("BOARDFULL");
    return true;
  }
  const bool adsEnabled = GameDataManager::Instance()->AD();
  // The continue offer needs a continue left. With ads enabled it also needs a reward ad ready to
  // show; with ads disabled that condition drops out.
  if (m_ContinueGame <= 0 || (adsEnabled && !TovarGames::ad::AdManager::Instance()->canShowRewardAd(true))) {
    GameManager::Instance()->GameOver();
  } else {
    GameManager::Instance()->OpenContinuePanel();
  }
  return true;
}

void GamePlayManager::RefreshScore() {
  if (m_Scene.m_ScoreText) m_Scene.m_ScoreText->SetText(std::to_string(m_Score));
  // Stays set once the best score is beaten: with a best of 500, a score of 500 does not set it
  // but 501 does.
  if (!playLiHua && m_Score > m_MaxScore) playLiHua = true;
}

// Only the preview receives type; the bricks take the current look, read once for all of them. The
// current skin must therefore already be the new one when this is called.
void GamePlayManager::UseSkin(SkinType type) {
  const BrickLook look = BrickLook::Current();
  for (auto& [column, bricks] : m_BricksDic)
    for (Brick* brick : bricks) brick->Init(brick->m_Array, brick->m_Index, brick->m_Number, m_MaxValue, look);
  if (m_Scene.m_Next) m_Scene.m_Next->UseSkin(type);
}

void GamePlayManager::ShowScoreTweener(int score, engine::Vec3 pos) {
  ScoreHitManager::Instance()->ShowScore(score, pos);
}

void GamePlayManager::Update() {
  // Nothing reaches a board behind the home panel.
  GameUIManager* ui = GameUIManager::Instance();
  if (ui->m_Home && ui->m_Home->gameObject()->activeSelf()) return;

  // The board freezes while the red-envelope mask is up.
  tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance;
  if (red && red->MaskActiveself()) {
    // Requests a pass for when the mask closes, because the board was stopped in whatever state it
    // had and may hold unresolved merges.
    if (m_State != GameState::None) checkOnece = false;
    ChangeState(GameState::StartWait);
    return;
  }

  // One resolution pass after the mask closed.
  GameCheck();
  RefreshHud();

  // The work of the state.
  switch (m_State) {
    case GameState::CourseHandle:
      CourseHandle();
      break;
    case GameState::StartWait:
      StartWait();
      break;
    case GameState::Handle:
      // The mission is tested before the board's end, so a level whose mission is met on a full
      // board counts as won. The end test is needed while aiming too, since the board sinks
      // between shots.
      if (checkGameWin()) return;
      if (CheckGameOver()) return;
      LevelTick();
      Handle();
      Movement();
      break;
    case GameState::Check:
      LevelTick();
      Check();
      Movement();
      break;
    case GameState::Tween:
      LevelTick();
      Tween();
      Movement();
      break;
    // The remaining states run neither the clock nor the descent, which is what freezes the board
    // in them.
    default:
      break;
  }
}

// Leaves the state at Check, so the switch in Update() runs the pass in this same frame.
void GamePlayManager::GameCheck() {
  if (checkOnece) return;
  ChangeState(GameState::Check);
  Movement();
  checkOnece = true;
}

// The descent builds up in m_DownValue as a fraction, while the root heads for its whole part: at
// 12.8 the target is -12, and a root at -10 moves to -10.6 this frame. A push-back only lowers
// m_DownValue, and the root then eases upwards the same way.
void GamePlayManager::Movement() {
  m_DownValue += GameDataManager::Instance()->DownSpeed() * engine::Time::deltaTime() * 6.0f;
  if (!m_Scene.m_ContentRoot) return;
  const engine::Vec3 target{0.0f, -static_cast<float>(static_cast<int>(m_DownValue)), 0.0f};
  engine::Vec3& p = m_Scene.m_ContentRoot->transform.localPosition;
  p = p + (target - p) * kDescentBlend;
}

// One moving brick is enough to keep waiting. Merges are compared by slot, so they must not be
// resolved before every brick has arrived.
void GamePlayManager::Tween() {
  for (const auto& [column, bricks] : m_BricksDic)
    for (const Brick* brick : bricks)
      if (brick->m_Tween) return;
  ChangeState(GameState::Check);
}

// Any slot off the board or below a column's last brick gives null, which lets the merge code ask
// for neighbours without testing edges first.
Brick* GamePlayManager::BrickAt(int column, int row) const {
  if (row < 0 || column < 0 || column >= kColumns) return nullptr;
  const std::vector<Brick*>* bricks = columnCache_[static_cast<std::size_t>(column)];
  if (!bricks || row >= static_cast<int>(bricks->size())) return nullptr;
  return (*bricks)[static_cast<std::size_t>(row)];
}

// The entries point at the lists inside m_BricksDic, so they are invalid once that map is cleared
// and must be noted again before BrickAt() is used.
void GamePlayManager::CacheColumns() {
  columnCache_.fill(nullptr);
  for (const auto& [column, bricks] : m_BricksDic)
    if (column >= 0 && column < kColumns) columnCache_[static_cast<std::size_t>(column)] = &bricks;
}

// The result is also the column's first free row. The lookup uses find so that asking never adds a
// column.
int GamePlayManager::ColumnLength(int column) const {
  auto it = m_BricksDic.find(column);
  return it == m_BricksDic.end() ? 0 : static_cast<int>(it->second.size());
}

void GamePlayManager::DestroyAllBricks() {
  for (auto& [column, bricks] : m_BricksDic)
    for (Brick* brick : bricks)
      if (brick && !brick->destroyed()) engine::Destroy(brick->gameObject());
  m_BricksDic.clear();
  // This list holds the same brick pointers and must not outlive them.
  m_ChangeList.clear();
}

// Moving the object to the place where it already is changes nothing visible; the tween serves
// purely as a delay before then is called.
void GamePlayManager::Wait(float seconds, std::function<void()> then) {
  engine::DOLocalMove(gameObject(), transform().localPosition, seconds).SetId(kBoardTimer).OnComplete(std::move(then));
}

void GamePlayManager::KillTimers() {
  engine::DOTween::Kill(kBoardTimer);
  // A move still running on the root would otherwise pull it away from the position a reload gives
  // it.
  if (m_Scene.m_ContentRoot) engine::DOTween::Kill(m_Scene.m_ContentRoot);
}
