/*
 * Builds the whole classic 2048 scene in code: sounds, canvas, panels, board, tile template and
 * controllers. Small helpers make the recurring pieces, and BuildClassicScene calls them from top
 * to bottom. OldGameManager is created early because the button callbacks capture its pointer,
 * while its references to panels, texts and images are filled in at the end, once those objects
 * exist. Rounded pictures are shared through a cache that lives for one build. The sound manager
 * outlasts the scene, so a later build leaves the existing one as it is.
 */
#include "scenes/classic_scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "classic/block_bg_item.h"
#include "classic/input_manager.h"
#include "classic/old_game_manager.h"
#include "classic/score_tracker.h"
#include "classic/tile_block_item.h"
#include "classic/touch_input_manager.h"
#include "engine/audio/audio.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/old_audio_manager.h"
#include "scenes/classic_sprites.h"
#include "scenes/fill_canvas.h"
#include "scenes/ui_builder.h"

namespace scenes {
namespace {

using com::Pax::MobileThird::OldAudioManager;
using engine::Color;

// The classic palette: cream background, taupe board, dark taupe text.
constexpr Color kBackground{0.980f, 0.973f, 0.937f, 1.0f};   // #faf8ef
constexpr Color kBoardColour{0.733f, 0.678f, 0.627f, 1.0f};  // #bbada0
constexpr Color kCellColour{0.804f, 0.757f, 0.706f, 1.0f};   // #cdc1b4
constexpr Color kInk{0.467f, 0.431f, 0.396f, 1.0f};          // #776e65
constexpr Color kSoftInk{0.639f, 0.580f, 0.537f, 1.0f};      // #a39489
constexpr Color kBoxLabel{0.933f, 0.894f, 0.855f, 1.0f};     // #eee4da
constexpr Color kButtonColour{0.561f, 0.478f, 0.400f, 1.0f}; // #8f7a66
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kGameOverVeil{0.933f, 0.894f, 0.855f, 0.78f};
constexpr Color kPanelColour{0.980f, 0.973f, 0.937f, 1.0f};
constexpr Color kStarGold{0.965f, 0.765f, 0.263f, 1.0f};
constexpr Color kStarGrey{0.839f, 0.804f, 0.769f, 1.0f};

// Geometry in canvas units. Everything a player needs lies within 640 x 896 around the centre,
// so it stays on screen at every shape the canvas fitting allows.
constexpr float kCell = 130.0f;
constexpr float kGap = 16.0f;
// There is one gap between neighbours and one at each edge, hence columns plus one: 4 x 130 + 5 x
// 16 = 600.
constexpr float kBoardSize = ClassicBoard::kColumns * kCell + (ClassicBoard::kColumns + 1) * kGap;  // 600
// The board covers y 250 down to -350, between the toolbar, whose tallest item ends at 270, and
// the help line, which starts at -380.
constexpr float kBoardY = -50.0f;
constexpr float kHeaderY = 395.0f;
constexpr float kToolbarY = 300.0f;
constexpr float kFooterY = -395.0f;
constexpr engine::Vec3 kRedAnchor{230.0f, -370.0f, 0.0f};  // below the board's right corner
constexpr float kTileRadius = 10.0f;
constexpr float kBoxRadius = 8.0f;
constexpr float kBoardRadius = 14.0f;
constexpr float kPanelRadius = 18.0f;
constexpr int kTileTextMin = 16;
constexpr int kTileTextMax = 62;
constexpr float kButtonTextShare = 0.38f;  // button label size / button height

// Cell centre (local to the board) of a cell index.
engine::Vec3 CellPosition(int index) {
  // The first centre is -300 + 16 + 65 = -219 and the pitch is 146, so the columns stand at x
  // -219, -73, 73 and 219. Rows use the same numbers with the sign turned, because y grows upward:
  // row 0 is at 219 and row 3 at -219.
  const float first = -kBoardSize / 2.0f + kGap + kCell / 2.0f;
  const float pitch = kCell + kGap;
  return {first + static_cast<float>(ClassicBoard::ColOf(index)) * pitch,
          -first - static_cast<float>(ClassicBoard::RowOf(index)) * pitch, 0.0f};
}

// Rounded pictures by size, shared within one build of the scene.
class Pictures {
 public:
  std::shared_ptr<engine::Sprite> Rounded(engine::Vec2 size, float radius) {
    const int w = static_cast<int>(size.x);
    const int h = static_cast<int>(size.y);
    // The key holds whole units, so sizes that differ only by a fraction share a picture. A first
    // request creates an empty slot, which the next line fills; the two score boxes, both 130 x 90
    // with radius 8, end up with one sprite.
    auto& slot = made_[{w, h, static_cast<int>(radius)}];
    if (!slot) slot = RoundedRectSprite(w, h, radius);
    return slot;
  }

 private:
  std::map<std::tuple<int, int, int>, std::shared_ptr<engine::Sprite>> made_;
};

engine::Image* MakeRounded(Pictures& pictures, engine::GameObject* parent, const std::string& name, engine::Vec3 pos,
                           engine::Vec2 size, Color colour, float radius) {
  engine::Image* image = MakeImage(parent, name, pos, size, colour);
  image->SetSprite(pictures.Rounded(size, radius));
  return image;
}

// A plain colour over the whole canvas, whatever its shape.
engine::Image* MakeFullScreen(engine::GameObject* parent, const std::string& name, Color colour) {
  engine::Image* image = MakeImage(parent, name, {0, 0, 0}, kCanvasSize, colour);
  image->gameObject()->AddComponent<FillCanvas>();
  return image;
}

engine::Text* MakeBold(engine::GameObject* parent, const std::string& name, const std::string& text, int size,
                       Color colour, engine::Vec3 pos, engine::Vec2 rect,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  engine::Text* label = MakeText(parent, name, text, size, colour, pos, rect, alignment);
  label->fontStyle = engine::FontStyle::Bold;
  return label;
}

engine::Button* MakeRoundedButton(Pictures& pictures, engine::GameObject* parent, const std::string& name,
                                  const std::string& label, engine::Vec3 pos, engine::Vec2 size,
                                  std::function<void()> onClick) {
  engine::Button* button = MakeButton(parent, name, label, pos, size, kButtonColour, std::move(onClick));
  // MakeButton has to supply an Image on the button and a child named "Text" with a Text
  // component; both are used here straight away to restyle it.
  button->gameObject()->GetComponent<engine::Image>()->SetSprite(pictures.Rounded(size, kBoxRadius));
  auto* text = button->gameObject()->Find("Text")->GetComponent<engine::Text>();
  text->fontStyle = engine::FontStyle::Bold;
  // The result is cut to a whole number: a button 56 high gets size 21, one 72 high gets 27.
  text->fontSize = static_cast<int>(size.y * kButtonTextShare);
  return button;
}

// A score box: its title above the value.
engine::Text* MakeScoreBox(Pictures& pictures, engine::GameObject* parent, const std::string& name,
                           const std::string& title, float x) {
  constexpr engine::Vec2 kBox{130.0f, 90.0f};
  engine::Image* box = MakeRounded(pictures, parent, name, {x, kHeaderY, 0}, kBox, kBoardColour, kBoxRadius);
  MakeBold(box->gameObject(), "Title", title, 19, kBoxLabel, {0, 24, 0}, {120, 26});
  engine::Text* value = MakeBold(box->gameObject(), "Value", "0", 34, Color::white(), {0, -12, 0}, {120, 48});
  // Best fit lets a long score shrink from 34 towards 14 to stay within the 120 units of its
  // rectangle.
  value->resizeTextForBestFit = true;
  value->resizeTextMinSize = 14;
  value->resizeTextMaxSize = 34;
  value->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  return value;
}

// Makes the pattern object for a number tile: a rounded square with the label as its child. The
// caller holds it through the shared pointer and stores it in gm->item, which keeps it alive after
// the build.
std::shared_ptr<engine::GameObject> BuildTileTemplate(Pictures& pictures) {
  std::shared_ptr<engine::GameObject> item = engine::CreateTemplate("item");
  item->transform.sizeDelta = {kCell, kCell};
  auto* square = item->AddComponent<engine::Image>();
  square->SetSprite(pictures.Rounded({kCell, kCell}, kTileRadius));
  // Neither the square nor the label takes part in raycasts, so a tile doesn't catch touches meant
  // for something else.
  square->raycastTarget = false;
  engine::GameObject* textObj = engine::CreateObject("Text", item.get());
  textObj->transform.sizeDelta = {kCell - 14.0f, kCell - 20.0f};
  auto* label = textObj->AddComponent<engine::Text>();
  label->fontStyle = engine::FontStyle::Bold;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  // Best fit picks a size from 16 to 62, which lets one template serve both "2" and "131072".
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = kTileTextMin;
  label->resizeTextMaxSize = kTileTextMax;
  label->raycastTarget = false;
  auto* tile = item->AddComponent<tileBlockItem>();
  tile->numberText = label;
  tile->TileImage = square;
  return item;
}

// Fills both lists in the order of the name arrays. A missing clip is logged and left out, so no
// null entry gets in, but the clips after it move up one place: without "button", "GameOver" sits
// at index 1 instead of 2.
void LoadClassicSounds(OldAudioManager& audio) {
  auto load = [](const char* name) {
    auto clip = engine::AudioClip::Load(std::string("Audio/") + name);
    if (!clip) engine::Log::Warning(std::string("OldAudioManager: sound clip \"Audio/") + name + "\" is missing");
    return clip;
  };
  audio.listSfx.clear();
  audio.listMusic.clear();
  for (const char* name : kClassicSfx)
    if (auto clip = load(name)) audio.listSfx.push_back(std::move(clip));
  for (const char* name : kClassicMusic)
    if (auto clip = load(name)) audio.listMusic.push_back(std::move(clip));
}

// The kit's sound manager survives scene loads: only the first build sets it up, later builds'
// copies remove themselves.
void BuildAudio() {
  auto* audio = engine::CreateObject("OldAudioManager")->AddComponent<OldAudioManager>();
  // From the second build on, Instance() is the manager from the first one; returning here leaves
  // its clips and pictures untouched.
  if (OldAudioManager::Instance() != audio) return;
  audio->SetupAudioSource();
  LoadClassicSounds(*audio);
  const com::Pax::MobileThird::AudioReachedEventArgs pictures{SwitchSprite(true), SwitchSprite(false)};
  audio->sfxReachedEventArgs = pictures;
  audio->musicReachedEventArgs = pictures;
}

engine::Image* MakeSwitchRow(engine::GameObject* panel, const std::string& name, const std::string& title, float y,
                             std::function<void()> onClick) {
  MakeBold(panel, name + "Title", title, 32, kInk, {-70, y, 0}, {220, 60}, engine::TextAnchor::MiddleLeft);
  engine::Image* image =
      MakeImage(panel, name, {120, y, 0}, {static_cast<float>(kSwitchWidth), static_cast<float>(kSwitchHeight)},
                Color::white());
  // The row starts with the on picture; the caller keeps the returned image and gives it to gm.
  image->SetSprite(SwitchSprite(true));
  image->gameObject()->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
  return image;
}

}  // namespace

// The position stands for the number: entry i belongs to 2 to the power i + 1, so 2 is entry 0,
// 2048 entry 10 and 131072 entry 16. A colour inserted or removed in the middle shifts those of
// all larger numbers.
std::vector<TileStyle> ClassicTileStyles() {
  // 2 .. 2048 in the classic tones, then cool colours up to 131072; white labels stay legible.
  return {
      {{238, 228, 218, 255}}, {{237, 224, 200, 255}}, {{242, 177, 121, 255}}, {{245, 149, 99, 255}},
      {{246, 124, 95, 255}},  {{246, 94, 59, 255}},   {{237, 207, 114, 255}}, {{237, 204, 97, 255}},
      {{237, 200, 80, 255}},  {{237, 197, 63, 255}},  {{237, 194, 46, 255}},  {{76, 175, 80, 255}},
      {{46, 139, 87, 255}},   {{52, 136, 201, 255}},  {{38, 94, 168, 255}},   {{128, 84, 198, 255}},
      {{86, 52, 150, 255}},
  };
}

void BuildClassicScene() {
  Pictures pictures;
  BuildAudio();

  engine::GameObject* canvasObj = MakeCanvas("Canvas", kCanvasSize, 0.0f);
  auto* gameCanvas = canvasObj->GetComponent<engine::CanvasScaler>();
  engine::Image* background = MakeFullScreen(canvasObj, "Background", kBackground);
  background->raycastTarget = false;

  // The board controller first: the buttons below call it.
  engine::GameObject* managerObj = engine::CreateObject("GameManager");
  auto* gm = managerObj->AddComponent<OldGameManager>();
  // The check comes first so that the scene can also start when no config manager exists; then
  // there is nothing to notify.
  gm->onEnterScene = [] {
    if (NewLogic::Config::GameConfigManager::IsInstantiated())
      NewLogic::Config::GameConfigManager::Instance()->onEnterReal2048();
  };

  // Main panel: header, toolbar, board, footer.
  engine::GameObject* mainPanel = MakeRect(canvasObj, "MainPanel", {0, 0, 0}, kCanvasSize);
  MakeBold(mainPanel, "Title", "2048", 92, kInk, {-170, kHeaderY, 0}, {260, 110}, engine::TextAnchor::MiddleLeft)
      ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  engine::Text* scoreText = MakeScoreBox(pictures, mainPanel, "ScoreBox", "SCORE", 100.0f);
  engine::Text* bestText = MakeScoreBox(pictures, mainPanel, "BestBox", "BEST", 235.0f);
  // The gain label goes into the score box by way of the value's parent, at the same spot as the
  // value. It starts hidden and is handed to ScoreTracker below.
  engine::Text* addScore = MakeBold(scoreText->gameObject()->parent(), "AddScore", "+0", 30, kInk, {0, -12, 0}, {160, 40});
  addScore->gameObject()->SetActive(false);

  MakeText(mainPanel, "Tagline", "Join the numbers and get to the 2048 tile!", 21, kInk, {-160, kToolbarY, 0},
           {280, 60}, engine::TextAnchor::MiddleLeft);
  // Settings covers x 30 to 160 and New Game 160 to 300, so the pair ends flush with the board's
  // right edge. The callbacks hold a copy of the gm pointer, so the manager must live as long as
  // the buttons.
  MakeRoundedButton(pictures, mainPanel, "SettingButton", "Settings", {95, kToolbarY, 0}, {130, 56},
                    [gm] { gm->HandleBtnSetting_Click(); });
  MakeRoundedButton(pictures, mainPanel, "RestartButton", "New Game", {230, kToolbarY, 0}, {140, 56},
                    [gm] { gm->HandleBtnRestart_Click(); });

  engine::GameObject* field = MakeRect(mainPanel, "GameFieldParent", {0, kBoardY, 0}, {kBoardSize, kBoardSize});
  // The board with its empty cells is one picture; the cells are where the tiles go.
  engine::Image* boardImage = MakeImage(field, "BoardBackground", {0, 0, 0}, {kBoardSize, kBoardSize}, Color::white());
  // The picture takes the same cell size, gap and column count as CellPosition; changing one side
  // alone would put tiles beside their drawn cells.
  boardImage->SetSprite(BoardSprite({static_cast<int>(kBoardSize), kBoardRadius, kBoardColour, static_cast<int>(kCell),
                                     static_cast<int>(kGap), kTileRadius, kCellColour, ClassicBoard::kColumns}));
  boardImage->raycastTarget = false;
  // Cells and tiles get separate parents with the same size and centre, so a cell's local position
  // also holds for a tile.
  engine::GameObject* cells = MakeRect(field, "tileBgFather", {0, 0, 0}, {kBoardSize, kBoardSize});
  for (int i = 0; i < ClassicBoard::kCells; ++i)
    MakeRect(cells, "Cell" + std::to_string(i), CellPosition(i), {kCell, kCell})->AddComponent<blockBgItem>();
  engine::GameObject* blocks = MakeRect(field, "BlocksFather", {0, 0, 0}, {kBoardSize, kBoardSize});
  MakeRect(field, "RedPacketAnchor", kRedAnchor, {0, 0});
  // Lined up with the board's left edge, clear of the red-envelope buttons on the right.
  constexpr float kHelpWidth = 460.0f;
  // The centre is (460 - 600) / 2 = -70, which puts the left edge at -300, like the board's, and
  // the right edge at 160.
  MakeText(mainPanel, "Help", "Swipe, or use the arrow keys, WASD or h j k l", 20, kSoftInk,
           {(kHelpWidth - kBoardSize) / 2.0f, kFooterY, 0}, {kHelpWidth, 30}, engine::TextAnchor::MiddleLeft)
      ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;

  // Settings panel: the two switches and the way back.
  engine::GameObject* settingPanel = MakeRect(canvasObj, "SettingPanel", {0, 0, 0}, kCanvasSize);
  MakeFullScreen(settingPanel, "Dim", kDim);
  engine::GameObject* settingBox =
      MakeRounded(pictures, settingPanel, "Box", {0, 0, 0}, {460, 420}, kPanelColour, kPanelRadius)->gameObject();
  MakeBold(settingBox, "Title", "Settings", 44, kInk, {0, 145, 0}, {400, 60});
  engine::Image* musicSwitch = MakeSwitchRow(settingBox, "Music", "Music", 45, [gm] { gm->HandleBtnMusic_Click(); });
  engine::Image* soundSwitch = MakeSwitchRow(settingBox, "Sound", "Sound", -45, [gm] { gm->HandleBtnSound_Click(); });
  MakeRoundedButton(pictures, settingBox, "Back", "Back", {0, -145, 0}, {200, 64},
                    [gm] { gm->HandleBtnBackSetting_Click(); });
  settingPanel->SetActive(false);

  // Game over: veil, stars, the score and its line, try again.
  engine::GameObject* overPanel = MakeRect(canvasObj, "GameOverPanel", {0, 0, 0}, kCanvasSize);
  MakeFullScreen(overPanel, "Veil", kGameOverVeil);
  engine::GameObject* overBox =
      MakeRounded(pictures, overPanel, "Box", {0, -20, 0}, {480, 470}, kPanelColour, kPanelRadius)->gameObject();
  MakeBold(overBox, "Title", "Game over!", 58, kInk, {0, 170, 0}, {440, 80});
  const engine::Vec2 starsSize{static_cast<float>(kStarsWidth), static_cast<float>(kStarsHeight)};
  // A grey row lies beneath a gold one of the same size and place. The horizontal fill lets the
  // gold row be cut short, so that grey shows for the part not filled.
  MakeImage(overBox, "StarsBack", {0, 75, 0}, starsSize, Color::white())->SetSprite(StarsSprite(kStarGrey));
  engine::Image* stars = MakeImage(overBox, "Stars", {0, 75, 0}, starsSize, Color::white());
  stars->SetSprite(StarsSprite(kStarGold));
  stars->fillMethod = engine::FillMethod::Horizontal;
  engine::Text* scoreDes = MakeText(overBox, "ScoreDes", "", 30, kButtonColour, {0, -10, 0}, {400, 44});
  engine::Text* overScore = MakeBold(overBox, "Score", "0", 56, kInk, {0, -68, 0}, {400, 70});
  engine::Text* wonText = MakeBold(overBox, "YouWon", "You win!", 56, kInk, {0, -68, 0}, {400, 70});
  // The win text and the score share one position, so only one of them should be visible at a
  // time; the score is the one active at first.
  wonText->gameObject()->SetActive(false);
  // Uses the same handler as New Game, so both start over by one path. gm also receives this
  // button as continueBtn.
  engine::Button* again = MakeRoundedButton(pictures, overBox, "TryAgain", "Try again", {0, -170, 0}, {240, 72},
                                            [gm] { gm->HandleBtnRestart_Click(); });
  overPanel->SetActive(false);

  // Menu and pause panels: the score the pause buttons show (no control opens them).
  engine::GameObject* menuPanel = MakeRect(canvasObj, "MenuPanel", {0, 0, 0}, kCanvasSize);
  menuPanel->SetActive(false);
  engine::GameObject* pausePanel = MakeRect(canvasObj, "PausePanel", {0, 0, 0}, kCanvasSize);
  engine::Text* pauseScore = MakeBold(pausePanel, "Score", "0", 56, kInk, {0, 0, 0}, {400, 70});
  pausePanel->SetActive(false);

  // Styles, canvas fitting and the envelope listener; the score keeper.
  engine::CreateObject("TileStyleHolder")->AddComponent<TileStyleHolder>(ClassicTileStyles(), gameCanvas);
  engine::CreateObject("ScoreTracker")->AddComponent<ScoreTracker>(scoreText, bestText, addScore);

  // The button callbacks were attached earlier but run on clicks, so they find these fields set
  // once the build is done.
  gm->item = BuildTileTemplate(pictures);
  gm->BlocksFather = blocks;
  gm->tileBgFather = cells;
  gm->mainPanel = mainPanel;
  gm->menuPanel = menuPanel;
  gm->settingPanel = settingPanel;
  gm->pausePanel = pausePanel;
  gm->GameOverPanel = overPanel;
  gm->continueBtn = again->gameObject();
  gm->YouWonText = wonText->gameObject();
  gm->GameOverScoreText = overScore;
  gm->GameOverScoreDesText = scoreDes;
  gm->PauseScoreText = pauseScore;
  gm->iconStarsImage = stars;
  gm->soundImages = {soundSwitch};
  gm->musicImages = {musicSwitch};
  // Input comes last: both components get gm when its references are complete. Their own gm is set
  // right after AddComponent, so it is not there yet while they are being created.
  managerObj->AddComponent<TouchInputManager>()->gm = gm;
  managerObj->AddComponent<InputManager>()->gm = gm;
}

}  // namespace scenes
