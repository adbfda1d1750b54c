/*
 * Builds the shooter scene's panels in code and hands them out. BuildShooterPanels calls one
 * builder per panel; all but the home and load builders start from MakeCardPanel, which makes the
 * root, the veil, the card and their show animation. Texts that follow the skin do so by a slot in
 * PanelTexts or by the component that Follow adds. References go into the panel itself, into
 * GameUIManager and, for the game flow, into SceneRefs. Buttons call either GameManager or a
 * method of their own panel.
 */
#include "scenes/shooter_panels.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/text_tweener.h"
#include "flow/game_manager.h"
#include "i18n/localization.h"
#include "reward/ui/red_hit.h"
#include "scenes/ui_builder.h"
#include "ui/game_panels.h"
#include "ui/level_panel.h"
#include "ui/panel_buttons.h"
#include "ui/skin_text_color.h"
#include "ui/store_panel.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::Vec2;
using engine::Vec3;

// Animation of every card: the veil fades, the card scales in with a little overshoot.
constexpr float kVeilAlpha = 0.62f;
constexpr float kVeilSeconds = 0.25f;
constexpr float kCardSeconds = 0.32f;
// Home screen: the title drops in, the buttons rise.
constexpr float kHomeSlide = 700.0f;
constexpr float kHomeSeconds = 0.45f;

// Text colours before the skin recolours them (the DAY skin's).
constexpr Color kCardText{0.20f, 0.22f, 0.31f, 1.0f};
constexpr Color kMutedText{0.50f, 0.51f, 0.56f, 1.0f};
constexpr Color kAccentText{0.78f, 0.54f, 0.10f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A label; its "\\n" pairs (line breaks in the label sheets) become spaces on one-line buttons.
std::string L(const char* key) {
  std::string text = Localization::Instance()->GetLable(key);
  // The search text is two characters, a backslash and an n, not a line break. Each pair becomes
  // one space and the search goes on from there: the four characters of A, pair, B end as the
  // three of "A B". Text without a pair stays unchanged.
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) text.replace(at, 2, " ");
  return text;
}

// Looks up the GameManager at the click, not when the button is built. The result of Instance() is
// used without a null test, so a GameManager has to be there by the time of the click.
std::function<void()> Flow(void (GameManager::*op)()) {
  return [op] { (GameManager::Instance()->*op)(); };
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color colour, Vec3 pos,
            Vec2 rect, bool bold = false) {
  Text* t = MakeText(parent, name, text, size, colour, pos, rect);
  if (bold) Bold(t);
  return t;
}

// The label of a button made by MakeSpriteButton.
Text* ButtonLabel(engine::Button* button) { return button->gameObject()->GetComponentInChildren<Text>(true); }

// A text that follows a colour member of the skin's row.
Text* Follow(Text* text, const char* member) {
  // The member is named by a string, so the compiler does not catch a misspelt one. Returning the
  // text lets calls be nested around Bold and Label.
  text->gameObject()->AddComponent<SkinTextColor>()->m_Member = member;
  return text;
}

// A panel root over the whole canvas with its veil; the card is its second child.
struct Card {
  GameObject* root = nullptr;
  GameObject* card = nullptr;
};

// Panel has to offer m_ShowAphlaList and m_ShowScaleList. The component goes on the root and is
// returned with its own type, which is why the root and the card come back through out. The card
// is made after the veil so that it lies over it.
template <class Panel>
Panel* MakeCardPanel(GameObject* canvas, const std::string& name, const char* cardSprite, Vec2 cardSize, Card& out,
                     Vec3 cardPos = {0, 0, 0}) {
  GameObject* root = MakeRect(canvas, name, {0, 0, 0}, kCanvasSize);
  engine::Image* veil = MakeVeil(root, kVeilAlpha);
  GameObject* card = MakeSpriteImage(root, "Card", cardSprite, cardPos, cardSize)->gameObject();
  auto* panel = root->AddComponent<Panel>();
  // The first colour is the one at rest, the second the one it fades from: the same red, green and
  // blue with alpha 0, so the veil darkens without changing its hue.
  panel->m_ShowAphlaList.push_back({veil->gameObject(), veil->color(), Color{veil->color().r, veil->color().g,
                                                                             veil->color().b, 0.0f},
                                    kVeilSeconds, 0.0f});
  // Grows from zero to full size in 0.32 seconds. BuildStore removes this entry because its card
  // slides instead.
  panel->m_ShowScaleList.push_back({card, Vec3::one(), Vec3::zero(), kCardSeconds, 0.0f});
  out = {root, card};
  return panel;
}

// A settings fold-out: the gear and its two sound buttons.
SettingBtns* MakeSettings(GameObject* parent, Vec3 gearPos) {
  // A holder of size 0 at the parent's centre, so gearPos counts from the parent. The gear and
  // both sound buttons stand on the same spot; the gear is made last and so covers them while they
  // are folded in.
  GameObject* group = MakeRect(parent, "Settings", {0, 0, 0}, {0, 0});
  auto* buttons = group->AddComponent<SettingBtns>();
  // Shows the current state, and a press asks for the opposite: the sound icon calls GameNoAudio,
  // the mute icon below calls GameAudio.
  buttons->m_Audio = MakeIconButton(group, "Audio", "btn_round_plain", "icon_sound", gearPos, {84, 84},
                                    Flow(&GameManager::GameNoAudio))
                         ->gameObject();
  buttons->m_NOAudio = MakeIconButton(group, "NoAudio", "btn_round_plain", "icon_mute", gearPos, {84, 84},
                                      Flow(&GameManager::GameAudio))
                           ->gameObject();
  // The gear's handler holds a Ref, so a press after the component is gone finds null and does
  // nothing.
  engine::Ref<SettingBtns> ref(buttons);
  buttons->m_Setting = MakeIconButton(group, "Gear", "btn_round", "icon_gear", gearPos, {84, 84}, [ref] {
                         if (SettingBtns* b = ref.get()) b->Setting();
                       })->gameObject();
  buttons->m_Audio->SetActive(false);
  buttons->m_NOAudio->SetActive(false);
  return buttons;
}

// A coin icon and a counter.
Text* MakeCoins(GameObject* parent, Vec3 pos, Color colour, GameObject** coinIcon = nullptr) {
  // The icon is 54 wide and the 150-wide counter is centred 115 further right, so a gap of 13
  // remains between them: 115 - 75 - 27.
  GameObject* icon = MakeSpriteImage(parent, "Coin", "coin", pos, {54, 54})->gameObject();
  if (coinIcon) *coinIcon = icon;
  // The count starts right of the icon.
  return Bold(MakeText(parent, "Coins", "0", 36, colour, pos + Vec3{115, 0, 0}, {150, 50},
                       engine::TextAnchor::MiddleLeft));
}

RedHit* MakeBadge(GameObject* parent, Vec3 pos) {
  engine::Image* badge = MakeSpriteImage(parent, "Red", "badge", pos, {40, 40});
  // The badge overlaps the corner of a button, so it has to let presses through to it.
  badge->raycastTarget = false;
  return badge->gameObject()->AddComponent<RedHit>();
}

// ---------------------------------------------------------------------------------------------

HomePanel* BuildHome(GameObject* canvas, PanelTexts& texts, GameManager::SceneRefs& flow) {
  GameObject* root = MakeRect(canvas, "HomePanel", {0, 0, 0}, kCanvasSize);
  auto* home = root->AddComponent<HomePanel>();
  // Home has no card, so it sets up its veil and the fade itself, in the same form as
  // MakeCardPanel.
  engine::Image* veil = MakeVeil(root, 0.62f);
  home->m_ShowAphlaList.push_back({veil->gameObject(), veil->color(), Color{veil->color().r, veil->color().g,
                                                                            veil->color().b, 0.0f},
                                   kVeilSeconds, 0.0f});

  // Top bar: settings on the left, coins on the right.
  GameObject* top = MakeRect(root, "Top", {0, 0, 0}, {0, 0});
  MakeSpriteImage(top, "Bar", "hud", {0, 500, 0}, {600, 110});
  home->m_SettingBtns = MakeSettings(top, {-245, 500, 0});
  home->setting = home->m_SettingBtns->gameObject();
  home->m_Money = MakeCoins(top, {107, 500, 0}, kCardText, &home->m_coin);
  texts.Set(Recoloured::HomeMoney, home->m_Money);
  // The holder rests at 0 and starts 300 higher. That puts the bar at y = 800 instead of 500,
  // beyond the upper edge of the canvas at 568.
  home->m_ShowList.push_back({top, {0, 0, 0}, {0, 300, 0}, kHomeSeconds, 0.0f});

  // Title: "2048" in bricks over the name.
  GameObject* title = MakeRect(root, "Title", {0, 0, 0}, {0, 0});
  MakeTitleBricks(title, 390, 84);
  Follow(Bold(Label(title, "Name", "KESTREL", 86, kCardText, {0, 290, 0}, {620, 110})), "Tips");
  Follow(Label(title, "Tagline", L("TAGLINE"), 26, kMutedText, {0, 232, 0}, {560, 36}), "Tips");
  home->m_MaxScore = Follow(Bold(Label(title, "Best", "", 30, kAccentText, {0, 190, 0}, {400, 40})), "OverScore");
  home->m_ShowList.push_back({title, {0, 0, 0}, {0, kHomeSlide, 0}, kHomeSeconds, 0.05f});

  // The mode buttons, lifted when no video can be watched for coins.
  GameObject* buttons = MakeRect(root, "Buttons", {0, 30, 0}, {0, 0});
  home->m_btn = buttons;
  // A second holder inside Buttons: the show animation moves this one, while m_btn gives access to
  // the outer one, so lifting the buttons and sliding them in do not overwrite each other's
  // position.
  GameObject* group = MakeRect(buttons, "Group", {0, 0, 0}, {0, 0});
  engine::Button* play = MakeSpriteButton(group, "PlayShooter", "btn_primary", L("PLAY"), {0, 0, 0}, {420, 110},
                                          [] { GameManager::Instance()->ChooseGame(1); });
  // Icons on buttons let presses through, so that the whole face of the button works, the icon
  // included.
  MakeSpriteImage(play->gameObject(), "Icon", "icon_play", {-150, 3, 0}, {46, 46})->raycastTarget = false;
  flow.createNewPlayBtn = play->gameObject();
  engine::Button* levels = MakeSpriteButton(group, "PlayLevels", "btn_secondary", L("LEVELS"), {0, -125, 0},
                                            {420, 100}, [] { GameManager::Instance()->GameStart(2); });
  MakeSpriteImage(levels->gameObject(), "Icon", "icon_levels", {-150, 3, 0}, {44, 44})->raycastTarget = false;
  texts.Set(Recoloured::HomeLevelBtn, ButtonLabel(levels));
  engine::Button* classic = MakeSpriteButton(group, "PlayClassic", "btn_plain", L("CLASSIC"), {0, -240, 0},
                                             {420, 100}, [] { GameManager::Instance()->ChooseGame(0); });
  flow.classicPlayBtn = classic->gameObject();
  engine::Button* store = MakeSpriteButton(group, "Store", "btn_plain", L("SKIN"), {0, -355, 0}, {420, 100},
                                           Flow(&GameManager::GameStore));
  MakeSpriteImage(store->gameObject(), "Icon", "icon_skins", {-150, 3, 0}, {44, 44})->raycastTarget = false;
  // The button reaches 210 to the right and 50 up from its centre, so a badge of 40 at 196, 36
  // sticks out by 6 at the top and at the right.
  home->m_Red = MakeBadge(store->gameObject(), {196, 36, 0});
  home->m_ShowList.push_back({group, {0, 0, 0}, {0, -kHomeSlide, 0}, kHomeSeconds, 0.1f});
  // Below the group: the video for coins.
  engine::Button* watch = MakeSpriteButton(root, "WatchMoney", "btn_secondary", L("FREECOINS") + " +25",
                                           {0, -465, 0}, {420, 96}, Flow(&GameManager::OnClickOpenWatch));
  MakeSpriteImage(watch->gameObject(), "Icon", "icon_video", {-150, 3, 0}, {44, 44})->raycastTarget = false;
  home->m_WatchMoneyBtn = watch->gameObject();
  // This button hangs from the root without a holder, so its place at rest has to be given again:
  // it moves from -1165 to -465. With 0 here, as for the holders above, it would come to rest in
  // the middle of the screen.
  home->m_ShowList.push_back({watch->gameObject(), {0, -465, 0}, {0, -465 - kHomeSlide, 0}, kHomeSeconds, 0.15f});
  texts.Set(Recoloured::HomeGetMoney, ButtonLabel(watch));

  // Where the red-envelope buttons sit at home: in the top bar, between the gear's folded-out
  // sound button and the coins (clear of the title below it).
  flow.HomeRedAnchor = MakeRect(root, "HomeRedAnchor", {-10, 500, 0}, {0, 0});
  return home;
}

// The handlers capture the panel as a raw pointer. That works because the buttons are children of
// the panel's own root and go when it goes.
PausePanel* BuildPause(GameObject* canvas, PanelTexts& texts) {
  Card c;
  auto* pause = MakeCardPanel<PausePanel>(canvas, "PausePanel", "panel", {580, 820}, c);
  texts.Set(Recoloured::PauseHead, Bold(Label(c.card, "Title", L("PAUSE"), 56, kCardText, {0, 310, 0}, {500, 80})));
  texts.Set(Recoloured::PauseText, Label(c.card, "ScoreTitle", L("SCORE"), 28, kMutedText, {0, 225, 0}, {400, 40}));
  pause->m_ScoreText = Bold(Label(c.card, "Score", "0", 64, kCardText, {0, 165, 0}, {440, 80}));
  texts.Set(Recoloured::PauseScore, pause->m_ScoreText);
  engine::Button* resume = MakeSpriteButton(c.card, "Continue", "btn_primary", L("RESUME"), {0, 40, 0}, {420, 110},
                                            [pause] { pause->Continue(); });
  texts.Set(Recoloured::PauseContinue, ButtonLabel(resume));
  engine::Button* restart = MakeSpriteButton(c.card, "Restart", "btn_secondary", L("RESTART"), {0, -90, 0},
                                             {420, 100}, [pause] { pause->Restart(); });
  texts.Set(Recoloured::PauseTry, ButtonLabel(restart));
  MakeSpriteButton(c.card, "Home", "btn_plain", L("HOME"), {0, -210, 0}, {420, 100}, [pause] { pause->Home(); });

  // Sound and vibration switches.
  GameObject* switches = MakeRect(c.card, "Switches", {0, -305, 0}, {0, 0});
  auto* functions = switches->AddComponent<FunctionBtns>();
  GameObject* sound = MakeRect(switches, "Sound", {-90, 0, 0}, {0, 0});
  // This button and the next share one spot and stand for the two states of the sound. Refresh
  // comes after the call to GameManager so that the pair is updated from the new state, not the
  // old one.
  functions->m_Audio = MakeIconButton(sound, "Audio", "btn_round", "icon_sound", {0, 0, 0}, {84, 84},
                                      [functions] {
                                        GameManager::Instance()->GameNoAudio();
                                        functions->Refresh();
                                      })->gameObject();
  functions->m_NOAudio = MakeIconButton(sound, "NoAudio", "btn_round_plain", "icon_mute", {0, 0, 0}, {84, 84},
                                        [functions] {
                                          GameManager::Instance()->GameAudio();
                                          functions->Refresh();
                                        })->gameObject();
  texts.Set(Recoloured::PauseText2, Label(switches, "SoundText", L("SOUND"), 22, kMutedText, {-90, -56, 0}, {160, 30}));
  GameObject* shake = MakeRect(switches, "Shake", {90, 0, 0}, {0, 0});
  // Works like the sound pair, with a check mark for vibration on and a cross for off: pressing
  // the check mark calls GameNOPhoneShake.
  functions->m_Shake = MakeIconButton(shake, "Shake", "btn_round", "icon_check", {0, 0, 0}, {84, 84}, [functions] {
                         GameManager::Instance()->GameNOPhoneShake();
                         functions->Refresh();
                       })->gameObject();
  functions->m_NOShake = MakeIconButton(shake, "NoShake", "btn_round_plain", "icon_close", {0, 0, 0}, {84, 84},
                                        [functions] {
                                          GameManager::Instance()->GamePhoneShake();
                                          functions->Refresh();
                                        })->gameObject();
  texts.Set(Recoloured::PauseText3,
            Label(switches, "ShakeText", L("VIBRATION"), 22, kMutedText, {90, -56, 0}, {160, 30}));
  pause->m_FunctionBtns = functions;
  return pause;
}

ContinuePanel* BuildContinue(GameObject* canvas, PanelTexts& texts, GameManager::SceneRefs& flow) {
  Card c;
  auto* offer = MakeCardPanel<ContinuePanel>(canvas, "ContinuePanel", "panel", {580, 820}, c);
  texts.Set(Recoloured::Continue, Bold(Label(c.card, "Title", L("BOARDFULL"), 52, kCardText, {0, 320, 0}, {520, 80})));
  // The count-down ring with the seconds in its middle.
  MakeSpriteImage(c.card, "RingBack", "timer_ring", {0, 90, 0}, {240, 240}, {0.0f, 0.0f, 0.0f, 0.08f});
  GameObject* timerRoot = MakeRect(c.card, "Timer", {0, 90, 0}, {240, 240});
  offer->m_TimerImage = MakeSpriteImage(timerRoot, "Ring", "timer_ring", {0, 0, 0}, {240, 240}, kAccentText);
  // Radial filling draws the ring as an arc, so it can shrink with the time left; the faint ring
  // of the same size behind it keeps the full circle visible.
  offer->m_TimerImage->fillMethod = engine::FillMethod::Radial360;
  offer->m_TimerImage->fillOrigin = 2;
  offer->m_TimerText = Bold(Label(c.card, "Seconds", "5", 96, kCardText, {0, 90, 0}, {200, 130}));
  Follow(offer->m_TimerText, "Continue");
  engine::Image* hurry = MakeSpriteImage(c.card, "Hurry", "timer_ring", {0, 90, 0}, {300, 300},
                                         {1.0f, 0.33f, 0.35f, 0.9f});
  hurry->raycastTarget = false;
  offer->m_ReturnTimeImage = hurry->gameObject();
  // The red ring's tweener is set to move between 0.96 and 1.04 in steps of 0.01, that is 4
  // percent to either side of 1.
  auto* hurryPulse = hurry->gameObject()->AddComponent<TextTweener>();
  hurryPulse->m_MinValue = 0.96f;
  hurryPulse->m_MaxValue = 1.04f;
  hurryPulse->m_ChangeValue = 0.01f;
  hurryPulse->Show(-1.0f, 0.0f);
  hurry->gameObject()->SetActive(false);

  engine::Button* watch = MakeSpriteButton(c.card, "Watch", "btn_primary", L("WATCHVIDEOCONTINUE"), {0, -110, 0},
                                           {440, 120}, Flow(&GameManager::WatchAD));
  MakeSpriteImage(watch->gameObject(), "Icon", "icon_video", {-160, 3, 0}, {50, 50})->raycastTarget = false;
  // The long label keeps to the room right of the icon.
  ButtonLabel(watch)->transform().localPosition.x = 30.0f;
  // Centred at 30 and 320 wide, the label spans -130 to 190. The icon ends at -135 and the button
  // at 220, so the text touches neither.
  ButtonLabel(watch)->transform().sizeDelta.x = 320.0f;
  texts.Set(Recoloured::WatchAdFree, ButtonLabel(watch));
  Text* left = Label(c.card, "ContinuesLeftTitle", L("CONTINUESLEFT"), 24, kMutedText, {-38, -200, 0}, {420, 34});
  // The title is aligned right and its box ends at 172; the number's box starts at 175 and is
  // aligned left. The number therefore follows directly after the words, whatever their length in
  // a language, as long as they fit into 420.
  left->alignment = engine::TextAnchor::MiddleRight;
  texts.Set(Recoloured::WatchAdTip, left);
  // The number goes to SceneRefs rather than into ContinuePanel, so the game flow is what gets
  // hold of it.
  flow.ContinueCountText = Follow(Bold(Label(c.card, "ContinuesLeft", "0", 28, kCardText, {205, -200, 0}, {60, 34})), "Continue");
  flow.ContinueCountText->alignment = engine::TextAnchor::MiddleLeft;
  engine::Button* giveUp = MakeSpriteButton(c.card, "GiveUp", "btn_plain", L("NOTHANKS"), {0, -290, 0}, {300, 84},
                                            Flow(&GameManager::ContinueToGameOver));
  texts.Set(Recoloured::WatchAdFree2, ButtonLabel(giveUp));
  texts.Set(Recoloured::WatchAdTip2,
            Label(c.card, "Hint", L("CONTINUETIP"), 24, kMutedText, {0, 262, 0}, {500, 34}));
  return offer;
}

// Both ways of colouring are used here. The fixed titles follow members of the pause panel, so a
// skin that changes those changes these too, while the score and coin values have slots of their
// own in PanelTexts.
GameOverPanel* BuildGameOver(GameObject* canvas, PanelTexts& texts) {
  Card c;
  auto* over = MakeCardPanel<GameOverPanel>(canvas, "GameOverPanel", "panel", {580, 820}, c);
  over->m_Title = Bold(Label(c.card, "Title", L("GAMEOVER"), 58, kCardText, {0, 320, 0}, {520, 80}));
  Follow(over->m_Title, "PauseHead");
  engine::Image* record = MakeSpriteImage(c.card, "NewRecord", "btn_small", {0, 252, 0}, {230, 56},
                                          {1.0f, 0.72f, 0.2f, 1.0f});
  record->raycastTarget = false;
  Bold(Label(record->gameObject(), "Text", L("NEWRECORD"), 24, kWhite, {0, 2, 0}, {210, 40}));
  over->m_NewRecord = record->gameObject();
  Follow(Label(c.card, "ScoreTitle", L("SCORE"), 26, kMutedText, {-120, 195, 0}, {240, 36}), "PauseText");
  over->m_Score = Bold(Label(c.card, "Score", "0", 60, kCardText, {-120, 145, 0}, {260, 70}));
  texts.Set(Recoloured::OverCurScore, over->m_Score);
  Follow(Label(c.card, "BestTitle", L("BEST"), 26, kMutedText, {120, 195, 0}, {240, 36}), "PauseText");
  over->m_MaxScore = Bold(Label(c.card, "Best", "0", 60, kAccentText, {120, 145, 0}, {260, 70}));
  texts.Set(Recoloured::OverScore, over->m_MaxScore);

  // Coins: the total and what this game brought.
  GameObject* coins = MakeRect(c.card, "CoinsRow", {-70, 65, 0}, {0, 0});
  over->m_Money = MakeCoins(coins, {-40, 0, 0}, kCardText);
  texts.Set(Recoloured::OverMoney, over->m_Money);
  over->m_GetMoney = Bold(Label(coins, "GetMoney", "+0", 32, kAccentText, {200, 0, 0}, {140, 50},
                                false));
  over->m_GetMoney->alignment = engine::TextAnchor::MiddleLeft;
  texts.Set(Recoloured::OverGetMoney, over->m_GetMoney);

  engine::Button* again = MakeSpriteButton(c.card, "Restart", "btn_primary", L("TRYAGAIN"), {0, -30, 0}, {420, 110},
                                           Flow(&GameManager::GameRestart));
  // Only the range of the pulse is set here. Unlike the hurry ring's, it is not started with Show,
  // so that is left to the holder of m_Restart; the same goes for m_Share below.
  over->m_Restart = again->gameObject()->AddComponent<TextTweener>();
  over->m_Restart->m_MinValue = 0.97f;
  over->m_Restart->m_MaxValue = 1.05f;
  over->m_Restart->m_ChangeValue = 0.006f;
  engine::Button* home = MakeSpriteButton(c.card, "Home", "btn_plain", L("HOME"), {-110, -150, 0}, {200, 96},
                                          Flow(&GameManager::GameHome));
  texts.Set(Recoloured::OverLevelBtn, ButtonLabel(home));
  engine::Button* store = MakeSpriteButton(c.card, "Store", "btn_secondary", L("SKIN"), {110, -150, 0}, {200, 96},
                                           Flow(&GameManager::GameStore));
  texts.Set(Recoloured::OverShare, ButtonLabel(store));
  over->m_Red = MakeBadge(store->gameObject(), {86, 36, 0});
  over->m_Share = store->gameObject()->AddComponent<TextTweener>();
  over->m_Share->m_MinValue = 0.96f;
  over->m_Share->m_MaxValue = 1.06f;
  over->m_Share->m_ChangeValue = 0.008f;

  // The +25 is part of the caption alone and also stands on the home screen's button. The amount
  // paid is not set here, so if it changes, both captions have to follow.
  over->m_WatchMoneyBtn = MakeSpriteButton(c.card, "WatchMoney", "btn_secondary", L("FREECOINS") + " +25",
                                           {0, -260, 0}, {420, 96}, Flow(&GameManager::OnClickOpenWatch))
                              ->gameObject();
  texts.Set(Recoloured::OverWatchMoney, ButtonLabel(over->m_WatchMoneyBtn->GetComponent<engine::Button>()));
  over->m_DoubleMoney = MakeRect(c.card, "DoubleMoney", {0, -260, 0}, {0, 0});
  over->m_DoubleMoney->SetActive(false);
  // The gear in the card's bottom left corner, below the rows; its sound button folds out right.
  over->m_SettingBtns = MakeSettings(c.card, {-222, -354, 0});
  return over;
}

GameOverWatch* BuildWatch(GameObject* canvas, PanelTexts& texts) {
  Card c;
  auto* watch = MakeCardPanel<GameOverWatch>(canvas, "GameOverWatch", "panel_m", {500, 500}, c);
  // The holder and the spinner are handed over separately, so the holder can show or hide the
  // indicator while the spinner moves on its own.
  watch->m_loading = MakeRect(c.card, "Loading", {0, 80, 0}, {0, 0});
  watch->m_chrysanthemum = MakeSpriteImage(watch->m_loading, "Spinner", "spinner", {0, 0, 0}, {120, 120}, kAccentText)
                               ->gameObject();
  watch->m_fetchTip = Label(c.card, "Tip", L("WATCHTIP"), 30, kCardText, {0, -70, 0}, {420, 120});
  texts.Set(Recoloured::Watch, watch->m_fetchTip);
  watch->m_close = MakeIconButton(c.card, "Close", "btn_round_plain", "icon_close", {190, 190, 0}, {80, 80},
                                  [watch] { watch->OnClickCloseWatch(); })
                       ->gameObject();
  return watch;
}

AchievementPanel* BuildAchievement(GameObject* canvas, PanelTexts& texts) {
  Card c;
  auto* achievement = MakeCardPanel<AchievementPanel>(canvas, "AchievementPanel", "panel_m", {560, 560}, c);
  MakeSpriteImage(c.card, "Trophy", "icon_trophy", {0, 150, 0}, {130, 130}, kAccentText);
  achievement->m_textTip = Bold(Label(c.card, "Text", "", 40, kCardText, {0, 0, 0}, {480, 150}));
  texts.Set(Recoloured::AchieveText, achievement->m_textTip);
  MakeSpriteButton(c.card, "Continue", "btn_primary", L("CONTINUE"), {0, -170, 0}, {380, 104},
                   [achievement] { achievement->Continue(); });
  return achievement;
}

PopPanel* BuildPop(GameObject* canvas, PanelTexts& texts) {
  Card c;
  auto* pop = MakeCardPanel<PopPanel>(canvas, "PopPanel", "panel_m", {560, 560}, c);
  // PopPanel also wants its root and its card, so this builder stores both parts of Card in the
  // panel.
  pop->m_Root = c.root;
  pop->m_Bg = c.card;
  engine::Button* cont = MakeSpriteButton(c.card, "Continue", "btn_primary", L("CONTINUE"), {0, 140, 0}, {400, 104},
                                          [pop] { pop->Continue(); });
  texts.Set(Recoloured::PopContinue, ButtonLabel(cont));
  engine::Button* again = MakeSpriteButton(c.card, "NewGame", "btn_secondary", L("RESTART"), {0, 10, 0}, {400, 104},
                                           [pop] { pop->NewGame(); });
  texts.Set(Recoloured::PopNew, ButtonLabel(again));
  MakeSpriteButton(c.card, "Home", "btn_plain", L("HOME"), {0, -120, 0}, {400, 104}, [pop] { pop->Home(); });
  return pop;
}

GradePanel* BuildGrade(GameObject* canvas, PanelTexts& texts) {
  Card c;
  auto* grade = MakeCardPanel<GradePanel>(canvas, "GradePanel", "panel_m", {560, 560}, c);
  texts.Set(Recoloured::GradeText, Bold(Label(c.card, "Title", L("RATETITLE"), 40, kCardText, {0, 170, 0}, {480, 70})));
  grade->m_Enable = SkinSprite("icon_star");
  grade->m_Disable = SkinSprite("icon_star_empty");
  // Places the stars at -180, -90, 0, 90 and 180. They are 80 wide, so 10 units separate them.
  for (int i = 0; i < 5; ++i) {
    // The handler copies i, so each star keeps its own number. ChooseStar gets 1 to 5, not the
    // index.
    engine::Button* star = MakeSpriteButton(c.card, "Star" + std::to_string(i), "icon_star", "",
                                            {-180.0f + 90.0f * static_cast<float>(i), 50, 0}, {80, 80},
                                            [grade, i] { grade->ChooseStar(i + 1); });
    auto* image = star->gameObject()->GetComponent<engine::Image>();
    image->SetColor(kAccentText);
    // Filled from left to right, so the star at index 2 is the one that reports 3. Keep the two in
    // the same order.
    grade->m_Stars.push_back(image);
  }
  MakeSpriteButton(c.card, "Rate", "btn_primary", L("RATEUS"), {0, -80, 0}, {380, 100}, [grade] { grade->GradeIt(); });
  MakeSpriteButton(c.card, "Later", "btn_plain", L("NOTHANKS"), {0, -195, 0}, {300, 84},
                   [grade] { grade->GradeLater(); });
  // Comes last, when both pictures, the five stars and the animation entries are in place.
  grade->Init();
  return grade;
}

LoadingPanel* BuildLoading(GameObject* canvas, GameUIManager& ui) {
  Card c;
  auto* loading = MakeCardPanel<LoadingPanel>(canvas, "LoadingPanel", "panel_m", {360, 360}, c);
  engine::Image* spinner = MakeSpriteImage(c.card, "Spinner", "spinner", {0, 0, 0}, {140, 140}, kAccentText);
  auto* spin = spinner->gameObject()->AddComponent<TextTweener>();
  spin->m_MinValue = 0.9f;
  spin->m_MaxValue = 1.0f;
  spin->m_ChangeValue = 0.005f;
  spin->Show(-1.0f, 0.0f);
  // The spinner is listed with GameUIManager as well, which is why this builder takes ui and the
  // other panels' builders do not.
  ui.m_imageList.push_back(spinner);
  loading->m_ShowTime = 1.2f;
  loading->Init();
  return loading;
}

// There is no veil and no card: the panel is one line of text near the lower edge, so its fade
// list holds the text itself.
LoadPanel* BuildLoad(GameObject* canvas, PanelTexts& texts) {
  GameObject* root = MakeRect(canvas, "LoadPanel", {0, -470, 0}, {500, 60});
  auto* load = root->AddComponent<LoadPanel>();
  load->m_Text = Bold(Label(root, "Text", L("LOAD"), 32, kCardText, {0, 0, 0}, {500, 60}));
  texts.Set(Recoloured::Loading, load->m_Text);
  load->m_ShowAphlaList.push_back({load->m_Text->gameObject(), kWhite, {1, 1, 1, 0}, 0.3f, 0.0f});
  load->Init();
  return load;
}

// The title, mission and reward take their skin colours through Follow, borrowing members used by
// the pause and game-over panels; hence there is no PanelTexts parameter.
LevelPanel* BuildLevel(GameObject* canvas) {
  Card c;
  auto* level = MakeCardPanel<LevelPanel>(canvas, "LevelPanel", "panel", {580, 760}, c);
  level->m_Title = Follow(Bold(Label(c.card, "Title", "", 56, kCardText, {0, 280, 0}, {520, 80})), "PauseHead");
  level->m_Trophy = MakeSpriteImage(c.card, "Trophy", "icon_trophy", {0, 170, 0}, {110, 110}, kAccentText)->gameObject();
  level->m_Mission = Follow(Label(c.card, "Mission", "", 32, kCardText, {0, 60, 0}, {500, 150}), "PauseText");
  GameObject* reward = MakeRect(c.card, "Reward", {-40, -50, 0}, {0, 0});
  MakeSpriteImage(reward, "Coin", "coin", {-20, 0, 0}, {54, 54});
  level->m_Reward = Follow(Bold(Label(reward, "Amount", "+0", 40, kAccentText, {70, 0, 0}, {120, 50})), "OverScore");
  engine::Button* primary = MakeSpriteButton(c.card, "Primary", "btn_primary", L("PLAY"), {0, -160, 0}, {420, 110},
                                             [level] { level->Primary(); });
  // Kept apart from the button so that the panel can give the same button another caption; PLAY is
  // just what it starts with.
  level->m_PrimaryText = ButtonLabel(primary);
  MakeSpriteButton(c.card, "Home", "btn_plain", L("HOME"), {0, -285, 0}, {320, 90}, [level] { level->Secondary(); });
  level->Init();
  return level;
}

StorePanel* BuildStore(GameObject* canvas, GameManager::SceneRefs& flow) {
  Card c;
  auto* store = MakeCardPanel<StorePanel>(canvas, "StorePanel", "panel", {600, 1080}, c);
  // The store slides up from below instead of scaling.
  store->m_ShowScaleList.clear();
  // The scale entry from MakeCardPanel is dropped first, otherwise the card would grow and slide
  // at once. The fade of the veil stays.
  store->m_ShowList.push_back({c.card, {0, 0, 0}, {0, -1000, 0}, 0.4f, 0.0f});
  Follow(Bold(Label(c.card, "Title", L("SKIN"), 54, kCardText, {0, 470, 0}, {400, 76})), "PauseHead");
  GameObject* coin = nullptr;
  store->m_Money = Follow(MakeCoins(c.card, {-245, 470, 0}, kCardText, &coin), "OverMoney");
  MakeIconButton(c.card, "Close", "btn_round_plain", "icon_close", {236, 470, 0}, {80, 80},
                 Flow(&GameManager::CloseGameStore));
  store->m_SkinRoot = MakeRect(c.card, "Skins", {0, 0, 0}, {0, 0});

  // Entry template, top to bottom: name, picture, price button with coin and badge, or use button.
  auto tmpl = engine::CreateTemplate("Skin");
  // Half the height is 148. The name reaches up to 144 and the buttons down to -146, with the
  // picture between 104.5 and -80.5, so the parts fit without touching.
  tmpl->transform.sizeDelta = {180, 296};
  Text* name = Follow(Bold(Label(tmpl.get(), "Name", "", 26, kCardText, {0, 126, 0}, {180, 36})), "PauseHead");
  name->resizeTextForBestFit = true;
  name->resizeTextMinSize = 16;
  name->resizeTextMaxSize = 26;
  engine::Image* picture = MakeImage(tmpl.get(), "Image", {0, 12, 0}, {148, 185}, kWhite);
  picture->raycastTarget = false;
  // USE and Unlock have the same place and size, so only one should be active at a time. Both get
  // nullptr as handler because this is a pattern; the entries copied from it need handlers of
  // their own.
  MakeSpriteButton(tmpl.get(), "USE", "btn_small", L("USE"), {0, -116, 0}, {176, 60}, nullptr);
  engine::Button* unlock = MakeSpriteButton(tmpl.get(), "Unlock", "btn_small", "0", {0, -116, 0}, {176, 60}, nullptr);
  MakeSpriteImage(unlock->gameObject(), "Coin", "coin", {-56, 2, 0}, {38, 38})->raycastTarget = false;
  // The price moves right to clear the coin: it spans -35 to 75, and the coin ends at -37.
  unlock->gameObject()->Find("Text")->transform.localPosition = {20, 4, 0};
  unlock->gameObject()->Find("Text")->transform.sizeDelta = {110, 50};
  MakeSpriteImage(unlock->gameObject(), "Red", "badge", {82, 26, 0}, {34, 34})->raycastTarget = false;
  tmpl->AddComponent<Skin>();
  // The template is a shared pointer in a local variable; storing it in flow keeps it alive after
  // this method returns.
  flow.SkinTemplate = tmpl;

  // The hint when coins are short: m_Hit holds it, m_HitText pops.
  store->m_Hit = MakeRect(c.root, "Hit", {0, 0, 0}, {0, 0});
  // Its holder m_Hit belongs to the root, not to the card, so the hint stays in the middle while
  // the card slides.
  engine::Image* hit = MakeSpriteImage(store->m_Hit, "Pop", "btn_small", {0, 0, 0}, {460, 120},
                                       {0.95f, 0.3f, 0.32f, 0.96f});
  hit->raycastTarget = false;
  Bold(Label(hit->gameObject(), "Text", L("NOTENOUGHCOINS"), 34, kWhite, {0, 4, 0}, {420, 90}));
  store->m_HitText = hit->gameObject();
  return store;
}

}  // namespace

// Panels are created from bottom to top, a later one lying over an earlier one. The store, which
// opens from both home and game over, therefore comes after both, and the video window comes after
// the game-over card. texts and flow are filled on the way, so their panel entries are complete
// only when this returns.
void BuildShooterPanels(GameObject* canvas, GameUIManager& ui, PanelTexts& texts, GameManager::SceneRefs& flow) {
  ui.m_Home = BuildHome(canvas, texts, flow);
  ui.m_Level = BuildLevel(canvas);
  ui.m_Pause = BuildPause(canvas, texts);
  ui.m_Continue = BuildContinue(canvas, texts, flow);
  ui.m_GameOver = BuildGameOver(canvas, texts);
  ui.m_Store = BuildStore(canvas, flow);
  ui.m_Achievement = BuildAchievement(canvas, texts);
  ui.m_Pop = BuildPop(canvas, texts);
  ui.m_Grade = BuildGrade(canvas, texts);
  ui.m_gameOverWatch = BuildWatch(canvas, texts);
  ui.m_Loading = BuildLoading(canvas, ui);
  ui.m_Load = BuildLoad(canvas, texts);

  // The coins that fly to the counter, and the coming-soon tip.
  ui.m_CoinImage = MakeRect(canvas, "CoinFlight", {0, 0, 0}, {0, 0});
  // Five coins wait hidden in the middle under one holder. They let presses through, so coins in
  // flight do not block the buttons below them.
  for (int i = 0; i < 5; ++i) {
    engine::Image* coin = MakeSpriteImage(ui.m_CoinImage, "Coin" + std::to_string(i), "coin", {0, 0, 0}, {48, 48});
    coin->raycastTarget = false;
    coin->gameObject()->SetActive(false);
  }
  engine::Image* tip = MakeSpriteImage(canvas, "ComingTips", "btn_small", {0, 0, 0}, {420, 110},
                                       {0.2f, 0.22f, 0.31f, 0.92f});
  Bold(Label(tip->gameObject(), "Text", L("COMINGSOON"), 34, kWhite, {0, 4, 0}, {380, 90}));
  tip->gameObject()->SetActive(false);
  ui.m_Comingtips = tip->gameObject();
}

}  // namespace scenes
