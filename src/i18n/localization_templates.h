// Templates of the localisation singletons, registered with the resources by the scene content.
//
//   RegisterLocalizationTemplates()   registers "LanguageLocalizationManager" (an object carrying
//                                     tovar::LanguageLocalizationManager) unless already registered;
//                                     LanguageLocalizationManager::GetInstance() copies it
#pragma once

void RegisterLocalizationTemplates();
