// tovar::BubbleManager: a text bubble that rises and disappears ("金币不足"). The newest
// instance replaces an older one, whose object is destroyed; BubbleManager::Instance.
//
//   ShowTips(tips)        rewinds a running bubble; the background starts at y = -(H / 5) and
//                         rises to H / 4 in 2 s, then hides. H and the scale (W / 1080) are the
//                         canvas size in units (the screen of the layout this was drawn for)
//   ShowNoEnoughMoney()   ShowTips("金币不足")
//   tipsText, tipsBG, tipsAnim
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tovar {

class BubbleManager : public engine::Behaviour<BubbleManager> {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kRiseSeconds = 2.0f;

  static inline BubbleManager* Instance = nullptr;

  engine::Text* tipsText = nullptr;
  engine::Image* tipsBG = nullptr;
  engine::Tween tipsAnim;

  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void ShowTips(const std::string& tips);
  void ShowNoEnoughMoney() { ShowTips("金币不足"); }

 private:
  engine::Vec2 CanvasSize() const;
};

}  // namespace tovar
