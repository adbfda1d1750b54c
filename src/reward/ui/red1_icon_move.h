// tovar::Red1IconMove: the scrolling strip of payment-method icons on the overseas wait-open
// screen. Its children are laid out from the strip's left edge (x = 0) to its width.
//
// At creation the second and third images show PayPay and Google Play; by the device language
// (LanguageLocalizationManager::GetNativeSystem) the first and fourth show Nuback/Banco (PT),
// MoMo/Zalo (VN), GCash/PayMaya (PH), OVO/DANA (ID) or TrueMoney/K Plus (TH). For any other
// language the strip stands still: the first, fourth and fifth images are hidden and the
// others are laid out side by side.
// Every frame while moving, every rectangle below the strip moves right by moveSpeed units per
// second; one that passes the strip's width returns to x = 0 and takes the picture of the
// rectangle before it (the first takes the last one's).
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace tovar {

class Red1IconMove : public engine::Behaviour<Red1IconMove> {
 public:
  float moveSpeed = 200.0f;
  float maxMoveDistance = 0.0f;                  // the strip's width
  std::vector<engine::Transform*> transformList;  // the strip, then every rectangle below it
  std::vector<engine::Image*> iconList;           // every image below the strip
  bool isStartMove = true;

  void Awake() override;
  void Update() override;

 private:
  void LayOutSideBySide();
};

}  // namespace tovar
