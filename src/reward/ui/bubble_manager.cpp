/*
 * Reuses one bubble object for every hint: Awake scales and hides it, ShowTips places the
 * background, starts the rise and shows the object, and the tween's completion hides it again.
 */
#include "reward/ui/bubble_manager.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace tovar {

void BubbleManager::Awake() {
  if (Instance && Instance != this) engine::Destroy(Instance->gameObject());
  Instance = this;
  if (tipsBG) {
    const float scale = CanvasSize().x / kReferenceWidth;
    tipsBG->transform().localScale = {scale, scale, 1.0f};
  }
  gameObject()->SetActive(false);
}

void BubbleManager::OnDestroy() {
  // An older instance may be destroyed after its successor has registered, and must not clear the
  // successor's pointer.
  if (Instance == this) Instance = nullptr;
}

void BubbleManager::RemapReferences(const engine::CloneMap& map) {
  tipsText = map.Map(tipsText);
  tipsBG = map.Map(tipsBG);
}

engine::Vec2 BubbleManager::CanvasSize() const {
  if (const engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>()) {
    engine::Canvas* root = const_cast<engine::Canvas*>(canvas)->rootCanvas();
    if (const auto* scaler = root->gameObject()->GetComponent<engine::CanvasScaler>()) return scaler->referenceResolution;
    return root->size();
  }
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

void BubbleManager::ShowTips(const std::string& tips) {
  if (!tipsBG) return;
  // A tween left running would move the same background and hide the new hint early.
  if (tipsAnim) tipsAnim.Kill();
  const int height = static_cast<int>(CanvasSize().y);
  engine::Transform& background = tipsBG->transform();
  // Integer division drops fractions: a height of 1919 starts at -383 and ends at 479.
  background.localPosition.y = static_cast<float>(-(height / 5));
  if (tipsText) tipsText->SetText(tips);
  engine::GameObject* bubble = gameObject();
  tipsAnim = engine::DOLocalMoveY(background, static_cast<float>(height / 4), kRiseSeconds)
                 .SetUpdate(true)
                 .OnComplete([ref = engine::ObjectRef(bubble)] {
                   // The reference is resolved only on completion, as the object may be gone by
                   // then.
                   if (engine::GameObject* obj = ref.get()) obj->SetActive(false);
                 });
  bubble->SetActive(true);
}

}  // namespace tovar
