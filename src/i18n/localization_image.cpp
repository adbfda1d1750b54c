/*
 * Shows the picture of the current label language when enabled and again at each language change.
 * The callback captures this, so the subscription must end before the component does.
 */
#include "i18n/localization_image.h"

#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_renderer.h"
#include "i18n/localization.h"

std::string LocalizedSpritePath(const std::string& path, const std::string& spriteName) {
  const std::string folder = path.empty() ? "UI" : path;
  const LanguageEnum language = Localization::Instance()->CurrentLanguage();
  return folder + "/" + spriteName + "_" + Localization::LanguageEnumName(language);
}

template <class Target>
void LocalizedSprite<Target>::OnEnable() {
  // Subscribing again replaces the old handle, so a repeated OnEnable does not apply twice per
  // change.
  m_Subscription.Subscribe(Localization::Instance()->OnChangeLanguage, [this] { Apply(); });
  Apply();
}

template <class Target>
void LocalizedSprite<Target>::OnDisable() {
  m_Subscription.Unsubscribe();
}

template <class Target>
void LocalizedSprite<Target>::OnDestroy() {
  OnDisable();
}

template <class Target>
void LocalizedSprite<Target>::Apply() {
  auto* target = gameObject()->template GetComponent<Target>();
  if (!target) return;
  target->SetSprite(engine::Sprite::Load(LocalizedSpritePath(path, spriteName)));
}

// The member bodies are visible only here, so each further Target needs its own instantiation
// line.
template class LocalizedSprite<engine::Image>;
template class LocalizedSprite<engine::SpriteRenderer>;
