// engine/ads/ad_overlay: a full-screen ad of the desktop ad network, made of UI objects on a
// canvas above everything else (sortOrder kSortOrder) that survives scene loads, so it draws
// through the one drawing path in a window and offscreen alike.
//
// What the player sees: an opaque backdrop that takes every press, a generated ad card (brand,
// tagline, a moving "video" shape and an action button), a count-down line, and a close button
// at the top right that appears once closing is allowed. A reward video shows a progress bar;
// the reward is granted when the video has played to its end, never earlier. Time is unscaled
// (the game's time scale is 0 while the ad shows).
//
//   AdOverlay* overlay = AdOverlay::Open(options, events)
//   events.shown()      first frame on screen       events.clicked()   the action button
//   events.rewarded()   reward video watched to the end (once)
//   events.closed()     the player closed it (once); the objects are gone at the end of the frame
//   overlay->Close()    as the close button (or Escape / Return while it shows): false while
//                       closing is not allowed yet or after it closed
//   overlay->Click()    as the action button
//   elapsed(), closable(), rewardGranted(), closed(), format(), unitId(), creative()
//   closeButton(), actionButton(), countdownText(), progressBar()
//   CloseButtonScreenPoint()   the close button's centre in screen pixels (bottom left origin);
//                              on a phone-shaped screen about viewport (0.91, 0.95)
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ads/mediation_sdk.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

// The made-up advertiser of one show: picked from fixed lists by unit id and show number.
struct AdCreative {
  std::string brand;
  std::string tagline;
  std::string action;
  Color background;
  Color accent;
  static AdCreative For(const std::string& unitId, std::uint64_t serial);
};

struct AdOverlayOptions {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  AdCreative creative;
  float videoSeconds = 0.0f;       // reward video length (rewarded only)
  float closeAfterSeconds = 0.0f;  // the close button appears then
};

struct AdOverlayEvents {
  std::function<void()> shown;
  std::function<void()> clicked;
  std::function<void()> rewarded;
  std::function<void()> closed;
};

class AdOverlay : public Behaviour<AdOverlay> {
 public:
  static constexpr int kSortOrder = 31000;  // above the banner, dialogs and every game canvas

  static AdOverlay* Open(const AdOverlayOptions& options, AdOverlayEvents events);

  bool Close();
  void Click();

  AdFormat format() const { return options_.format; }
  const std::string& unitId() const { return options_.unitId; }
  const AdCreative& creative() const { return options_.creative; }
  float elapsed() const { return elapsed_; }
  bool closable() const { return closable_; }
  bool rewardGranted() const { return rewarded_; }
  bool closed() const { return closed_; }
  Button* closeButton() const { return close_.get(); }
  Button* actionButton() const { return action_.get(); }
  Text* countdownText() const { return countdown_.get(); }
  Image* progressBar() const { return progress_.get(); }
  Vec2 CloseButtonScreenPoint() const;

  void Start() override;
  void Update() override;

 private:
  void Build();
  void Refresh();

  AdOverlayOptions options_;
  AdOverlayEvents events_;
  float elapsed_ = 0.0f;
  bool closable_ = false;
  bool rewarded_ = false;
  bool closed_ = false;
  Ref<Button> close_;
  Ref<Button> action_;
  Ref<Text> countdown_;
  Ref<Image> progress_;
  ObjectRef video_;
};

}  // namespace engine
