// Whole games of the shooter scene, headless with scripted input: played until the board is
// full, quit halfway and restored, and run from the command line.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/composite/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "flow/game_manager.h"
#include "shooter/board_test_env.h"
#include "support/temp_dir.h"
#include "ui/game_panels.h"
#include "ui/game_ui_manager.h"

namespace board_test {
namespace {

std::set<std::string> StoredKeys(const std::string& dataDir) {
  std::set<std::string> keys;
  sqlite3* db = nullptr;
  const std::string path = dataDir + "/prefs.sqlite";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &stmt, nullptr) == SQLITE_OK)
      while (sqlite3_step(stmt) == SQLITE_ROW) keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return keys;
}

// Shoots into pseudo-random columns until the board stops accepting shots; answers the shots.
int PlayUntil(BoardGame& game, State until, int maxShots) {
  unsigned seed = 7;
  int shots = 0;
  while (shots < maxShots && game.board()->State() != until && game.board()->State() != State::GameOver) {
    // A milestone message is taken away with its continue button.
    if (game.board()->State() == State::Pause) GameUIManager::Instance()->m_Achievement->Continue();
    seed = seed * 1103515245u + 12345u;
    game.Shoot(static_cast<int>((seed >> 16) % 5));
    ++shots;
  }
  return shots;
}

// The player data's keys written by a game that was played and ended: those of every save, of
// the save of an ended game, and the tutorial and first-shot markers stored at once.
const std::set<std::string> kEndedGameKeys = {
    "UNLOCKSKIN",   "USESKIN",       "C_ISOPENACHIEVE", "MAXSCORE",       "SCORE",          "COURSE",
    "DAY",          "NORMALMAXGAMETIMES", "HARDMAXGAMETIMES", "HARDSTARTTIMES", "C_PROCESS_2048", "C_PROCESS_4096",
    "C_PROCESS_8192", "PROCESS_COVER", "DAYTWOSEND",    "GALOGINSTATE",   "GAMEDAY",        "FIRSTTOUCH",        "BOOLCONTINUEGAME",
    "ONTINUEVIDEO", "BIGENDVIDEO",   "RESUMEVIDEO",     "PAUSEVIDEO",     "OPENVIDEO",      "PROCESSOPEN",
    "C_PROCESSFIRSTSHOOT", "MONEY",  "GETMONEY",        "AUDIO",          "PHONESHAKE",     "GRADE",
    "GRADETIMERNEW", "AD",           "Localization_Key",           "DOWNSPEED",       "DOWNVALUE",      "BRICKCOUNT"};

TEST(ShooterGame, PlaysUntilTheBoardIsFullAndStoresExactlyThePlayerDataKeys) {
  BoardGame game;
  game.game().Load(scenes::kShooterScene);
  game.game().Frames(1);
  GameManager::Instance()->ChooseGame(1);
  game.game().Seconds(1.0f);
  ASSERT_EQ(game.board()->State(), State::CourseHandle);
  game.Tap(GamePlayManager::SlotX(4));
  ASSERT_EQ(game.board()->State(), State::Handle);

  const int shots = PlayUntil(game, State::GameOver, 300);
  ASSERT_EQ(game.board()->State(), State::GameOver) << "after " << shots << " shots";
  const int score = game.board()->Score();
  EXPECT_GT(score, 0);
  game.game().Frames(2);

  EXPECT_EQ(StoredKeys(game.game().dataDir()), kEndedGameKeys);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BRICKCOUNT", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MAXSCORE", -1), score);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("SCORE", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("NORMALMAXGAMETIMES", -1), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("COURSE", -1), 1);

  // The game-over panel's restart: a new game on an empty board with the best score shown.
  game.game().Seconds(1.0f);
  ASSERT_TRUE(GameUIManager::Instance()->m_GameOver->UIState());
  GameManager::Instance()->GameRestart();
  game.game().Seconds(1.0f);
  EXPECT_EQ(game.board()->State(), State::StartWait);
  EXPECT_TRUE(game.Board().empty());
  EXPECT_EQ(game.board()->Score(), 0);
  EXPECT_EQ(game.board()->m_Scene.m_MaxScoreText->text(), std::to_string(score));
  game.Shoot(2);
  EXPECT_EQ(game.board()->State(), State::Handle);
}

TEST(ShooterGame, AGameQuitHalfwayComesBackAtTheNextLaunch) {
  testing_support::TempDir dir("kestrel-board");
  Columns board;
  int score = 0;
  float down = 0.0f;
  {
    testing_support::HeadlessOptions options;
    options.dataDir = dir.str();
    BoardGame game(options);
    BoardSetup setup;
    game.Start(setup, {{2, 3}, {4, 2}, {8, 1}});
    PlayUntil(game, State::GameOver, 8);
    ASSERT_EQ(game.board()->State(), State::Handle);
    board = game.Board();
    score = game.board()->Score();
    down = game.board()->DownValue();
    game.game().engine().Quit();
    const std::set<std::string> keys = StoredKeys(dir.str());
    for (const char* key : {"0", "1", "2", "3", "4", "BRICKNUMDIC"}) EXPECT_TRUE(keys.count(key)) << key;
    EXPECT_GT(engine::PlayerPrefs::GetInt("BRICKCOUNT", 0), 0);
  }
  testing_support::HeadlessOptions options;
  options.dataDir = dir.str();
  BoardGame again(options);
  again.game().Load(scenes::kShooterScene);
  again.game().Frames(1);
  EXPECT_EQ(again.Board(), board);
  EXPECT_EQ(again.board()->Score(), score);
  EXPECT_FLOAT_EQ(again.board()->DownValue(), down);
  // Behind the home screen; its play button takes the game up again.
  EXPECT_EQ(again.board()->State(), State::None);
  GameManager::Instance()->ChooseGame(1);
  again.game().Seconds(1.0f);
  EXPECT_EQ(again.Board(), board);
  EXPECT_EQ(again.board()->State(), State::StartWait);
}

TEST(ShooterGame, RunsFromTheCommandLineWithAnInputScript) {
  testing_support::TempDir dir("kestrel-board-app");
  const std::string script = (dir.path() / "shots.txt").string();
  {
    // Enter on the home screen, the tutorial shot, then three shots in the left column
    // (viewport x 0.17).
    std::ofstream out(script);
    out << "1.0 key return\n"
           "2.0 down 0.5 0.3\n2.1 up 0.5 0.3\n"
           "3.5 down 0.17 0.3\n3.6 up 0.17 0.3\n"
           "5.5 down 0.17 0.3\n5.6 up 0.17 0.3\n"
           "7.5 down 0.17 0.3\n7.6 up 0.17 0.3\n";
  }
  const std::string png = (dir.path() / "board.png").string();
  const std::string cmd = std::string(KESTREL_APP_PATH) + " --scene " + scenes::kShooterScene +
                          " --headless --seconds 9.5 --script " + script + " --screenshot " + png + " --data-dir " +
                          dir.str() + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(png));
  // The game was in play when the run ended: it was saved with its board.
  const std::set<std::string> keys = StoredKeys(dir.str());
  EXPECT_TRUE(keys.count("COURSE"));
  EXPECT_TRUE(keys.count("BRICKCOUNT"));
  EXPECT_TRUE(keys.count("0"));
}

}  // namespace
}  // namespace board_test
