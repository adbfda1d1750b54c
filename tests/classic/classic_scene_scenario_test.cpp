// The classic scene played headless with scripted input: swipes and their thresholds, keys,
// the settings panel's switches, restarts, the fitting of the canvases, the red envelope
// listener and buttons, and what a frame shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "classic/block_bg_item.h"
#include "classic/classic_test_env.h"
#include "classic/tile_block_item.h"
#include "classic/tile_style_holder.h"
#include "classic/touch_input_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/red_envelope_manager.h"
#include "scenes/shooter_scene.h"
#include "support/log_recorder.h"

namespace classic_test {
namespace {

namespace PlayerPrefs = engine::PlayerPrefs;
using com::Pax::MobileThird::OldAudioManager;

// One tile in the bottom right corner: every direction but Right and Down moves it somewhere else.
constexpr const char* kCorner = "15,2";
// A screen whose pixels are exact binary fractions of the viewport, so that the scripted
// distances arrive exactly (a diagonal stays a diagonal).
constexpr int kWidth = 512;
// Like the width a power of two, so dividing a pixel offset by it only shifts the binary point.
constexpr int kHeight = 1024;
// For the games that play scripted swipes, where a distance slightly off could fall on the other
// side of a threshold.
const testing_support::HeadlessOptions kExactScreen{.width = kWidth, .height = kHeight};

// Viewport coordinate of a pixel offset from the middle of the screen.
std::string At(float dx, float dy) {
  char text[64];
  // One pixel of the width is 1/512 = 0.001953125, which nine decimals hold in full. An offset of
  // -30 pixels is written as 0.441406250.
  std::snprintf(text, sizeof text, "%.9f %.9f", 0.5 + dx / kWidth, 0.5 + dy / kHeight);
  return text;
}

// A drag of the primary pointer from the middle of the screen: dx, dy pixels over seconds, in
// steps moves; lifted at the end unless hold.
std::string Drag(float dx, float dy, float seconds, int steps) {
  // Times in a script count from the moment it is played, so the press is at 0.
  std::string script = "0 down " + At(0, 0) + "\n";
  for (int i = 1; i <= steps; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    // The moves are evenly spaced, and the last one has f = 1, so it reaches the full distance
    // exactly at the given time. Drag(-30, 0, 0.1f, 1) presses at 0, moves once at 0.1 and lifts
    // at 0.12.
    script += std::to_string(seconds * f) + " move " + At(dx * f, dy * f) + "\n";
  }
  return script + std::to_string(seconds + 0.02f) + " up " + At(dx, dy) + "\n";
}

// Calls the decision directly with a distance and a time, so no game is needed and the limits can
// be tried exactly.
TEST(ClassicSwipe, ThresholdsOfDistanceSpeedAndTime) {
  using MD = MoveDirection;
  struct Case {
    const char* name;
    engine::Vec2 delta;
    float dt;
    // Empty when the movement is no swipe.
    std::optional<MD> expected;
  };
  // A distance of exactly 20 is still too short. 50 px in 0.6 s is about 83 px per second and
  // stays under 90, while 200 px in 1.6 s is 125 and fails on time alone. When both axes are equal
  // the vertical one wins.
  const Case cases[] = {
      {"30 px in 0.1 s", {30, 0}, 0.1f, MD::Right},
      {"15 px in 0.1 s", {-15, 0}, 0.1f, std::nullopt},
      {"exactly 20 px", {20, 0}, 0.1f, std::nullopt},
      {"slow: 100 px over 2 s", {0, 100}, 2.0f, std::nullopt},
      {"fast but late: 200 px after 1.6 s", {200, 0}, 1.6f, std::nullopt},
      {"too slow: 50 px in 0.6 s", {0, -50}, 0.6f, std::nullopt},
      {"left", {-40, 10}, 0.1f, MD::Left},
      {"up is positive y", {5, 40}, 0.1f, MD::Up},
      {"down", {-5, -40}, 0.1f, MD::Down},
      {"diagonal moves vertically", {30, 30}, 0.1f, MD::Up},
      {"diagonal down", {-30, -30}, 0.1f, MD::Down},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TouchInputManager::SwipeDirection(c.delta, c.dt, TouchInputManager::kMaxSwipeTime, 20.0f, 90.0f),
              c.expected)
        << c.name;
}

TEST(ClassicSwipe, ScriptedSwipesMoveTheBoardWithinTheThresholds) {
  struct Case {
    const char* name;
    std::string script;
    int tileAt;  // where the corner tile ends up
  };
  // From cell 15 a move left ends in cell 12 and a move up in cell 3; a script that must not count
  // leaves the tile in 15. The slow drag covers 50 px per second at every point, so no part of it
  // is fast enough. In the last case the long move comes after the finger was lifted.
  const Case cases[] = {
      {"30 px left in 0.1 s", Drag(-30, 0, 0.1f, 1), 12},
      {"15 px left", Drag(-15, 0, 0.1f, 1), 15},
      {"slow drag 100 px up over 2 s", Drag(0, 100, 2.0f, 20), 15},
      {"hold 1.6 s, then 200 px left", "0 down " + At(0, 0) + "\n1.6 move " + At(-200, 0) + "\n", 15},
      {"diagonal up-left, equal", Drag(-30, 30, 0.1f, 1), 3},
      {"lifted before the threshold", Drag(-10, 0, 0.05f, 1) + "0.2 move " + At(-100, 0) + "\n", 15},
  };
  for (const Case& c : cases) {
    // A new game for each case, so that no touch or tile is carried over.
    ClassicGame game(kExactScreen);
    game.Start({.board = kCorner, .score = 2});
    game.game().Play(c.script);
    // Longer than the longest script, whose finger lifts at 2.02 s.
    game.game().Seconds(2.5f);
    game.Settle();
    // Only the one cell is compared, because a move also adds a new tile somewhere else.
    EXPECT_EQ(game.cells()[static_cast<std::size_t>(c.tileAt)], 2) << c.name << ": " << Describe(game.cells());
  }
}

TEST(ClassicSwipe, OneTouchMakesOneMoveUntilTheFingerIsLifted) {
  ClassicGame game(kExactScreen);
  game.Start({.board = kCorner, .score = 2});
  // Left, then still held: up and right again; nothing more moves.
  game.game().Play("0 down " + At(0, 0) + "\n0.1 move " + At(-50, 0) + "\n0.6 move " + At(-50, 120) + "\n0.9 move " +
                   At(60, 120) + "\n");
  // The last scripted move is at 0.9 s, so the whole script has been played by then.
  game.game().Seconds(1.2f);
  game.Settle();
  // The first swipe took the tile from 15 to 12. Had the held finger gone on counting, the move up
  // would have carried it on to cell 0.
  EXPECT_EQ(game.cells()[12], 2) << Describe(game.cells());
  // A new touch swipes up.
  game.game().Play("0 up " + At(60, 120) + "\n0.1 down " + At(0, 0) + "\n0.2 move " + At(0, 80) + "\n0.3 up " +
                   At(0, 80) + "\n");
  game.game().Seconds(0.5f);
  game.Settle();
  EXPECT_EQ(game.cells()[0], 2) << Describe(game.cells());
}

TEST(ClassicKeys, ArrowsWasdAndVimKeysMove) {
  struct Case {
    const char* key;
    int tileAt;  // from cell 5 (row 1, column 1)
  };
  // The tile slides to the edge: along its row to 4 or 7, along its column to 1 or 13.
  const Case cases[] = {{"left", 4},  {"a", 4}, {"h", 4}, {"right", 7}, {"d", 7}, {"l", 7},
                        {"up", 1},    {"w", 1}, {"k", 1}, {"down", 13}, {"s", 13}, {"j", 13}};
  for (const Case& c : cases) {
    ClassicGame game;
    // Every key starts from the same lone tile, so the cell it ends in tells the direction.
    game.Start({.board = "5,2", .score = 2});
    game.Press(c.key);
    EXPECT_EQ(game.cells()[static_cast<std::size_t>(c.tileAt)], 2) << c.key << ": " << Describe(game.cells());
  }
}

TEST(ClassicSettings, SwitchesAreStoredShownAndApplied) {
  ClassicGame game;
  game.Start();
  OldAudioManager* audio = game.audio();
  ASSERT_NE(audio, nullptr);
  game.Click("Canvas/MainPanel/SettingButton");
  ASSERT_TRUE(game.board()->settingPanel->activeSelf());
  // Opening the panel also plays the button sound.
  EXPECT_EQ(audio->lastSfx(), OldGameManager::kButtonSound);

  engine::Image* music = game.board()->musicImages.front();
  engine::Image* sound = game.board()->soundImages.front();
  // Both switches start on, so the first click on each has to turn it off.
  EXPECT_EQ(music->sprite(), audio->musicReachedEventArgs.spriteOn);

  game.Click("Canvas/SettingPanel/Box/Music");
  // The fallback of -1 keeps a missing entry from passing as a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt(OldAudioManager::KEY_MUSIC, -1), 0);
  EXPECT_TRUE(audio->musicSource->mute);
  EXPECT_EQ(music->sprite(), audio->musicReachedEventArgs.spriteOff);
  // The music switch must leave the sound effects alone.
  EXPECT_FALSE(audio->sfxSource->mute);

  game.Click("Canvas/SettingPanel/Box/Sound");
  EXPECT_EQ(PlayerPrefs::GetInt(OldAudioManager::KEY_SFX, -1), 0);
  EXPECT_TRUE(audio->sfxSource->mute);
  EXPECT_EQ(sound->sprite(), audio->sfxReachedEventArgs.spriteOff);

  // A second click on the same switch turns it back on, in the stored value, the mute and the
  // picture.
  game.Click("Canvas/SettingPanel/Box/Music");
  EXPECT_EQ(PlayerPrefs::GetInt(OldAudioManager::KEY_MUSIC, -1), 1);
  EXPECT_FALSE(audio->musicSource->mute);
  EXPECT_EQ(music->sprite(), audio->musicReachedEventArgs.spriteOn);

  game.Click("Canvas/SettingPanel/Box/Back");
  EXPECT_FALSE(game.board()->settingPanel->activeSelf());

  // The switches come back with the next start of the scene.
  engine::SceneManager::LoadScene(scenes::kClassicScene);
  game.game().Frames(3);
  // The audio pointer taken before the load can still be used, because the sound manager survives
  // it. The board is fetched again below, since the scene's own objects are rebuilt.
  EXPECT_TRUE(audio->sfxSource->mute);
  EXPECT_EQ(game.board()->soundImages.front()->sprite(), audio->sfxReachedEventArgs.spriteOff);
  EXPECT_EQ(game.board()->musicImages.front()->sprite(), audio->musicReachedEventArgs.spriteOn);
}

TEST(ClassicSettings, EscapeClosesTheSettingsThenLeaves) {
  ClassicGame game;
  game.Start();
  game.Click("Canvas/MainPanel/SettingButton");
  ASSERT_TRUE(game.board()->settingPanel->activeSelf());
  game.game().Play("0 key escape\n");
  game.game().Frames(3);
  EXPECT_FALSE(game.board()->settingPanel->activeSelf());
  // The first key press may only close the panel; with the panel already closed, the second one
  // leaves the game.
  EXPECT_FALSE(game.game().runtime().quitRequested());
  game.game().Play("0 key escape\n");
  game.game().Frames(3);
  // Either sign of leaving will do: the application already quitting, or the quit only requested.
  EXPECT_TRUE(engine::Application::isQuitting() || game.game().runtime().quitRequested());
}

TEST(ClassicRestart, NewGameReloadsTheSceneAtZeroAndLeaksNothing) {
  ClassicGame game;
  // Three tiles and a score of 300, so that the two tiles and the zero after a restart cannot be
  // left over from this game.
  game.Start({.board = "0,2|1,2|4,8", .score = 300});
  ASSERT_EQ(game.score(), 300);
  std::size_t roots = 0;
  for (int round = 0; round < 4; ++round) {
    // A recorder for each round, so that the check at the end sees this round's lines only.
    testing_support::LogRecorder logs;
    game.Click("Canvas/MainPanel/RestartButton");
    game.game().Seconds(ClassicGame::kGrowIn);
    // The restart request has to be used up by the load and stored as 0; a missing entry would
    // read as -1 and fail.
    EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::kRestartGameKey, -1), 0);
    int tiles = 0;
    for (int v : game.cells()) tiles += v != 0;
    EXPECT_EQ(tiles, 2) << Describe(game.cells());
    EXPECT_EQ(game.score(), 0);
    // The stored score has to be reset along with the shown one.
    EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::kScoreKey, -1), 0);
    // One sound manager survives every load; the scene's objects come back one for one.
    EXPECT_EQ(engine::FindObjectsOfType<OldAudioManager>().size(), 1u);
    // (The first round also makes the ad facade, which survives.)
    if (round == 0) roots = engine::RootObjects().size();
    // The first round compares the count with itself; from the second on, an object left behind by
    // a load raises it.
    EXPECT_EQ(engine::RootObjects().size(), roots) << "round " << round;
    // A restart must not log a missed advertisement, in any round.
    EXPECT_FALSE(logs.Has("AdManager: no ad network; the interstitial \"Restart\" is not shown"));
  }
}

TEST(ClassicRestart, AGameInPlayComesBackWhenTheSceneIsEnteredAgain) {
  ClassicGame game;
  game.Start({.board = "0,2|1,2|4,8", .score = 300});
  // The two 2s in the top row merge into a 4, which adds 4 to the score and gives the 304 expected
  // below.
  game.Press("left");
  // Taken after the move, so it holds the new tile too; the reloaded board has to match it in
  // every cell.
  const Cells board = game.cells();
  engine::SceneManager::LoadScene(scenes::kClassicScene);
  game.game().Seconds(ClassicGame::kGrowIn);
  EXPECT_EQ(game.cells(), board);
  EXPECT_EQ(game.score(), 304);
}

TEST(ClassicRestart, GoingBackAndForthWithTheShooterLeaksNothing) {
  ClassicGame game;
  game.Start({.board = "0,2|1,2|4,8", .score = 300});
  const Cells board = game.cells();
  std::size_t roots = 0;
  for (int round = 0; round < 3; ++round) {
    engine::SceneManager::LoadScene(scenes::kShooterScene);
    game.game().Seconds(0.3f);
    // Outside the classic scene the class-wide pointers have to be null, or they would point at
    // objects the load destroyed.
    EXPECT_EQ(OldGameManager::Instance(), nullptr);
    EXPECT_EQ(TileStyleHolder::Instance, nullptr);
    EXPECT_EQ(ScoreTracker::Instance, nullptr);
    engine::SceneManager::LoadScene(scenes::kClassicScene);
    game.game().Seconds(ClassicGame::kGrowIn);
    EXPECT_EQ(game.cells(), board) << "round " << round;
    EXPECT_EQ(engine::FindObjectsOfType<OldAudioManager>().size(), 1u);
    // The pointer has to name the object made by this load, not the one from the round before.
    EXPECT_EQ(TileStyleHolder::Instance, engine::FindObjectOfType<TileStyleHolder>());
    if (round == 0) roots = engine::RootObjects().size();
    EXPECT_EQ(engine::RootObjects().size(), roots) << "round " << round;
  }
}

// The red envelope canvas as the envelope feature lays it out: a scaled canvas holding the
// manager's object and the two envelope buttons.
engine::GameObject* MakeRedCanvas() {
  engine::GameObject* canvas = engine::CreateObject("RedCanvas");
  canvas->SetTag("RedCanvas");
  canvas->AddComponent<engine::Canvas>();
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  // The starting match of 0.5 is neither of the values the screen test expects, so that test can
  // tell that the scene really set it.
  scaler->referenceResolution = {640.0f, 1136.0f};
  scaler->matchWidthOrHeight = 0.5f;
  engine::CreateObject("RedEnvelopeManager", canvas)->AddComponent<tovar::RedEnvelopeManager>();
  // The inner call runs first, which gives the path RedPacket/Parent. The test looks up both
  // buttons by that path.
  engine::GameObject* parent = engine::CreateObject("Parent", engine::CreateObject("RedPacket", canvas));
  engine::CreateObject("GetAD", parent);
  engine::CreateObject("GetCash", parent);
  // The canvas has to outlive the scene loads; it is not part of the classic scene.
  engine::DontDestroyOnLoad(canvas);
  return canvas;
}

TEST(ClassicScreen, CanvasesMatchHeightOnTabletsAndWidthOnPhones) {
  struct Case {
    int width;
    int height;
    float match;
    float redWidth;
    const char* log;
  };
  // Width over height is 0.75 and about 0.71 for the two tablets and about 0.56 for the phone. On
  // the phone the width is matched and the envelope canvas is widened from 640 to 916; on the
  // tablets it keeps its 640.
  const Case cases[] = {{1536, 2048, 1.0f, 640.0f, "isPad"}, {1080, 1920, 0.0f, 916.0f, "isNotPad"},
                        {800, 1120, 1.0f, 640.0f, "isPad"}};
  for (const Case& c : cases) {
    testing_support::LogRecorder logs;
    ClassicGame game({.width = c.width, .height = c.height});
    // Made before the start, so that the scene finds the envelope canvas while it sets up.
    engine::GameObject* red = MakeRedCanvas();
    game.Start();
    auto* redScaler = red->GetComponent<engine::CanvasScaler>();
    auto* gameScaler = engine::Find("Canvas")->GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(gameScaler->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    EXPECT_EQ(redScaler->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    EXPECT_EQ(redScaler->referenceResolution.x, c.redWidth) << c.width << "x" << c.height;
    EXPECT_EQ(redScaler->referenceResolution.y, 1136.0f);
    EXPECT_TRUE(logs.Has(c.log)) << c.log;
    // The whole board is on screen.
    const float scale = gameScaler->ScaleFactorFor(c.width, c.height);
    // The scale turns canvas units into pixels, so a board of 600 by 896 units has to fit the
    // screen both ways.
    EXPECT_LE(600.0f * scale, static_cast<float>(c.width)) << c.width << "x" << c.height;
    EXPECT_LE(896.0f * scale, static_cast<float>(c.height)) << c.width << "x" << c.height;
  }
}

TEST(ClassicRedEnvelope, TheSceneListensMovesTheButtonsAndGivesTheRoleBack) {
  testing_support::LogRecorder logs;
  ClassicGame game;
  engine::GameObject* red = MakeRedCanvas();
  tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance;
  tovar::RedPacketConfig config;
  config.isOpenRedEnvelope = true;
  config.redPacketServerUrl = std::vector<std::string>{"http://127.0.0.1:9/"};
  // The manager is set up before the scene starts, and the scene then has to register itself as
  // its listener.
  envelopes->Init(config, nullptr);
  game.Start();

  EXPECT_EQ(envelopes->redPacketListener, TileStyleHolder::Instance);
  for (const char* path : {"RedPacket/Parent/GetAD", "RedPacket/Parent/GetCash"}) {
    const engine::Transform& button = red->Find(path)->transform;
    // The anchor and the buttons belong to different canvases, so their positions cannot be
    // compared directly; the helper works out where the button has to stand to appear at the
    // anchor.
    const engine::Vec3 aligned = engine::UI::ScreenAlignedPosition(
        engine::Find("Canvas/MainPanel/GameFieldParent/RedPacketAnchor")->transform, button);
    EXPECT_NEAR((button.position() - aligned).Length(), 0.0f, 0.01f) << path;
    EXPECT_FLOAT_EQ(button.localScale.x, TileStyleHolder::kRedButtonScale) << path;
  }
  // Two buttons are moved, but the anchor is logged once.
  EXPECT_EQ(logs.Starting("redAnchor").size(), 1u);

  // A first envelope (no balance yet) opens without a video.
  PlayerPrefs::SetInt("RedPacketCloseCount", 2);
  envelopes->redPacketListener->onOpen();
  EXPECT_EQ(envelopes->RedPacketCloseCount(), 0);
  game.game().Frames(2);
  EXPECT_TRUE(logs.Has("Send====tovar.GCCash"));
  // With a balance a video is needed; none can show here, so the hint appears.
  PlayerPrefs::SetFloat(envelopes->PLAYER_MONEY_KEY(), 3.5f);
  // Hints may have been logged before, so the check is for exactly one more.
  const std::size_t tipsBefore = logs.Starting("TipsManager: ").size();
  envelopes->redPacketListener->onOpen();
  EXPECT_EQ(logs.Starting("TipsManager: ").size(), tipsBefore + 1);
  EXPECT_FALSE(logs.Has("激励视频播放"));
  // Without a video nothing may be counted as an opened envelope.
  EXPECT_EQ(PlayerPrefs::GetInt(OldGameManager::REDCOUNT), 0);

  // Leaving the scene hands the role back.
  engine::SceneManager::LoadScene("Demo");
  game.game().Frames(2);
  // The manager survives the load and the listener does not, so a pointer left here would refer to
  // a destroyed object.
  EXPECT_EQ(envelopes->redPacketListener, nullptr);
}

TEST(ClassicFrame, TheBoardIsDrawnWithTheTileColours) {
  ClassicGame game;
  // The lowest, a middle and the highest number, which stand at places 0, 10 and 16 in the list of
  // styles.
  game.Start({.board = "0,2|5,2048|10,131072", .score = 10});
  game.game().Frames(1);
  engine::Renderer& r = game.game().engine().renderer();
  const auto& styles = TileStyleHolder::Instance->TileStyles;
  // Pixels are bytes and colours run from 0 to 1, so the colour is scaled by 255. Each channel may
  // be off by less than 4, which leaves room for rounding; alpha is not compared.
  auto near = [](engine::Pixel p, engine::Color c) {
    return std::abs(p.r - c.r * 255.0f) < 4 && std::abs(p.g - c.g * 255.0f) < 4 && std::abs(p.b - c.b * 255.0f) < 4;
  };
  for (const auto& [cell, style] : {std::pair{0, 0}, std::pair{5, 10}, std::pair{10, 16}}) {
    // A point of the tile away from its label.
    const engine::Vec3 centre = game.board()->allTileBgList[static_cast<std::size_t>(cell)]->transform().position();
    // Fifty units left of the centre and fifty above it.
    const engine::Vec2 v = game.Viewport({centre.x - 50.0f, centre.y + 50.0f});
    // Turns the viewport fraction into a pixel of a 450 by 800 screen, the size these games are
    // expected to have when no options are given. A change of that size has to be repeated here
    // and below.
    const engine::Pixel p = r.ReadPixel(static_cast<int>(v.x * 450.0f), static_cast<int>(v.y * 800.0f));
    EXPECT_TRUE(near(p, styles[static_cast<std::size_t>(style)].color()))
        << cell << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b);
  }
  // An empty cell shows the cell colour, the margin the board's.
  const engine::Vec3 empty = game.board()->allTileBgList[15]->transform().position();
  const engine::Vec2 v = game.Viewport({empty.x, empty.y});
  const engine::Pixel cell = r.ReadPixel(static_cast<int>(v.x * 450.0f), static_cast<int>(v.y * 800.0f));
  EXPECT_TRUE(near(cell, {0.804f, 0.757f, 0.706f, 1.0f})) << int(cell.r) << "," << int(cell.g) << "," << int(cell.b);
  // The score given at the start has to reach the label as text.
  EXPECT_EQ(engine::Find("Canvas/MainPanel/ScoreBox/Value")->GetComponent<engine::Text>()->text(), "10");
}

}  // namespace
}  // namespace classic_test
