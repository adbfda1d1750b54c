#include "scenes/shooter_scene.h"

#include <string>

#include "core/brick_numbers.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/audio_clips.h"
#include "feedback/audio_manager.h"
#include "feedback/course.h"
#include "feedback/effect_manager.h"
#include "feedback/money_manager.h"
#include "feedback/object_pool.h"
#include "feedback/score_hit_manager.h"
#include "feedback/shake_manager.h"
#include "feedback/text_tweener.h"
#include "flow/game_manager.h"
#include "player/game_data_manager.h"
#include "scenes/coin_marker.h"
#include "scenes/landing_flash.h"
#include "scenes/ui_builder.h"
#include "shooter/brick.h"
#include "shooter/bricks_factory_manager.h"
#include "shooter/game_level_manger.h"
#include "shooter/game_play_manager.h"
#include "shooter/next.h"
#include "skins/config_manager_by_new_game.h"
#include "ui/game_panels.h"
#include "ui/game_ui_manager.h"

namespace scenes {
namespace {

constexpr engine::Color kBackground{0.11f, 0.13f, 0.20f, 1.0f};
constexpr engine::Color kColumnColour{0.16f, 0.19f, 0.28f, 1.0f};
constexpr engine::Color kEndLineColour{0.95f, 0.33f, 0.33f, 0.9f};
constexpr engine::Color kLabelColour{0.85f, 0.88f, 0.95f, 1.0f};
constexpr engine::Color kGold{1.0f, 0.82f, 0.35f, 1.0f};

// The end line in canvas units: the board is full when a column's lowest brick reaches it.
constexpr float kEndLineCanvasY = kBoardTopY + GamePlayManager::kEndLineY;
// Height of the column stripes: from the board's top down to the end line.
constexpr float kColumnHeight = -GamePlayManager::kEndLineY;

void PulseBounds(TextTweener* tweener, float min, float max, float step) {
  tweener->m_MinValue = min;
  tweener->m_MaxValue = max;
  tweener->m_ChangeValue = step;
}

}  // namespace

std::vector<ValuePer> ShooterValueList() { return {{2, 30}, {4, 25}, {8, 20}, {16, 12}, {32, 8}, {64, 5}}; }

void BuildShooterScene() {
  engine::GameObject* canvas = MakeCanvas("Canvas", kCanvasSize);
  MakeImage(canvas, "Background", {0, 0, 0}, kCanvasSize, kBackground);

  // Player data, skins and levels come first: the board reads them when it starts.
  auto* skins = engine::CreateObject("ConfigeManagerByNewGame")->AddComponent<ConfigeManagerByNewGame>();
  skins->m_ConfigList = ConfigeManagerByNewGame::DefaultConfigList();
  auto* data = engine::CreateObject("GameDataManager")->AddComponent<GameDataManager>();
  data->m_ValueList = ShooterValueList();
  engine::CreateObject("GameLevelManger")->AddComponent<GameLevelManger>();

  // The board: m_Content holds the columns, the end line, the descending root and the preview.
  engine::GameObject* content = MakeRect(canvas, "Board", {0, 0, 0}, kCanvasSize);
  engine::GameObject* columns = MakeRect(content, "Columns", {0, kBoardTopY - kColumnHeight / 2.0f, 0}, {525, kColumnHeight});
  for (int c = 0; c < GamePlayManager::kColumns; ++c)
    MakeImage(columns, "Column" + std::to_string(c), {GamePlayManager::SlotX(c), 0, 0}, {101, kColumnHeight},
              kColumnColour);
  MakeImage(content, "EndLine", {0, kEndLineCanvasY, 0}, {540, 4}, kEndLineColour);

  // The root's parent sits at the board's top and shakes after merges.
  engine::GameObject* anchor = MakeRect(content, "BoardAnchor", {0, kBoardTopY, 0}, {525, 0});
  anchor->AddComponent<ShakeManager>();
  engine::GameObject* root = MakeRect(anchor, "Root", {0, 0, 0}, {525, 0});
  engine::GameObject* container = MakeRect(root, "Bricks", {0, 0, 0}, {525, 0});
  container->AddComponent<BricksFactoryManager>();
  engine::GameObject* effects = MakeRect(root, "Effects", {0, 0, 0}, {525, 0});
  auto* effectManager = effects->AddComponent<EffectManager>();
  effectManager->m_EffectRoot = effects;
  effectManager->m_Effect = BuildEffectTemplate();
  auto* pool = MakeRect(root, "LandingEffects", {0, 0, 0}, {525, 0})->AddComponent<ObjectPool>();
  pool->prefab = BuildLandingEffectTemplate();
  pool->initialSize = 4;

  // Floating scores appear at the brick: the texts start 280 units above their position.
  auto* scores = MakeRect(content, "ScoreHits", {0, kBoardTopY - ScoreTweener::kRise, 0}, {0, 0})
                     ->AddComponent<ScoreHitManager>();
  scores->m_ScoreHit = BuildScoreHitTemplate();

  // The preview under the aimed column.
  engine::Image* previewSquare = MakeImage(content, "Next", {0, Next::kPreviewY, 0}, {101, 101}, engine::Color::white());
  MakeText(previewSquare->gameObject(), "Text", "2", 40, engine::Color::white(), {0, 0, 0}, {101, 101});
  auto* next = previewSquare->gameObject()->AddComponent<Next>();

  // Score labels.
  MakeText(content, "ScoreTitle", "SCORE", 24, kLabelColour, {-150, 530, 0}, {240, 30});
  engine::Text* score = MakeText(content, "Score", "0", 48, engine::Color::white(), {-150, 485, 0}, {260, 60});
  MakeText(content, "BestTitle", "BEST", 24, kLabelColour, {150, 530, 0}, {240, 30});
  engine::Text* best = MakeText(content, "MaxScore", "0", 36, kGold, {150, 488, 0}, {260, 50});

  // Start prompt, pulsing until the first shot.
  engine::Text* prompt = MakeText(content, "StartTip", "Press, aim and release to shoot", 30, kGold,
                                  {0, kEndLineCanvasY - 40, 0}, {600, 40});
  auto* promptTweener = prompt->gameObject()->AddComponent<TextTweener>();
  PulseBounds(promptTweener, 0.95f, 1.05f, 0.005f);
  prompt->gameObject()->SetActive(false);

  // Speed-up notice.
  engine::Image* levelBg = MakeImage(content, "LevelUp", {0, 120, 0}, {560, 110}, {0.05f, 0.05f, 0.1f, 0.85f});
  engine::Text* levelText = MakeText(levelBg->gameObject(), "Text", "", 34, kGold, {0, 0, 0}, {540, 100});
  auto* levelTweener = levelText->gameObject()->AddComponent<TextTweener>();
  PulseBounds(levelTweener, 0.95f, 1.1f, 0.01f);
  levelBg->gameObject()->SetActive(false);

  // The coin on the board: its state, and its marker in the brick container.
  engine::CreateObject("MoneyManager")->AddComponent<MoneyManager>();
  engine::Image* coin = MakeImage(container, "Coin", {0, 0, 0}, {56, 56}, kGold);
  coin->raycastTarget = false;
  MakeText(coin->gameObject(), "Text", "$", 36, {0.45f, 0.30f, 0.05f, 1.0f}, {0, 0, 0}, {56, 56});
  coin->gameObject()->SetActive(false);
  container->AddComponent<CoinMarker>()->m_Coin = coin->gameObject();
  LoadShooterSounds(*engine::CreateObject("AudioManager")->AddComponent<AudioManager>());

  // Tutorial hand over the middle column.
  engine::Image* hand = MakeImage(content, "Course", {0, kEndLineCanvasY - 40, 0}, {200, 60}, {0.2f, 0.55f, 0.95f, 1.0f});
  MakeText(hand->gameObject(), "Text", "Tap!", 32, engine::Color::white(), {0, 0, 0}, {200, 60});
  engine::Image* margin = MakeImage(columns, "CourseMargin", {0, 0, 0}, {105, kColumnHeight}, {1.0f, 1.0f, 1.0f, 0.12f});
  auto* course = hand->gameObject()->AddComponent<Course>();
  course->m_Finger = hand->gameObject();
  course->m_Margin = margin->gameObject();
  course->m_MinValue = 0.9f;
  course->m_MaxValue = 1.1f;
  course->m_ChangeValue = 0.01f;

  // Milestone message with its continue button.
  engine::Image* achievementBg =
      MakeImage(canvas, "AchievementPanel", {0, 60, 0}, {560, 300}, {0.05f, 0.05f, 0.12f, 0.92f});
  engine::GameObject* achievementObj = achievementBg->gameObject();
  MakeText(achievementObj, "Text", "", 40, kGold, {0, 50, 0}, {520, 120});
  auto* achievement = achievementObj->AddComponent<AchievementPanel>();
  MakeButton(achievementObj, "Continue", "Continue", {0, -80, 0}, {260, 80}, {0.2f, 0.55f, 0.95f, 1.0f},
             [achievement] { achievement->Continue(); });

  auto* ui = engine::CreateObject("GameUIManager")->AddComponent<GameUIManager>();
  ui->m_Course = course;
  ui->m_Achievement = achievement;

  auto* board = engine::CreateObject("GamePlayManager")->AddComponent<GamePlayManager>();
  board->m_MaxValue = kMaxBrickNumber;
  board->m_MaxValueScore = kMaxValueScore;
  board->m_Scene = {.m_Content = content,
                    .m_ScoreText = score,
                    .m_MaxScoreText = best,
                    .m_Next = next,
                    .m_ContentRoot = root,
                    .m_Canvas = canvas,
                    .m_TextTweener = promptTweener,
                    .m_LevelUpTweenr = levelTweener,
                    .m_LevelUpText = levelText,
                    .m_levelBg = levelBg};

  // The flow controller comes last: at creation it starts up everything above.
  auto* flow = canvas->AddComponent<GameManager>();
  flow->BrickTemplate = BuildBrickTemplate();
}

}  // namespace scenes
