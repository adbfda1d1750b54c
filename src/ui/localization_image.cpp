/*
 * Keeps a sprite in step with the label language, for an Image or a SpriteRenderer. Each component
 * subscribes while enabled, and every language change rebuilds the path and loads the sprite
 * again.
 */
#include "ui/localization_image.h"

#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_renderer.h"
#include "ui/localization.h"

std::string LocalizedSpritePath(const std::string& path, const std::string& spriteName) {
  const std::string folder = path.empty() ? "UI" : path;
  const LanguageEnum language = Localization::Instance()->CurrentLanguage();
  return folder + "/" + spriteName + "_" + Localization::LanguageEnumName(language);
}

void LocalizationImage::OnEnable() {
  // Applying at once, besides subscribing, catches up with a language change made while the object
  // was disabled.
  m_Subscription.Subscribe(Localization::Instance()->OnChangeLanguage, [this] { ApplyImage(); });
  ApplyImage();
}

void LocalizationImage::OnDisable() {
  m_Subscription.Unsubscribe();
}

void LocalizationImage::OnDestroy() {
  // The callback captures this, so it must not outlive the component; Unsubscribe may therefore
  // run twice, here and in OnDisable.
  OnDisable();
}

void LocalizationImage::ApplyImage() {
  auto* image = gameObject()->GetComponent<engine::Image>();
  if (!image) return;
  image->SetSprite(engine::Sprite::Load(LocalizedSpritePath(path, spriteName)));
}

void LocalizationSpriteRenderer::OnEnable() {
  m_Subscription.Subscribe(Localization::Instance()->OnChangeLanguage, [this] { ApplySprite(); });
  ApplySprite();
}

void LocalizationSpriteRenderer::OnDisable() {
  m_Subscription.Unsubscribe();
}

void LocalizationSpriteRenderer::OnDestroy() {
  OnDisable();
}

void LocalizationSpriteRenderer::ApplySprite() {
  auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  // Without a SpriteRenderer on the object nothing is loaded.
  if (!renderer) return;
  renderer->SetSprite(engine::Sprite::Load(LocalizedSpritePath(path, spriteName)));
}
