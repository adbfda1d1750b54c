/*
 * Fits the scene's two canvases to the screen shape, moves the envelope buttons onto an anchor of
 * the game canvas, and answers envelope taps for as long as the scene lives. Awake publishes the
 * instance so tiles can read the style table; Start finds the red canvas first, since both the
 * fitting and the delayed button placement use it. Update keeps claiming the listener role, which
 * OnDestroy hands back. Opening an envelope either goes straight to the manager or passes through
 * a reward video first.
 */
#include "classic/tile_style_holder.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "ads/ad_utils.h"
#include "classic/old_game_manager.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "reward/red_envelope_manager.h"
#include "reward/ui/tips_manager.h"
#include "i18n/localization.h"

namespace {

constexpr float kMatchWidth = 0.0f;
constexpr float kMatchHeight = 1.0f;

// "(x, y, z)" with one decimal, as positions are written to the log.
std::string FormatPosition(engine::Vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

engine::GameObject* RedCanvasObject(const engine::CanvasScaler* redCanvas) {
  if (redCanvas) return redCanvas->gameObject();
  // Start leaves the reference empty when no envelope manager exists or no scaler sits above it;
  // the tag is then the remaining way to find the canvas.
  return engine::FindWithTag("RedCanvas");
}

}  // namespace

TileStyleHolder::TileStyleHolder(std::vector<TileStyle> styles, engine::CanvasScaler* game)
    : TileStyles(std::move(styles)), gameCanvas(game) {}

void TileStyleHolder::Awake() {
  Instance = this;
  const engine::GameObject* anchor = Anchor();
  engine::Log::Info("anchorrrrrr" + (anchor ? FormatPosition(anchor->transform.position()) : std::string("(none)")));
}

void TileStyleHolder::Start() {
  if (tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance)
    redCanvas = envelopes->gameObject()->GetComponentInParent<engine::CanvasScaler>();

  // Both sides become float first, because integer division would turn 1920 / 1080 into 1 and pass
  // for a tablet. As floats it gives 1.78, a phone, while 2048 / 1536 gives 1.33, a tablet.
  const float ratio = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  engine::CanvasScaler* red = redCanvas.get();
  engine::CanvasScaler* game = gameCanvas.get();
  if (ratio <= kPadRatio) {
    engine::Log::Info("isPad");
    if (red) red->matchWidthOrHeight = kMatchHeight;
    if (game) game->matchWidthOrHeight = kMatchHeight;
  } else {
    engine::Log::Info("isNotPad");
    if (red) {
      red->matchWidthOrHeight = kMatchWidth;
      red->referenceResolution.x = kRedCanvasWidth;
    }
    if (game) game->matchWidthOrHeight = kMatchWidth;
  }

  if (!gm) gm = engine::FindObjectOfType<OldGameManager>();
  TakeListenerRole();
  StartCoroutine("PlaceRedButtons", PlaceRedButtons());
}

void TileStyleHolder::Update() { TakeListenerRole(); }

void TileStyleHolder::OnDestroy() {
  if (tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance)
    if (envelopes->redPacketListener == this) envelopes->redPacketListener = previousListener_;
  if (Instance == this) Instance = nullptr;
}

void TileStyleHolder::TakeListenerRole() {
  tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance;
  // Leaving early when the role is already held also keeps previousListener_ from being set to
  // this object, which OnDestroy would then restore as the listener.
  if (!envelopes || envelopes->redPacketListener == this) return;
  previousListener_ = envelopes->redPacketListener;
  envelopes->redPacketListener = this;
}

engine::GameObject* TileStyleHolder::Anchor() const {
  const engine::CanvasScaler* game = gameCanvas.get();
  return game ? game->gameObject()->Find(kAnchorPath) : nullptr;
}

engine::Routine TileStyleHolder::PlaceRedButtons() {
  co_await engine::Seconds(kAnchorDelay);
  // Looked up after the wait rather than passed in, so the placement uses the anchor's position at
  // that moment. If the anchor or the red canvas is missing, nothing moves and nothing is logged.
  const engine::GameObject* anchor = Anchor();
  engine::GameObject* red = RedCanvasObject(redCanvas.get());
  if (!anchor || !red) co_return;
  const engine::Vec3 position = anchor->transform.position();
  if (tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance)
    envelopes->PlaceButtonsAt(anchor->transform, kRedButtonScale);
  engine::Log::Info("redAnchor" + FormatPosition(position));
}

void TileStyleHolder::onOpen() {
  tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance;
  if (!envelopes) return;
  // A balance never stored reads as 0 and so takes the direct path, as does exactly 0.5.
  if (engine::PlayerPrefs::GetFloat(envelopes->PLAYER_MONEY_KEY(), 0.0f) <= kFreeCashLimit) {
    envelopes->SetRedPacketCloseCount(0);
    envelopes->RequestCGCash();
    return;
  }
  auto listener = std::make_shared<TovarGames::ad::AdShowListener>();
  // Runs when the video closes, possibly after this scene has gone, so it captures nothing and
  // looks up manager and board again. Without a board the envelope still opens, but nothing is
  // counted.
  listener->onCloseListener = [](const std::string& /*codeID*/) {
    if (tovar::RedEnvelopeManager* manager = tovar::RedEnvelopeManager::Instance) manager->OpenRedPacket();
    OldGameManager* board = OldGameManager::Current();
    if (!board) return;
    // Counted before the prompt check, so the envelope just opened is included: with a threshold
    // of 3, the third one reaches it.
    board->RedCountCalculate();
    const auto config = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->GetConfig();
    board->RateUsWhenReached(board->redCount, config->rateUsByRedCount);
  };
  TovarGames::ad::AdUtils::ShowAD(
      listener, kOpenRedPacketKey, false, [] { TipsManager::ShowTips(Localization::Instance()->GetLable(kWatchTipKey)); },
      kTipPosition);
}
