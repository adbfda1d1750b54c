// The classic board in its scene, headless: moves with their spawn, save and timings, the end
// of a game and its texts, restoring saved boards (bad ones too), tile styles and the counters
// of the scene's start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/block_bg_item.h"
#include "classic/board_save_text.h"
#include "classic/classic_test_env.h"
#include "classic/tile_block_item.h"
#include "classic/tile_style_holder.h"
#include "engine/host/desktop_host.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/log_recorder.h"

namespace classic_test {
namespace {

namespace PlayerPrefs = engine::PlayerPrefs;

// Counts the non-zero cells, since 0 marks an empty cell. The tests use the count to tell whether
// a tile spawned, as a spawn's cell and number are random.
int TileCount(const Cells& cells) {
  int n = 0;
  for (int v : cells) n += v != 0;
  return n;
}

// Looks up a tile in the current OldGameManager, so the scene must be loaded first. Indices run
// along the rows, four to a row: 14 is the third cell of the last row. Tests fetch a tile before a
// move and keep the pointer, because the move changes the tile's index.
tileBlockItem* TileAt(int index) { return OldGameManager::Instance()->GetItemByIndex(index); }

// The stored score of 6 matters: only a score above 0 resumes the stored board.
TEST(ClassicMove, OnlyAMoveThatChangedTheBoardSpawnsAndSaves) {
  ClassicGame game;
  game.Start({.board = "0,2|1,4", .score = 6});
  // Cells is an aggregate, so the cells not listed are zero: 2 and 4 lie in the top left corner
  // and the other fourteen are empty.
  ASSERT_EQ(game.cells(), (Cells{2, 4}));
  const int soundsBefore = game.audio()->sfxPlayed();

  // Against the edge: nothing moves, nothing spawns, nothing is saved, input is open at once.
  game.game().Play("0 key left\n");
  // Two plain frames instead of Press(), which would wait in Settle() and so hide a board that had
  // closed its input for a while.
  game.game().Frames(2);
  EXPECT_EQ(game.board()->State, GameState::Playing);
  game.game().Seconds(1.0f);
  // Checked again a second later, so that a spawn or save that came late would show as well.
  EXPECT_EQ(game.cells(), (Cells{2, 4}));
  EXPECT_EQ(PlayerPrefs::GetString(OldGameManager::saveFlag), "0,2|1,4");
  EXPECT_EQ(game.audio()->sfxPlayed(), soundsBefore);

  // The row 2 4 _ _ becomes _ _ 2 4. The numbers differ, so nothing merges; the third tile counted
  // below is the spawn, and the score stays 6.
  game.Press("right");
  const Cells after = game.cells();
  EXPECT_EQ(after[2], 2);
  EXPECT_EQ(after[3], 4);
  EXPECT_EQ(TileCount(after), 3) << Describe(after);
  EXPECT_EQ(game.audio()->lastSfx(), OldGameManager::kMoveSound);
  // Saved in the order of the tile list: the sorted pair, then the new tile.
  const std::string saved = PlayerPrefs::GetString(OldGameManager::saveFlag);
  // rfind with position 0 is a starts-with test. Only the beginning is fixed, as the cell and
  // number of the new tile that follows are random.
  EXPECT_EQ(saved.rfind("3,4|2,2|", 0), 0u) << saved;
  EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::kScoreKey), 6);
}

// Follows one merge through its stages. The 2 in cell 3 slides onto the 2 in cell 0 and survives
// as the 4, while the tile that stood in cell 0 disappears. Each check belongs to a moment on the
// slow timeline, so changing a value in SlowTimings() means working out the waits here again.
TEST(ClassicMove, AMergeScoresAndPulsesWithTheConfiguredTimings) {
  ClassicGame game;
  auto config = std::make_shared<NewLogic::Config::GameConfig>(SlowTimings());
  game.Start({.board = "0,2|3,2", .score = 10, .config = config});
  tileBlockItem* first = TileAt(0);
  tileBlockItem* second = TileAt(3);
  const engine::Vec3 cell0 = game.board()->allTileBgList[0]->transform().position();
  // A reference that turns false once its object is destroyed. The raw pointer in first can't tell
  // that, and must not be used after the merge.
  const engine::ObjectRef firstObj(first->gameObject());

  game.game().Play("0 key left\n");
  game.game().Frames(1);
  // After one frame the move must still be running; the checks below describe its start, so the
  // test stops here if it is not.
  ASSERT_EQ(game.board()->State, GameState::WaitingForMoveToEnd);
  // The second tile doubles at once and travels 3 cells in threeStepSpeed - wait = 0.5 s.
  EXPECT_EQ(second->Number(), 4);
  // The number, label and score change when the move starts, not when the tile arrives: 10 + 4 =
  // 14 is already shown while the tile is still three cells away.
  EXPECT_EQ(second->moveStep, 3);
  EXPECT_EQ(game.score(), 14);
  EXPECT_EQ(second->numberText->text(), "4");

  game.game().Seconds(0.25f);
  // About half of the 0.5 s slide has passed, so the tile is still well to the right of cell 0,
  // yet it has already begun to grow.
  const float halfway = second->transform().position().x;
  EXPECT_GT(halfway, cell0.x + 1.0f);
  EXPECT_GT(second->transform().localScale.x, 1.0f);
  // The first tile went after 0.25 x 0.5 s.
  EXPECT_FALSE(firstObj) << "merged-away tile still there";

  // The waits add up from the start of the move: 0.25 + 0.27 = 0.52 s, then another 0.22 s gives
  // 0.74 s.
  game.game().Seconds(0.27f);  // 0.52 s in: arrived, at the top of the pulse
  EXPECT_NEAR(second->transform().position().x, cell0.x, 0.01f);
  EXPECT_NEAR(second->transform().localScale.x, blockBgItem::kMergeScale, 0.02f);
  game.game().Seconds(0.22f);  // 0.74 s in: back to its size, the move over, saved
  EXPECT_NEAR(second->transform().localScale.x, 1.0f, 0.001f);
  EXPECT_EQ(game.board()->State, GameState::Playing);
  // The merged 4 is saved first and the random new tile after it, so again only the beginning can
  // be compared.
  EXPECT_EQ(PlayerPrefs::GetString(OldGameManager::saveFlag).rfind("0,4|", 0), 0u);
  EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::kScoreKey), 14);
}

// Two tiles leave in the same move but travel different distances, so each must use the duration
// of its own step count rather than one shared by the whole move.
TEST(ClassicMove, TilesSlideForTheTimeOfTheirDistance) {
  ClassicGame game;
  game.Start({.board = "1,2|14,4", .score = 6, .config = std::make_shared<NewLogic::Config::GameConfig>(SlowTimings())});
  tileBlockItem* oneStep = TileAt(1);   // to cell 0: oneStepSpeed 0.2 s
  tileBlockItem* twoSteps = TileAt(14);  // to cell 12: twoStepSpeed 0.4 s
  // Cells 0 and 12 are both in the first column, so this one x is the target of both tiles.
  const float x0 = game.board()->allTileBgList[0]->transform().position().x;
  game.game().Play("0 key left\n");
  // At 0.22 s the 0.2 s slide is over, while the 0.4 s slide is only a little past its middle. The
  // second wait brings the total to 0.42 s, when both have arrived.
  game.game().Seconds(0.22f);
  EXPECT_NEAR(oneStep->transform().position().x, x0, 0.01f);
  EXPECT_GT(twoSteps->transform().position().x, x0 + 1.0f);
  game.game().Seconds(0.2f);
  EXPECT_NEAR(twoSteps->transform().position().x, x0, 0.01f);
}

// A statistical check on real random draws. Of 20000 draws, 2000 fours are expected and 200 either
// way allowed. The standard deviation is about 42, so a correct one-in-ten rate practically never
// fails; fewer draws would need a wider relative tolerance.
TEST(ClassicMove, NewTilesAreTwoNineTimesInTen) {
  ClassicGame game;
  game.Start();
  int fours = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) fours += OldGameManager::NewTileNumber() == 4;
  EXPECT_NEAR(fours, kDraws / 10, kDraws / 100);
  // The count above only looks at fours, so this loop makes sure that the remaining draws are twos
  // and nothing else.
  for (int i = 0; i < 200; ++i) {
    const int n = OldGameManager::NewTileNumber();
    EXPECT_TRUE(n == 2 || n == 4) << n;
  }
}

// A full board whose only move (right) leaves it without equal neighbours, whatever spawns.
constexpr const char* kLastMove = "0,2|1,4|2,2|3,4|4,4|5,2|6,4|7,2|8,16|9,4|10,2|11,4|12,8|13,16|14,8";

// The last row 8 16 8 _ slides to _ 8 16 8, which leaves cell 12 as the only place for the new
// tile. Its neighbours are the 16 above and the 8 to the right, so neither a 2 nor a 4 can pair
// up.
TEST(ClassicGameOver, AFullBoardWithoutEqualNeighboursEndsTheGame) {
  ClassicGame game;
  game.Start({.board = kLastMove, .score = 500, .extra = {{"HighScore", 800}}});
  game.Press("right");
  EXPECT_TRUE(game.board()->GameOverPanel->activeSelf());
  // The panel keeps the final 500 although the running score is cleared when the game ends. As 500
  // is below the best of 800, the caption is the plain one.
  EXPECT_EQ(game.board()->GameOverScoreText->text(), "500");
  EXPECT_EQ(game.board()->GameOverScoreDesText->text(), "分数");
  EXPECT_EQ(game.audio()->lastSfx(), OldGameManager::kGameOverSound);
  // The score display is 0 and the last save stores 0: no game to resume.
  EXPECT_EQ(game.score(), 0);
  // The default of -1 separates a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::kScoreKey, -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore"), 800);
  // Back to Playing with nothing to move: swipes change nothing.
  EXPECT_EQ(game.board()->State, GameState::Playing);
  // A second press on the full board must come back from Settle() and leave every cell as it was.
  const Cells full = game.cells();
  game.Press("left");
  EXPECT_EQ(game.cells(), full);
}

// The ending score equals the stored best, and that already counts as a new record; compare the
// 500 against 800 in the test before.
TEST(ClassicGameOver, StarsFillOverOneAndAHalfSecondsAndANewBestSaysSo) {
  ClassicGame game;
  // The best is 900 already: the game that ends at 900 raised it.
  game.Start({.board = kLastMove, .score = 900, .extra = {{"HighScore", 900}}});
  game.game().Play("0 key right\n");
  // Stops at the first frame that shows the panel, when the stars have hardly begun to fill.
  // Press() would run further frames and blur the starting point.
  game.game().runtime().RunUntil([&] { return game.board()->GameOverPanel->activeSelf(); }, 120);
  engine::Image* stars = game.board()->iconStarsImage;
  EXPECT_LT(stars->fillAmount(), 0.05f);
  // Half of the 1.5 s fill. The next wait brings the total to 1.75 s, past the end, where the fill
  // must be exactly 1.
  game.game().Seconds(0.75f);
  EXPECT_NEAR(stars->fillAmount(), 0.5f, 0.05f);
  game.game().Seconds(1.0f);
  EXPECT_EQ(stars->fillAmount(), 1.0f);
  EXPECT_EQ(game.board()->GameOverScoreDesText->text(), "新纪录");
}

// Cell 11 holds an 8, and the move brings the 8 of cell 14 to cell 15 right below it. The board is
// full after the spawn, so only this vertical pair keeps the game alive.
TEST(ClassicGameOver, AFullBoardWithOnePairGoesOn) {
  ClassicGame game;
  // As above, but an 8 above the right end: the 8 sliding under it makes a pair.
  game.Start({.board = "0,2|1,4|2,2|3,4|4,4|5,2|6,4|7,2|8,16|9,4|10,2|11,8|12,8|13,16|14,8", .score = 100});
  game.Press("right");
  EXPECT_FALSE(game.board()->GameOverPanel->activeSelf());
  // The end of a game stores 0, so a value above 0 means that the save can still be resumed.
  EXPECT_GT(PlayerPrefs::GetInt(OldGameManager::kScoreKey), 0);
}

// One stored text and the board it must give. Cells left out of the initializer are empty, and the
// name appears only in failure messages.
struct RestoreCase {
  const char* name;
  const char* text;
  Cells cells;
};

// Each bad entry is dropped on its own and the good ones around it survive. For a repeated cell
// the first entry wins, so "3,2|3,4" gives a 2. Tile numbers are powers of two from 2 to 131072:
// 6, 0, 1, -2 and 262144 are refused, while the 8 among them is kept.
TEST(ClassicRestore, RestoresWhatIsValidAndSkipsTheRest) {
  const RestoreCase cases[] = {
      {"plain", "0,2|5,4", {2, 0, 0, 0, 0, 4}},
      {"truncated", "0,2|5,4|7,", {2, 0, 0, 0, 0, 4}},
      {"non-numeric", "x,2|3,4|5,y", {0, 0, 0, 4}},
      {"outside the board", "16,2|-1,4|2,8|99999,2", {0, 0, 8}},
      {"cell twice", "3,2|3,4", {0, 0, 0, 2}},
      {"not a tile number", "1,6|2,0|4,1|5,262144|6,8|7,-2", {0, 0, 0, 0, 0, 0, 8}},
      {"more than 16 tiles",
       "0,2|1,2|2,2|3,2|4,2|5,2|6,2|7,2|8,2|9,2|10,2|11,2|12,2|13,2|14,2|15,2|0,4|5,4|9,8|15,16",
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
  };
  for (const RestoreCase& c : cases) {
    // A new game for each case, so that no save of the previous one is left to be restored.
    ClassicGame game;
    game.Start({.board = c.text, .score = 40});
    EXPECT_EQ(game.cells(), c.cells) << c.name << ": " << Describe(game.cells());
    // The tile list must agree with the cells; a skipped entry must not leave a tile behind that
    // belongs to no cell.
    EXPECT_EQ(static_cast<int>(game.board()->allTile.size()), TileCount(c.cells)) << c.name;
    EXPECT_EQ(game.board()->State, GameState::Playing) << c.name;
    EXPECT_EQ(game.score(), 40) << c.name;
  }
}

// A save is resumed only when it has at least one valid tile and an integer score above 0.
// Otherwise the board starts with two new tiles, and the score is 0 both on display and in the
// store.
TEST(ClassicRestore, NothingToRestoreOrAnUnreadableScoreStartsANewGame) {
  // Where extra supplies the score, the score field stays 0 so that Start() doesn't write an
  // integer under that key. The -5 does reach the store, because Start() skips only 0.
  const std::vector<ClassicSetup> setups = {
      {.board = "abc|1,", .score = 40},                                         // nothing restorable
      {.board = "0,2|5,4", .extra = {{"score", std::string("12x")}}},           // score is text
      {.board = "0,2|5,4", .score = -5},                                        // score not above 0
      {.board = "0,2|5,4", .extra = {{"score", 12.5f}}},                        // score is a float
  };
  for (const ClassicSetup& setup : setups) {
    ClassicGame game;
    game.Start(setup);
    EXPECT_EQ(TileCount(game.cells()), 2) << setup.board << ": " << Describe(game.cells());
    EXPECT_EQ(game.score(), 0) << setup.board;
    EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::kScoreKey, -1), 0) << setup.board;
  }
}

// Two engines run one after the other on the same folder. The directory is declared first so that
// it outlives both, and the inner block closes the first game before the second one opens.
TEST(ClassicRestore, TheStoredBoardComesBackAtTheNextStart) {
  testing_support::TempDir dir("kestrel-classic");
  Cells board;
  int score = 0;
  std::string saved;
  {
    ClassicGame game({.dataDir = dir.str()});
    game.Start();
    for (const char* key : {"left", "up", "right", "down", "left", "up"}) game.Press(key);
    board = game.cells();
    score = game.score();
    saved = PlayerPrefs::GetString(OldGameManager::saveFlag);
  }
  ClassicGame game({.dataDir = dir.str()});
  game.Start();
  EXPECT_EQ(game.cells(), board) << Describe(game.cells()) << " vs " << Describe(board);
  EXPECT_EQ(game.score(), score);
  // Compares the serialized tile list, which also covers the order of the tiles; equal cells alone
  // would not show that.
  EXPECT_EQ(BoardSaveText::Write(game.board()->Board().list()), saved);
}

// The style index is the exponent of the number minus one: 2 uses style 0, 8 = 2^3 uses style 2,
// 2048 = 2^11 uses 10 and 131072 = 2^17 uses 16, the last of the 17. Labels are dark on 2 and 4
// and white from 8 on.
TEST(ClassicStyle, LabelsAndColoursFollowTheNumber) {
  ClassicGame game;
  game.Start({.board = "0,2|1,4|2,8|3,2048|4,131072", .score = 10});
  const auto& styles = TileStyleHolder::Instance->TileStyles;
  ASSERT_EQ(styles.size(), 17u);
  const struct {
    int cell;
    std::size_t style;
    engine::Color label;
  } expected[] = {{0, 0, tileBlockItem::kDarkLabel},
                  {1, 1, tileBlockItem::kDarkLabel},
                  {2, 2, engine::Color::white()},
                  {3, 10, engine::Color::white()},
                  {4, 16, engine::Color::white()}};
  for (const auto& e : expected) {
    tileBlockItem* tile = TileAt(e.cell);
    ASSERT_NE(tile, nullptr) << e.cell;
    EXPECT_EQ(tile->numberText->text(), std::to_string(tile->Number()));
    EXPECT_EQ(tile->TileImage->color(), styles[e.style].color()) << e.cell;
    EXPECT_EQ(tile->numberText->color(), e.label) << e.cell;
  }

  // With only 11 styles (up to 2048), a 4096 keeps its previous look and label.
  TileStyleHolder::Instance->TileStyles.resize(11);
  // 4096 = 2^12 would need style 11, one past the shortened list. styles refers to the same
  // vector, and its index 10 is still valid after the resize.
  tileBlockItem* tile = TileAt(3);
  tile->SetNumber(4096);
  EXPECT_EQ(tile->numberText->text(), "2048");
  EXPECT_EQ(tile->TileImage->color(), styles[10].color());
}

// Defaults of -1 show that the first start really writes the best score and both sound settings,
// instead of leaving the keys absent.
TEST(ClassicStart, FirstStartCountsAndStartsANewGame) {
  ClassicGame game;
  game.Start();
  EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::PLAYCOUNT), 1);
  EXPECT_EQ(game.board()->playerCount, 1);
  EXPECT_EQ(TileCount(game.cells()), 2);
  EXPECT_EQ(game.score(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(com::Pax::MobileThird::OldAudioManager::KEY_SFX, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(com::Pax::MobileThird::OldAudioManager::KEY_MUSIC, -1), 1);
}

// The host is created before the scene loads, because the prompt is requested during that start.
// The stored count of 9 becomes 10 there.
TEST(ClassicStart, TheTenthStartAsksForARatingOnce) {
  ClassicGame game;
  engine::DesktopHost host(game.game().runtime(), {.dataDir = game.game().dataDir()});
  game.Start({.extra = {{OldGameManager::PLAYCOUNT, 9}}});
  EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::PLAYCOUNT), 10);
  EXPECT_EQ(host.ratingDialog().timesShown(), 1);
  // The done flag is set as soon as the dialog is shown, before an answer, so even "Later" doesn't
  // bring it back.
  EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::RATEUSDONE), 1);
  host.ratingDialog().Answer(engine::RatingAnswer::Later);

  // The 11th start does not ask again.
  engine::SceneManager::LoadScene(scenes::kClassicScene);
  // The scene is loaded again in the same engine, which keeps the host and its count of shown
  // dialogs comparable.
  game.game().Frames(3);
  EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::PLAYCOUNT), 11);
  EXPECT_EQ(host.ratingDialog().timesShown(), 1);
}

// The same tenth start with no DesktopHost. The failed prompt is logged once and leaves the done
// flag at 0, so a later start may try again. The recorder is created first to catch everything the
// start logs.
TEST(ClassicStart, WithoutAHostTheRatingPromptIsOfferedAgainLater) {
  testing_support::LogRecorder logs;
  ClassicGame game;
  game.Start({.extra = {{OldGameManager::PLAYCOUNT, 9}}});
  EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::RATEUSDONE), 0);
  EXPECT_EQ(logs.Starting("showCommentPrompt Error ").size(), 1u);
}

}  // namespace
}  // namespace classic_test
