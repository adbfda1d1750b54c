// engine/ads/ad_banner: the desktop ad network's banner, a strip across the bottom (or top) of
// the screen on its own canvas: above every game canvas, below full-screen ads and dialogs. It
// shows its background colour at once and the advertiser once its ad has filled. The strip is
// a raycast target, so UI below it cannot be pressed through it.
//
//   AdBanner* banner = AdBanner::Create(unitId, position, clicked)   hidden until Show()
//   banner->Show(), Hide(), visible()
//   banner->SetBackground(colour), background()
//   banner->SetCreative(creative) / ClearCreative(), filled()
//   banner->strip()                    the strip object (its rect spans the screen's width)
#pragma once

#include <functional>
#include <string>

#include "engine/ads/ad_overlay.h"
#include "engine/ads/mediation_sdk.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace engine {

class AdBanner : public Behaviour<AdBanner> {
 public:
  static constexpr int kSortOrder = 29000;
  static constexpr float kHeight = 90.0f;  // canvas units

  static AdBanner* Create(const std::string& unitId, BannerPosition position, std::function<void()> clicked);

  void Show();
  void Hide();
  bool visible() const;
  void SetBackground(Color colour);
  Color background() const;
  void SetCreative(const AdCreative& creative);
  void ClearCreative();
  bool filled() const { return filled_; }
  const std::string& unitId() const { return unitId_; }
  GameObject* strip() const { return strip_.get(); }

  void LateUpdate() override;

 private:
  void Place();

  std::string unitId_;
  BannerPosition position_ = BannerPosition::BottomCenter;
  bool filled_ = false;
  ObjectRef strip_;
  ObjectRef content_;
  Ref<Image> face_;
};

}  // namespace engine
