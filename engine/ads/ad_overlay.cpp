/*
 * Runs a full-screen ad, rewarded or not, from one clock, elapsed_. Open stores the options and
 * events, builds the UI and calls Refresh once, so the first frame is already consistent. After
 * that Update advances the clock and Refresh derives everything visible from it: progress,
 * countdown, the moving shape and whether the close button is there. Refresh also grants the
 * reward, and Close accepts a request only once Refresh has set closable_. The events run through
 * GuardedCall and may call back into the overlay, hence the repeated checks of closed_.
 */
#include "engine/ads/ad_overlay.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_objects.h"

namespace engine {
namespace {

constexpr Color kBackdrop{0.04f, 0.04f, 0.07f, 1.0f};
constexpr Color kBadge{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kScreen{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color kTrack{1.0f, 1.0f, 1.0f, 0.25f};
constexpr Color kCloseFace{1.0f, 1.0f, 1.0f, 0.92f};
constexpr Color kCloseInk{0.1f, 0.1f, 0.12f, 1.0f};
constexpr Color kPale{0.92f, 0.93f, 0.96f, 1.0f};

constexpr Vec2 kCardSize{560.0f, 760.0f};
constexpr Vec2 kScreenSize{480.0f, 300.0f};
constexpr Vec2 kCloseSize{76.0f, 76.0f};
constexpr float kCloseInset = 56.0f;  // from the canvas's top and right edges to the button's centre
constexpr float kShapeSize = 90.0f;

struct Advertiser {
  std::string_view brand;
  std::string_view tagline;
  Color background;
  Color accent;
};

constexpr std::array<Advertiser, 8> kAdvertisers{{
    {"Gem Harbor", "Match gems, rebuild the harbour!", {0.11f, 0.35f, 0.62f}, {0.98f, 0.76f, 0.2f}},
    {"Tiny Farm Tycoon", "Grow a farm empire in minutes a day", {0.22f, 0.52f, 0.25f}, {0.98f, 0.55f, 0.2f}},
    {"Word Orchard", "Find the words, grow the orchard", {0.55f, 0.24f, 0.42f}, {0.42f, 0.86f, 0.55f}},
    {"Sky Courier", "Deliver parcels across the clouds", {0.2f, 0.55f, 0.78f}, {1.0f, 0.42f, 0.4f}},
    {"Pocket Chef", "Cook, serve and expand your diner", {0.72f, 0.3f, 0.18f}, {1.0f, 0.86f, 0.42f}},
    {"Mystic Tiles", "Relaxing tile puzzles, no timers", {0.3f, 0.22f, 0.55f}, {0.45f, 0.85f, 0.95f}},
    {"Rocket Garden", "Launch rockets, grow strange plants", {0.12f, 0.16f, 0.3f}, {0.62f, 0.95f, 0.35f}},
    {"Cozy Island", "Build your dream island getaway", {0.1f, 0.5f, 0.5f}, {1.0f, 0.62f, 0.75f}},
}};
constexpr std::array<std::string_view, 3> kActions{"Install", "Play now", "Get it free"};

// Rounds up, so 9.2 s left reads as 10 and 0 appears only when the time is over. An elapsed time
// past the total gives 0, not a negative number.
int SecondsLeft(float total, float elapsed) { return static_cast<int>(std::ceil(std::max(0.0f, total - elapsed))); }

}  // namespace

AdCreative AdCreative::For(const std::string& unitId, std::uint64_t serial) {
  // The same unit and serial give the same creative within a run. The multiplier is 5 modulo 8, so
  // each next serial moves five places through the eight advertisers and eight serials in a row
  // show each of them once.
  const std::uint64_t pick = std::hash<std::string>{}(unitId) + serial * 0x9E3779B97F4A7C15ull;
  const Advertiser& a = kAdvertisers[pick % kAdvertisers.size()];
  // Dividing by 8, the number of advertisers, takes the action from bits that did not choose the
  // brand: a pick of 29 gives advertiser 5 and, from 29 / 8 = 3, action 0. Change the 8 along with
  // the table.
  return {std::string(a.brand), std::string(a.tagline), std::string(kActions[(pick / 8) % kActions.size()]),
          a.background, a.accent};
}

AdOverlay* AdOverlay::Open(const AdOverlayOptions& options, AdOverlayEvents events) {
  GameObject* root = UI::MakeOverlayCanvas("[AdOverlay]", kSortOrder);
  AdOverlay* overlay = root->AddComponent<AdOverlay>();
  overlay->options_ = options;
  overlay->events_ = std::move(events);
  // Build reads options_, and Refresh uses the objects Build makes, so this order matters. With
  // videoSeconds at 0 the rewarded event already runs inside this Refresh, before Open returns.
  overlay->Build();
  overlay->Refresh();
  return overlay;
}

void AdOverlay::Build() {
  GameObject* root = gameObject();
  const bool rewardedAd = options_.format == AdFormat::Rewarded;
  const AdCreative& ad = options_.creative;

  // Takes every press that misses the buttons, so nothing below can be hit.
  UI::MakeBox("Backdrop", root, {8000.0f, 8000.0f}, {}, kBackdrop);
  GameObject* card = UI::MakeBox("Card", root, kCardSize, {}, ad.background);

  GameObject* badge = UI::MakeBox("Badge", card, {64.0f, 34.0f}, {-232.0f, 345.0f, 0.0f}, kBadge);
  UI::MakeLabel("Text", badge, {64.0f, 34.0f}, {}, 20, "Ad")->SetColor(kPale);
  Text* brand = UI::MakeLabel("Brand", card, {500.0f, 80.0f}, {0.0f, 262.0f, 0.0f}, 46, ad.brand);
  brand->fontStyle = FontStyle::Bold;

  GameObject* screen = UI::MakeBox("Video", card, kScreenSize, {0.0f, 50.0f, 0.0f}, kScreen);
  video_ = UI::MakeBox("Shape", screen, {kShapeSize, kShapeSize}, {}, ad.accent);

  // Other formats leave progress_ empty, and Refresh then skips the bar.
  if (rewardedAd) {
    UI::MakeBox("Track", card, {kScreenSize.x, 12.0f}, {0.0f, -112.0f, 0.0f}, kTrack);
    GameObject* bar = UI::MakeBox("Progress", card, {kScreenSize.x, 12.0f}, {0.0f, -112.0f, 0.0f}, ad.accent);
    Image* fill = bar->GetComponent<Image>();
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    progress_ = fill;
  }
  UI::MakeLabel("Tagline", card, {500.0f, 60.0f}, {0.0f, -170.0f, 0.0f}, 28, ad.tagline)->SetColor(kPale);

  // The listeners hold a Ref instead of a bare pointer, so a press arriving after the overlay is
  // gone does nothing.
  Ref<AdOverlay> self(this);
  GameObject* action = UI::MakeBox("Action", card, {300.0f, 84.0f}, {0.0f, -282.0f, 0.0f}, ad.accent);
  Button* actionButton = action->AddComponent<Button>();
  actionButton->onClick.AddListener([self] {
    if (AdOverlay* overlay = self.get()) overlay->Click();
  });
  Text* actionText = UI::MakeLabel("Text", action, {300.0f, 84.0f}, {}, 32, ad.action);
  actionText->fontStyle = FontStyle::Bold;
  actionText->SetColor(kCloseInk);
  action_ = actionButton;

  countdown_ = UI::MakeLabel("Countdown", root, {560.0f, 50.0f}, {0.0f, -420.0f, 0.0f}, 28, "");
  countdown_.get()->SetColor(kPale);

  // Created at the centre; Refresh moves it to the corner, because that position depends on the
  // canvas size. It must stay a direct child of the root, as Refresh and CloseButtonScreenPoint
  // treat its local position as canvas coordinates.
  GameObject* close = UI::MakeBox("Close", root, kCloseSize, {}, kCloseFace);
  Button* closeButton = close->AddComponent<Button>();
  closeButton->onClick.AddListener([self] {
    if (AdOverlay* overlay = self.get()) overlay->Close();
  });
  Text* cross = UI::MakeLabel("Text", close, kCloseSize, {}, 44, "\xC3\x97");
  cross->SetColor(kCloseInk);
  close_ = closeButton;
}

void AdOverlay::Start() {
  if (events_.shown) GuardedCall(events_.shown);
}

void AdOverlay::Update() {
  if (closed_) return;
  // Unscaled, so the ad goes on while the game's time scale is 0.
  elapsed_ += Time::unscaledDeltaTime();
  Refresh();
  // Checked again because the rewarded handler may have closed the overlay during Refresh. As
  // Refresh comes first, a key pressed on the very frame the ad becomes closable already counts.
  if (closed_ || !closable_) return;
  Runtime* runtime = Runtime::Current();
  if (runtime && (runtime->input().keyDown(Key::Escape) || runtime->input().keyDown(Key::Return))) Close();
}

void AdOverlay::Refresh() {
  const bool rewardedAd = options_.format == AdFormat::Rewarded;
  if (rewardedAd && !rewarded_ && elapsed_ >= options_.videoSeconds) {
    // Set before the call, so the reward is granted once even if the handler leads back here.
    // closable_ is updated only after the call: a Close from the handler is refused unless the
    // close delay had already passed.
    rewarded_ = true;
    if (events_.rewarded) GuardedCall(events_.rewarded);
    if (closed_) return;
  }
  // With a 10 s video and a 3 s delay, the ad can be closed from 3 s on, without a reward until 10
  // s. With a delay of 20 s, the reward at 10 s makes it closable.
  closable_ = rewarded_ || elapsed_ >= options_.closeAfterSeconds;

  // A length of 0 shows a full bar instead of dividing by zero; 4 s of a 10 s video gives 0.4.
  if (Image* bar = progress_.get())
    bar->SetFillAmount(options_.videoSeconds > 0.0f ? elapsed_ / options_.videoSeconds : 1.0f);
  if (Text* line = countdown_.get()) {
    if (rewardedAd) {
      line->SetText(rewarded_ ? "Reward granted"
                              : "Reward in " + std::to_string(SecondsLeft(options_.videoSeconds, elapsed_)) + " s");
    } else {
      line->SetText(closable_ ? ""
                              : "Close in " + std::to_string(SecondsLeft(options_.closeAfterSeconds, elapsed_)) + " s");
    }
  }
  // The swing keeps the 90-unit shape inside the 480 x 300 screen: 170 + 45 = 215 of 240 sideways,
  // 95 + 45 = 140 of 150 up and down.
  if (GameObject* shape = video_.get())
    shape->transform.localPosition = {std::sin(elapsed_ * 2.2f) * 170.0f, std::cos(elapsed_ * 1.7f) * 95.0f, 0.0f};
  if (Button* close = close_.get()) {
    close->gameObject()->SetActive(closable_);
    if (const Canvas* canvas = gameObject()->GetComponent<Canvas>()) {
      // Read at each refresh, so the button follows a resized canvas. A canvas of 640 x 1000 puts
      // its centre at (264, 444), which leaves 56 - 38 = 18 units between the button and each
      // edge.
      const Vec2 half = canvas->size() * 0.5f;
      close->transform().localPosition = {half.x - kCloseInset, half.y - kCloseInset, 0.0f};
    }
  }
}

// Returns true only for the call that really closes the ad. closed_ is set first, so a Close or
// Click made from the closed handler has no effect, and the overlay is hidden before that handler
// runs.
bool AdOverlay::Close() {
  if (closed_ || !closable_) return false;
  closed_ = true;
  GameObject* root = gameObject();
  root->SetActive(false);
  Destroy(root);
  if (events_.closed) GuardedCall(events_.closed);
  return true;
}

void AdOverlay::Click() {
  // A click leaves the ad open, so the event can run several times for one ad.
  if (!closed_ && events_.clicked) GuardedCall(events_.clicked);
}

Vec2 AdOverlay::CloseButtonScreenPoint() const {
  const Canvas* canvas = gameObject()->GetComponent<Canvas>();
  const Button* close = close_.get();
  // A zero point stands for no canvas or no button. A hidden button still gives its position, so a
  // result does not mean that the ad can be closed yet.
  if (!canvas || !close) return {};
  const Vec3 p = close->transform().localPosition;
  return UI::CanvasToScreen(*canvas, {p.x, p.y});
}

}  // namespace engine
