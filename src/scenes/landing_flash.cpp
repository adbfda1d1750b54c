/*
 * Restarts the flash from its first frame on every activation, and builds the template object that
 * carries it.
 */
#include "scenes/landing_flash.h"

#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "feedback/effect_handler.h"

namespace scenes {

void LandingFlash::OnEnable() {
  auto* image = gameObject()->GetComponent<engine::Image>();
  if (!image) return;
  // The scale tween belongs to the object and the fade to the image, so both are killed; a
  // leftover one would work against the values reset below.
  engine::DOTween::Kill(gameObject());
  engine::DOTween::Kill(static_cast<const engine::Component*>(image));
  engine::Color colour = image->color();
  colour.a = m_StartAlpha;
  image->SetColor(colour);
  transform().localScale = engine::Vec3::one() * m_StartScale;
  engine::DOScale(gameObject(), m_EndScale, m_Time);
  engine::DOFade(image, 0.0f, m_Time);
}

std::shared_ptr<engine::GameObject> BuildLandingEffectTemplate() {
  auto root = engine::CreateTemplate("LandingEffect");
  root->transform.sizeDelta = {101.0f, 101.0f};
  auto* image = root->AddComponent<engine::Image>();
  image->raycastTarget = false;
  auto* flash = root->AddComponent<LandingFlash>();
  // Copied once from the default of 0.3 seconds; a later change of m_Time does not reach
  // m_Duration.
  root->AddComponent<EffectHandler>()->m_Duration = flash->m_Time;
  return root;
}

}  // namespace scenes
