/*
 * Builds an object template carrying one component and registers it under that component's short
 * type name; when the name is already taken, it returns before building anything.
 */
#include "i18n/localization_templates.h"

#include "engine/core/object.h"
#include "engine/resources/resources.h"
#include "i18n/language_localization_manager.h"

void RegisterLocalizationTemplates() {
  const std::string name = engine::ShortTypeName<tovar::LanguageLocalizationManager>();
  if (engine::Resources::HasTemplate(name)) return;
  std::shared_ptr<engine::GameObject> tree = engine::CreateTemplate(name);
  tree->AddComponent<tovar::LanguageLocalizationManager>();
  engine::Resources::RegisterTemplate(name, std::move(tree));
}
