// engine/host/host_language: the language tag the host application reports.
//
//   engine::LocaleToHostTag("pt_BR.UTF-8")   "pt_BR"; Java's legacy codes ("id" -> "in",
//                                            "he" -> "iw", "yi" -> "ji"); "C"/"POSIX"/"" -> "en_US"
//   engine::EnvironmentLanguageTag()         from $KESTREL_LANGUAGE (a locale code or a language
//                                            name such as "Spanish"), else LC_ALL / LC_MESSAGES / LANG
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string LocaleToHostTag(std::string_view locale);
std::string EnvironmentLanguageTag();

}  // namespace engine
