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
#include "ui/localization_event.h"

std::string LocalizedSpritePath(const std::string& path, const std::string& spriteName);

class LocalizationImage : public engine::Behaviour<LocalizationImage> {
 public:
  std::string path;        // resource folder; "" = "UI"
  std::string spriteName;  // picture name before the language suffix

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ApplyImage();

 private:
  LanguageSubscription m_Subscription;
};

class LocalizationSpriteRenderer : public engine::Behaviour<LocalizationSpriteRenderer> {
 public:
  std::string path;        // resource folder; "" = "UI"
  std::string spriteName;  // picture name before the language suffix

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ApplySprite();

 private:
  LanguageSubscription m_Subscription;
};
