/*
 * Runs the classic game in its scene: it starts or resumes a board, carries out moves, stores the
 * result and answers the panel buttons. Start collects the cells, then picks a new or a saved game
 * from two stored values. A move takes its plan from ClassicBoard, applies it to the tile objects,
 * and leaves the spawn and the end of the move to timers; State blocks further moves until then.
 * The tile list and the cells' own tile lists describe the same board and have to change together,
 * with the list of free cells rebuilt after each change.
 */
#include "classic/old_game_manager.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "ads/ad_utils.h"
#include "classic/block_bg_item.h"
#include "classic/board_save_text.h"
#include "classic/score_tracker.h"
#include "classic/tile_block_item.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/game_plugin.h"
#include "platform/old_audio_manager.h"
#include "reward/red_envelope_manager.h"
#include "core/scene_paths.h"

namespace {

using com::Pax::MobileThird::OldAudioManager;
using NewLogic::Config::GameConfig;

std::shared_ptr<GameConfig> Config() {
  return TovarGames::Config::ConfigManager<GameConfig>::Instance()->GetConfig();
}

// Without a tracker in the scene the score reads as 0, and SetScore does nothing.
int CurrentScore() { return ScoreTracker::Instance ? ScoreTracker::Instance->Score() : 0; }

void SetScore(int value) {
  if (ScoreTracker* score = ScoreTracker::Instance) score->SetScore(value);
}

void SetActive(engine::GameObject* obj, bool active) {
  if (obj) obj->SetActive(active);
}

}  // namespace

// --- board ---

void OldGameManager::StartInit() {
  // PlayGame and Continue place tiles in these cells, so the cells have to be collected before
  // either runs. A wrong cell count is logged but does not stop the start.
  allTileBgList = blockBgItem::CollectCells(tileBgFather);
  if (static_cast<int>(allTileBgList.size()) != ClassicBoard::kCells)
    engine::Log::Error("OldGameManager: the board has " + std::to_string(allTileBgList.size()) + " cells, not " +
                       std::to_string(ClassicBoard::kCells));
  UpdateEmptyTile();

  // Runs at each Start of the scene, so a restart by reloading counts as another play. The count
  // is raised before the comparison: with a threshold of 1 the first start already prompts.
  PlayCountCalculate();
  RateUsWhenReached(playerCount, Config()->rateUsByPlayCount);
}

void OldGameManager::PlayGame() {
  if (OldAudioManager* audio = OldAudioManager::Instance()) audio->StopMusic();
  ShowGamePanels();
  // A new game starts on an empty board at 0, and is not one to resume until it has a move.
  ClearBoard();
  SetScore(0);
  engine::PlayerPrefs::SetInt(kScoreKey, 0);
  State = GameState::Playing;
  // CreateItem gives up at once when the free list is empty, so the board must be cleared before
  // these calls. Each of the two spawns picks its cell only when its own timer ends, from a
  // freshly built list.
  CreateItem(true, false);
  CreateItem(true, false);
}

// Rebuilds the board from the stored text, pair by pair; CreatItem refuses bad pairs one at a
// time, so one damaged part does not cost the rest. The score is left alone here, as Start sets it
// afterwards.
void OldGameManager::Continue() {
  const BoardSaveText::Parts parts = BoardSaveText::Read(engine::PlayerPrefs::GetString(saveFlag, ""));
  if (parts.cut)
    engine::Log::Warning("OldGameManager: the saved board is longer than " + std::to_string(BoardSaveText::kMaxLength) +
                         " bytes; the rest is ignored");
  if (parts.skipped > 0)
    engine::Log::Warning("OldGameManager: " + std::to_string(parts.skipped) +
                         " parts of the saved board are not two integers; skipped");
  for (const auto& [index, number] : parts.pairs)
    CreatItem({static_cast<float>(index), static_cast<float>(number)});
  // Reached with missing text as well as with text whose pairs were all refused. PlayGame also
  // stores a score of 0, so the old score does not carry over to the new board.
  if (allTile.empty()) {
    engine::Log::Warning("OldGameManager: no tile of the saved board could be restored; a new game starts");
    PlayGame();
    return;
  }
  if (OldAudioManager* audio = OldAudioManager::Instance()) audio->StopMusic();
  ShowGamePanels();
  State = GameState::Playing;
}

// Plans the move on a plain copy of the board, then lets the tiles and cells follow the plan. For
// a row 2 2 4 _ moved Left, both 2s end in column 0 and the 4 in column 1; the cell with two tiles
// merges and the row becomes 4 4 _ _. The new 4 does not merge again in this move.
void OldGameManager::Move(MoveDirection md) {
  if (State != GameState::Playing) {
    engine::Log::Warning("OldGameManager.Move: a move is only made while playing");
    return;
  }
  // The plan refers to tiles by their position in allTile, so the list must not change between
  // Board() and this assignment.
  allTile = blockBgItem::AssignMove(Board().PlanMove(md), allTile, allTileBgList);

  State = GameState::WaitingForMoveToEnd;
  bool moved = false;
  // MoveTo stands first in the "or" so that it runs for every tile; the other way round, the tiles
  // after the first moved one would be skipped.
  for (tileBlockItem* tile : allTile) moved = tile->MoveTo() || moved;
  canContinueSwipe = false;
  if (moved) PlaySound(kMoveSound);
  for (blockBgItem* cell : allTileBgList)
    if (cell->currentTile.size() == 2) cell->Merge();

  if (!moved) {
    // A move that shifts nothing earns no new tile and no save; this call only sets State back to
    // Playing.
    CreateItem(false, true);
    return;
  }
  UpdateEmptyTile();
  // The spawn may wait up to twoStepSpeed, while EndMove runs after threeStepSpeed. The second has
  // to be the longer one for the new tile to be counted in the end test and the save.
  CreateItem(true, true);
  After(Config()->threeStepSpeed, [this] { EndMove(); });
}

void OldGameManager::EndMove() {
  // GameOver sets the score to 0 before Save stores it, so the next Start finds 0 and begins a new
  // game instead of resuming the full board.
  if (!CanMove()) GameOver();
  Save();
  State = GameState::Playing;
}

// Without needCreate it only unlocks the board. Otherwise it sets a timer for one spawn, random or
// zero, and leaves State to the caller.
void OldGameManager::CreateItem(bool needCreate, bool needRandomDelayTime) {
  if (!needCreate) {
    State = GameState::Playing;
    return;
  }
  if (emptyTileBgList.empty()) return;
  const float delay = needRandomDelayTime ? engine::Random::Range(0.0f, Config()->twoStepSpeed) : 0.0f;
  After(delay, [this] { Spawn(); });
}

void OldGameManager::Spawn() {
  // The list is current after every move and spawn; rebuilt here so a late timer never fills
  // a taken cell.
  UpdateEmptyTile();
  if (emptyTileBgList.empty()) return;
  // The integer Range leaves out its upper bound, so the index stays below the size; the empty
  // list was ruled out just above.
  blockBgItem* cell =
      emptyTileBgList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(emptyTileBgList.size())))];
  PlaceTile(cell, NewTileNumber());
}

// One of the kFourOneIn equally likely values is 0, so a 4 comes once in kFourOneIn tiles on
// average.
int OldGameManager::NewTileNumber() { return engine::Random::Range(0, kFourOneIn) == 0 ? 4 : 2; }

// Restores one saved pair, x being the cell index and y the number. Pairs are refused for a cell
// off the board, a number that is no tile number or a cell already taken, so the first of two
// pairs for one cell wins.
void OldGameManager::CreatItem(engine::Vec2 indexAdnNumber) {
  if (emptyTileBgList.empty()) return;
  const float x = indexAdnNumber.x;
  const float y = indexAdnNumber.y;
  // Checked as floats first: the casts below are then in range.
  if (!(x >= 0.0f && x < static_cast<float>(allTileBgList.size()))) {
    engine::Log::Warning("OldGameManager: saved tile in cell " + std::to_string(static_cast<long long>(x)) +
                         " outside the board; skipped");
    return;
  }
  // Float holds whole numbers up to 2^24 exactly, so the largest tile, 2^17, is compared without
  // rounding. The range lets 6 through, and the power of two test then refuses it.
  if (!(y >= 2.0f && y <= static_cast<float>(ClassicBoard::kMaxTileNumber)) ||
      !ClassicBoard::IsTileNumber(static_cast<int>(y))) {
    engine::Log::Warning("OldGameManager: saved tile number " + std::to_string(static_cast<long long>(y)) +
                         " is not a tile number; skipped");
    return;
  }
  blockBgItem* cell = allTileBgList[static_cast<std::size_t>(x)];
  if (!cell->isEmpty()) {
    engine::Log::Warning("OldGameManager: cell " + std::to_string(cell->index) + " of the saved board is taken; skipped");
    return;
  }
  PlaceTile(cell, static_cast<int>(y));
}

// Shared by random spawns and restored tiles. A tile enters allTile only when Create returned one,
// and the free list is rebuilt here, so callers need not do it.
void OldGameManager::PlaceTile(blockBgItem* cell, int number) {
  if (!item || !BlocksFather) {
    engine::Log::Error("OldGameManager: no tile template or tile parent; no tile is made");
    return;
  }
  if (tileBlockItem* tile = tileBlockItem::Create(*item, BlocksFather, cell, number, Config()->itemAppearTime))
    allTile.push_back(tile);
  UpdateEmptyTile();
}

void OldGameManager::ClearBoard() {
  for (tileBlockItem* tile : allTile) engine::Destroy(tile->gameObject());
  allTile.clear();
  // The cells keep their own pointers to the destroyed tiles. They are emptied before the free
  // list is rebuilt, so that all cells are counted as free.
  for (blockBgItem* cell : allTileBgList) cell->currentTile.clear();
  UpdateEmptyTile();
}

bool OldGameManager::CanMove() {
  UpdateEmptyTile();
  engine::Log::Warning("空位置剩余" + std::to_string(emptyTileBgList.size()));
  // The neighbour test is needed only on a full board, where two equal tiles side by side still
  // allow a move.
  return !emptyTileBgList.empty() || Board().CanMove();
}

float OldGameManager::ChangeSpeed(int step) const {
  const auto config = Config();
  switch (step) {
    case 1: return config->oneStepSpeed;
    case 2: return config->twoStepSpeed;
    case 3: return config->threeStepSpeed;
    default: return 0.0f;
  }
}

// Board and score are stored together because a resume needs both: Start decides by the score, and
// Continue reads the text.
void OldGameManager::Save() {
  sb = BoardSaveText::Write(Board().list());
  engine::PlayerPrefs::SetString(saveFlag, sb);
  engine::Log::Warning("存档" + sb);
  engine::PlayerPrefs::SetInt(kScoreKey, CurrentScore());
}

void OldGameManager::UpdateEmptyTile() {
  emptyTileBgList.clear();
  for (blockBgItem* cell : allTileBgList)
    if (cell->isEmpty()) emptyTileBgList.push_back(cell);
}

tileBlockItem* OldGameManager::GetItemByIndex(int index) const {
  // Takes the first match in list order; null means no tile has that index.
  for (tileBlockItem* tile : allTile)
    if (tile->index == index) return tile;
  return nullptr;
}

ClassicBoard OldGameManager::Board() const { return blockBgItem::BoardOf(allTile); }

void OldGameManager::After(float seconds, std::function<void()> fn) {
  // A timer: the controller's own object tweened to where it is.
  engine::DOMove(gameObject(), transform().position(), seconds).OnComplete(std::move(fn));
}

// --- scene ---

void OldGameManager::Start() {
  if (onEnterScene) onEnterScene();
  if (OldAudioManager* audio = OldAudioManager::Instance()) {
    audio->GetSfx(soundImages);
    audio->GetMusic(musicImages);
    audio->PlayMusic(kMusic, true);
  }
  StartInit();
  if (engine::PlayerPrefs::GetInt(kRestartGameKey, 0) == 1) {
    // Cleared as soon as it is read, so one restart request leads to one new game and a later
    // ordinary load can resume again.
    engine::PlayerPrefs::SetInt(kRestartGameKey, 0);
    PlayGame();
    if (Config()->openCashRed) ShowRedEnvelopeWidget(true);
  } else if (engine::PlayerPrefs::GetInt(kScoreKey, 0) <= 0) {
    engine::Log::Info("重开");
    PlayGame();
  } else {
    engine::Log::Info("继续");
    Continue();
  }
  // PlayGame has stored 0 by now and Continue leaves the stored score untouched, so this one line
  // suits both paths.
  SetScore(engine::PlayerPrefs::GetInt(kScoreKey, 0));
}

void OldGameManager::ShowGamePanels() {
  SetActive(settingPanel, false);
  SetActive(mainPanel, true);
}

void OldGameManager::GameOver() {
  PlaySound(kGameOverSound);
  State = GameState::GameOver;
  ShowGameOverPanel(false);
  // Read before the reset at the end, as both texts need the final score. A tie counts as a
  // record: with 500 stored, 500 shows kNewRecordDes and 499 shows kScoreDes.
  const int score = CurrentScore();
  if (GameOverScoreText) GameOverScoreText->SetText(std::to_string(score));
  if (GameOverScoreDesText)
    GameOverScoreDesText->SetText(score < engine::PlayerPrefs::GetInt(ScoreTracker::kHighScoreKey, 0) ? kScoreDes
                                                                                                       : kNewRecordDes);
  SetScore(0);
}

void OldGameManager::YouWon() { ShowGameOverPanel(true); }

void OldGameManager::ShowGameOverPanel(bool won) {
  SetActive(YouWonText, won);
  if (GameOverScoreText) GameOverScoreText->gameObject()->SetActive(!won);
  SetActive(GameOverPanel, true);
  ShowRedEnvelopeWidget(false);
  // Emptied before the coroutine starts, since FillStars first changes the image one frame later
  // and would otherwise show the previous fill until then.
  if (iconStarsImage) iconStarsImage->SetFillAmount(0.0f);
  StartCoroutine("FillStars", FillStars());
}

engine::Routine OldGameManager::FillStars() {
  if (!iconStarsImage) co_return;
  float elapsed = 0.0f;
  while (elapsed < kStarsFillTime) {
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime();
    // The last frame usually overshoots the fill time, so the share is capped at 1.
    iconStarsImage->SetFillAmount(std::min(1.0f, elapsed / kStarsFillTime));
  }
}

void OldGameManager::PlayCountCalculate() {
  playerCount = engine::PlayerPrefs::GetInt(PLAYCOUNT, 0) + 1;
  engine::PlayerPrefs::SetInt(PLAYCOUNT, playerCount);
  engine::PlayerPrefs::Save();
}

void OldGameManager::RedCountCalculate() {
  redCount = engine::PlayerPrefs::GetInt(REDCOUNT, 0) + 1;
  engine::PlayerPrefs::SetInt(REDCOUNT, redCount);
  engine::PlayerPrefs::Save();
}

// Prompts at most once: the done flag is stored only after the call returns without an exception.
// Comparing with "less than" rather than equality lets a failed prompt be tried again at higher
// counts.
void OldGameManager::RateUsWhenReached(int count, int threshold) {
  if (count < threshold || engine::PlayerPrefs::GetInt(RATEUSDONE, 0) != 0) return;
  try {
    TovarGames::Utils::GamePlugin::showCommentPrompt();
  } catch (const std::exception& e) {
    // Not marked as done: the prompt is offered again at the next chance.
    engine::Log::Warning(std::string("showCommentPrompt Error ") + e.what());
    return;
  }
  engine::PlayerPrefs::SetInt(RATEUSDONE, 1);
  engine::PlayerPrefs::Save();
}

void OldGameManager::BackToHome() { engine::SceneManager::LoadScene(kShooterScenePath); }

void OldGameManager::PlaySound(const char* name) {
  if (OldAudioManager* audio = OldAudioManager::Instance()) audio->PlaySfx(name, true);
}

void OldGameManager::ShowRedEnvelopeWidget(bool visible) {
  tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance;
  if (!envelopes) return;
  if (visible) {
    envelopes->Show();
  } else {
    envelopes->Hide();
  }
}

// The flag has to be stored before the load, because the new scene's Start reads it to choose
// PlayGame over the saved board.
void OldGameManager::RestartScene() {
  engine::PlayerPrefs::SetInt(kRestartGameKey, 1);
  engine::SceneManager::LoadScene(engine::SceneManager::activeScene());
}

void OldGameManager::HandleBtnPlay_Click() {
  PlaySound(kButtonSound);
  engine::Log::Info("开始游戏");
  PlayGame();
}

// Resumes the stored board in the running scene, unlike HandleBtnContinue_Click, which reloads the
// scene for a new game.
void OldGameManager::HandleBtncontinue_Click() {
  PlaySound(kButtonSound);
  Continue();
}

void OldGameManager::HandleBtnSetting_Click() {
  PlaySound(kButtonSound);
  engine::Log::Info("我是设置 ");
  SetActive(settingPanel, true);
  ShowRedEnvelopeWidget(false);
}

void OldGameManager::HandleBtnBackSetting_Click() {
  PlaySound(kButtonSound);
  SetActive(settingPanel, false);
  ShowRedEnvelopeWidget(true);
}

void OldGameManager::HandleBtnMusic_Click() {
  PlaySound(kButtonSound);
  engine::Log::Info("音乐按钮");
  if (OldAudioManager* audio = OldAudioManager::Instance()) audio->SwitchMusicVolume(musicImages);
}

void OldGameManager::HandleBtnSound_Click() {
  PlaySound(kButtonSound);
  engine::Log::Info("声音按钮");
  if (OldAudioManager* audio = OldAudioManager::Instance()) audio->SwitchSfxVolume(soundImages);
}

void OldGameManager::HandleBtnRestart_Click() {
  PlaySound(kButtonSound);
  RestartScene();
  SetScore(0);
  TovarGames::ad::AdUtils::ShowAD(std::make_shared<TovarGames::ad::AdShowListener>(), kRestartAdKey, true, nullptr, kTipPosition);
}

// Takes the same path as the restart button, but leaves the tracker's score alone; the PlayGame
// that follows the reload sets it to 0.
void OldGameManager::HandleBtnContinue_Click() {
  PlaySound(kButtonSound);
  RestartScene();
  TovarGames::ad::AdUtils::ShowAD(std::make_shared<TovarGames::ad::AdShowListener>(), kRestartAdKey, true, nullptr, kTipPosition);
}

// Reloads without the restart flag, so Start goes by the stored score and resumes the saved board
// when it is above 0.
void OldGameManager::HandleBtnHOME_Click() {
  PlaySound(kButtonSound);
  engine::SceneManager::LoadScene(engine::SceneManager::activeScene());
}

// Quits the application, whereas HandleBtnHOME_Click reloads the scene. InputManager also calls
// this for Escape.
void OldGameManager::HandleBtnHome_Click() {
  PlaySound(kButtonSound);
  engine::Log::Info("房子键");
  engine::Application::Quit();
}

// Refreshes the score shown for a pause and leaves State as it is; the pause button shares it.
void OldGameManager::HandleBtnMenu_Click() {
  PlaySound(kButtonSound);
  if (PauseScoreText) PauseScoreText->SetText(std::to_string(CurrentScore()));
}

void OldGameManager::HandleBtnPause_Click() { HandleBtnMenu_Click(); }

void OldGameManager::HandleBtnLeaderboard_Click() {
  PlaySound(kButtonSound);
  engine::Log::Info("我是排行榜");
}

// This handler and the four below give the click sound and change nothing in the game.
void OldGameManager::HandleBtnAchievement_Click() { PlaySound(kButtonSound); }
void OldGameManager::HandleBtnShare_Click() { PlaySound(kButtonSound); }
void OldGameManager::HandleBtnRate_Click() { PlaySound(kButtonSound); }
void OldGameManager::HandleBtnResume_Click() { PlaySound(kButtonSound); }
void OldGameManager::HandleBtnHelp_Click() { PlaySound(kButtonSound); }
