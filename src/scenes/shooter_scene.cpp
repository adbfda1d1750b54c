#include "scenes/shooter_scene.h"

#include <string>

#include "core/brick_numbers.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "feedback/audio_clips.h"
#include "feedback/audio_manager.h"
#include "feedback/course.h"
#include "feedback/effect_manager.h"
#include "feedback/feedback_widgets.h"
#include "feedback/money_anim_manager.h"
#include "feedback/money_manager.h"
#include "feedback/object_pool.h"
#include "feedback/score_hit_manager.h"
#include "feedback/shake_manager.h"
#include "feedback/text_tweener.h"
#include "flow/game_manager.h"
#include "i18n/localization.h"
#include "player/game_data_manager.h"
#include "scenes/coin_marker.h"
#include "scenes/fill_canvas.h"
#include "scenes/landing_flash.h"
#include "scenes/shooter_panels.h"
#include "scenes/ui_builder.h"
#include "shooter/brick.h"
#include "shooter/bricks_factory_manager.h"
#include "shooter/game_level_manger.h"
#include "shooter/game_play_manager.h"
#include "shooter/next.h"
#include "skins/config_manager_by_new_game.h"
#include "ui/game_panels.h"
#include "ui/game_ui_manager.h"
#include "ui/skin_text_color.h"

namespace scenes {
namespace {

constexpr engine::Color kGold{1.0f, 0.76f, 0.22f, 1.0f};
constexpr engine::Color kHudText{0.20f, 0.22f, 0.31f, 1.0f};
constexpr engine::Color kHudMuted{0.50f, 0.51f, 0.56f, 1.0f};

// The end line in canvas units: the board is full when a column's lowest brick reaches it.
constexpr float kEndLineCanvasY = kBoardTopY + GamePlayManager::kEndLineY;
// Height of the column stripes: from the board's top down to the end line.
constexpr float kColumnHeight = -GamePlayManager::kEndLineY;
// The HUD plate over the board.
constexpr float kHudY = 492.0f;
constexpr float kRedAnchorX = -205.0f;  // the red-envelope buttons in play, left of the next brick

void PulseBounds(TextTweener* tweener, float min, float max, float step) {
  tweener->m_MinValue = min;
  tweener->m_MaxValue = max;
  tweener->m_ChangeValue = step;
}

std::string L(const char* key) { return Localization::Instance()->GetLable(key); }

}  // namespace

std::vector<ValuePer> ShooterValueList() { return {{2, 30}, {4, 25}, {8, 20}, {16, 12}, {32, 8}, {64, 5}}; }

void BuildShooterScene() {
  engine::GameObject* canvas = MakeFitCanvas("Canvas");
  engine::Image* background = MakeSpriteImage(canvas, "Background", "bg", {0, 0, 0}, kCanvasSize);
  background->gameObject()->AddComponent<FillCanvas>();
  background->raycastTarget = false;

  // Player data, skins and levels come first: the board reads them when it starts.
  auto* skins = engine::CreateObject("ConfigeManagerByNewGame")->AddComponent<ConfigeManagerByNewGame>();
  skins->m_ConfigList = ConfigeManagerByNewGame::DefaultConfigList();
  auto* data = engine::CreateObject("GameDataManager")->AddComponent<GameDataManager>();
  data->m_ValueList = ShooterValueList();
  engine::CreateObject("GameLevelManger")->AddComponent<GameLevelManger>();
  PanelTexts texts;

  // The board: m_Content holds the columns, the end line, the descending root and the preview.
  engine::GameObject* content = MakeRect(canvas, "Board", {0, 0, 0}, kCanvasSize);
  MakeSpriteImage(content, "Well", "board", {0, kBoardTopY - kColumnHeight / 2.0f, 0}, {545, 760})->raycastTarget =
      false;
  engine::GameObject* columns = MakeRect(content, "Columns", {0, kBoardTopY - kColumnHeight / 2.0f, 0}, {525, kColumnHeight});
  for (int c = 0; c < GamePlayManager::kColumns; ++c)
    MakeSpriteImage(columns, "Column" + std::to_string(c), "column", {GamePlayManager::SlotX(c), 0, 0},
                    {101, kColumnHeight})
        ->raycastTarget = false;
  MakeSpriteImage(content, "EndLine", "endline", {0, kEndLineCanvasY, 0}, {560, 12})->raycastTarget = false;

  // The root's parent sits at the board's top and shakes after merges.
  engine::GameObject* anchor = MakeRect(content, "BoardAnchor", {0, kBoardTopY, 0}, {525, 0});
  anchor->AddComponent<ShakeManager>();
  engine::GameObject* root = MakeRect(anchor, "Root", {0, 0, 0}, {525, 0});
  engine::GameObject* container = MakeRect(root, "Bricks", {0, 0, 0}, {525, 0});
  container->AddComponent<BricksFactoryManager>();
  engine::GameObject* effects = MakeRect(root, "Effects", {0, 0, 0}, {525, 0});
  auto* effectManager = effects->AddComponent<EffectManager>();
  effectManager->m_EffectRoot = effects;
  effectManager->m_Effect = BuildEffectTemplate(SkinSprite("particle"), SkinSprite("timer_ring"));
  auto* pool = MakeRect(root, "LandingEffects", {0, 0, 0}, {525, 0})->AddComponent<ObjectPool>();
  pool->prefab = BuildLandingEffectTemplate();
  pool->initialSize = 4;

  // The preview under the aimed column.
  engine::Image* previewSquare =
      MakeSpriteImage(content, "Next", "2", {0, Next::kPreviewY, 0}, {101, 101});
  Bold(MakeText(previewSquare->gameObject(), "Text", "2", 40, engine::Color::white(), {0, 2, 0}, {93, 101}));
  auto* next = previewSquare->gameObject()->AddComponent<Next>();

  // HUD: best score, score, coins, the pause button; level mode's mission and clock below.
  engine::GameObject* hud = MakeRect(content, "Hud", {0, kHudY, 0}, {600, 120});
  MakeSpriteImage(hud, "Plate", "hud", {0, 0, 0}, {600, 120})->raycastTarget = false;
  engine::Text* bestTitle = MakeText(hud, "BestTitle", L("BEST"), 22, kHudMuted, {-190, 26, 0}, {180, 30});
  engine::Text* best = Bold(MakeText(hud, "MaxScore", "0", 34, kGold, {-190, -12, 0}, {200, 46}));
  engine::Text* scoreTitle = MakeText(hud, "ScoreTitle", L("SCORE"), 22, kHudMuted, {0, 26, 0}, {200, 30});
  engine::Text* score = Bold(MakeText(hud, "Score", "0", 48, kHudText, {0, -12, 0}, {240, 60}));
  texts.Set(Recoloured::GamingHit, scoreTitle);
  bestTitle->gameObject()->AddComponent<SkinTextColor>()->m_Member = "GamingHit";
  texts.Set(Recoloured::GamingCurScore, score);
  texts.Set(Recoloured::GamingScore, best);
  engine::GameObject* coinRow = MakeRect(hud, "CoinRow", {100, 0, 0}, {0, 0});
  MakeSpriteImage(coinRow, "Coin", "coin", {0, 0, 0}, {40, 40})->raycastTarget = false;
  engine::Text* coins = Bold(MakeText(coinRow, "Coins", "0", 28, kHudText, {58, 0, 0}, {80, 40},
                                      engine::TextAnchor::MiddleLeft));
  coins->gameObject()->AddComponent<SkinTextColor>()->m_Member = "GamingCurScore";
  MakeIconButton(hud, "Pause", "btn_round", "icon_pause", {250, 0, 0}, {84, 84},
                 [] { GameManager::Instance()->GamePause(); });
  engine::GameObject* levelBar = MakeRect(content, "LevelBar", {0, 410, 0}, {600, 40});
  engine::Text* mission = Bold(MakeText(levelBar, "Mission", "", 24, kHudText, {-60, 0, 0}, {460, 36},
                                        engine::TextAnchor::MiddleLeft));
  texts.Set(Recoloured::GamingHitScore, mission);
  engine::Text* clock = Bold(MakeText(levelBar, "Clock", "", 26, kGold, {230, 0, 0}, {120, 36},
                                      engine::TextAnchor::MiddleRight));
  levelBar->SetActive(false);

  // Floating scores appear just above the brick that grew (clear of its label): the texts
  // start 280 units above their position.
  constexpr float kScoreAboveBrick = 44.0f;
  auto* scoreHits = MakeRect(content, "ScoreHits", {0, kBoardTopY - ScoreTweener::kRise + kScoreAboveBrick, 0}, {0, 0})
                        ->AddComponent<ScoreHitManager>();
  scoreHits->m_ScoreHit = BuildScoreHitTemplate();

  // Start prompt, pulsing until the first shot.
  engine::Text* prompt = Bold(MakeText(content, "StartTip", L("STARTTIP"), 30, kHudText,
                                       {0, kEndLineCanvasY - 40, 0}, {600, 44}));
  texts.Set(Recoloured::Tips, prompt);
  auto* promptTweener = prompt->gameObject()->AddComponent<TextTweener>();
  PulseBounds(promptTweener, 0.95f, 1.05f, 0.005f);
  prompt->gameObject()->SetActive(false);

  // Speed-up notice.
  engine::Image* levelBg = MakeSpriteImage(content, "LevelUp", "btn_small", {0, 120, 0}, {520, 120},
                                           {0.12f, 0.12f, 0.2f, 0.88f});
  engine::Text* levelText = Bold(MakeText(levelBg->gameObject(), "Text", "", 36, kGold, {0, 4, 0}, {500, 100}));
  auto* levelTweener = levelText->gameObject()->AddComponent<TextTweener>();
  PulseBounds(levelTweener, 0.95f, 1.1f, 0.01f);
  levelBg->gameObject()->SetActive(false);

  // The coin on the board: its state, and its marker in the brick container.
  engine::CreateObject("MoneyManager")->AddComponent<MoneyManager>();
  engine::Image* coin = MakeSpriteImage(container, "Coin", "coin", {0, 0, 0}, {64, 64});
  coin->raycastTarget = false;
  coin->gameObject()->SetActive(false);
  container->AddComponent<CoinMarker>()->m_Coin = coin->gameObject();
  auto* audio = engine::CreateObject("AudioManager")->AddComponent<AudioManager>();
  LoadShooterSounds(*audio);
  // The music loops quietly under the effects.
  auto* music = audio->gameObject()->AddComponent<engine::AudioSource>();
  music->clip = engine::AudioClip::Load(kShooterMusicPath);
  music->loop = true;
  music->volume = 0.45f;
  audio->m_Music = music;

  // Tutorial hand over the middle column, and the lane it points at.
  engine::Image* margin = MakeImage(columns, "CourseMargin", {0, 0, 0}, {105, kColumnHeight}, {1.0f, 1.0f, 1.0f, 0.22f});
  margin->raycastTarget = false;
  engine::GameObject* handRoot = MakeRect(content, "Course", {0, kEndLineCanvasY - 40, 0}, {0, 0});
  engine::Image* hand = MakeSpriteImage(handRoot, "Hand", "hand", {26, -70, 0}, {110, 140});
  hand->raycastTarget = false;
  auto* course = handRoot->AddComponent<Course>();
  course->m_Finger = hand->gameObject();
  course->m_Margin = margin->gameObject();
  course->m_MinValue = 0.9f;
  course->m_MaxValue = 1.1f;
  course->m_ChangeValue = 0.01f;

  auto* ui = engine::CreateObject("GameUIManager")->AddComponent<GameUIManager>();
  ui->m_Course = course;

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
                    .m_levelBg = levelBg,
                    .m_CoinText = coins,
                    .m_LevelBar = levelBar,
                    .m_MissionText = mission,
                    .m_ClockText = clock};

  // The panels draw above the board.
  GameManager::SceneRefs refs;
  refs.BrickTemplate = BuildBrickTemplate();
  // The red-envelope buttons in play: left of the next brick, below the end line, clear of the
  // HUD, of level mode's mission bar and of the screen's edge.
  refs.RedAnchor = MakeRect(content, "RedAnchor", {kRedAnchorX, Next::kPreviewY, 0}, {0, 0});
  engine::GameObject* panels = MakeRect(canvas, "Panels", {0, 0, 0}, kCanvasSize);
  BuildShooterPanels(panels, *ui, texts, refs);
  ui->m_textList.assign(texts.texts.begin(), texts.texts.end());

  MakeKeyboardNavigator();

  // The frame-rate display (F shows and hides it) and the floating coin texts.
  engine::Text* fps = Bold(MakeText(canvas, "Fps", "", 22, {0.9f, 0.2f, 0.3f, 1.0f}, {-250, 556, 0}, {140, 26},
                                    engine::TextAnchor::MiddleLeft));
  fps->gameObject()->AddComponent<FpsDisplay>()->text = fps;
  fps->gameObject()->SetActive(false);
  auto* coinTexts = engine::CreateObject("MoneyAnimManager")->AddComponent<MoneyAnimManager>();
  coinTexts->m_Money = Bold(MakeText(coinRow, "AddMoney", "", 30, kGold, {0, 40, 0}, {120, 40}));
  coinTexts->allStartPos = {40, -10, 0};
  coinTexts->allEndPos = {40, -60, 0};
  coinTexts->m_Money->gameObject()->SetActive(false);
  coinTexts->m_HomeShown = [] { return GameUIManager::Instance()->IsHomeState(); };

  // The flow controller sits on the canvas (it re-dresses every picture below it) and comes
  // last: at creation it starts up everything above.
  canvas->AddComponent<GameManager>(refs);
}

}  // namespace scenes
