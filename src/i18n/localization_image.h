// Localised sprites: the picture "<path>/<spriteName>_<LanguageEnum name>" of the label
// language ("UI/title_English"); path "" means "UI". No sprite when the picture is missing.
//
//   LocalizationImage            for the Image on its object
//   LocalizationSpriteRenderer   for the SpriteRenderer on its object
//   OnEnable                     subscribes to Localization::OnChangeLanguage and applies
//   OnDisable / OnDestroy        unsubscribe
//   LocalizedSpritePath(path, spriteName)   the resource path for the current language
// Set path and spriteName before the object becomes active: OnEnable applies at once.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "i18n/localization_event.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

std::string LocalizedSpritePath(const std::string& path, const std::string& spriteName);

// Both components: subscribed while enabled; Apply() sets the sprite of the Target on the object.
template <class Target>
class LocalizedSprite : public engine::Component {
 public:
  std::string path;        // resource folder; "" = "UI"
  std::string spriteName;  // picture name before the language suffix

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void Apply();

 private:
  LanguageSubscription m_Subscription;
};

class LocalizationImage : public engine::Behaviour<LocalizationImage, LocalizedSprite<engine::Image>> {
 public:
  void ApplyImage() { Apply(); }
};

class LocalizationSpriteRenderer
    : public engine::Behaviour<LocalizationSpriteRenderer, LocalizedSprite<engine::SpriteRenderer>> {
 public:
  void ApplySprite() { Apply(); }
};
