// Upper-casing of UTF-8 texts for the localised components.
//
//   LocalizationToUpper("¡hola, señor!")   "¡HOLA, SEÑOR!": ASCII, Latin-1, Latin Extended-A,
//                                          the Vietnamese letters, Greek, Cyrillic and full-width
//                                          Latin letters; everything else (CJK, Thai, digits,
//                                          bytes that are not UTF-8) is kept as it is
#pragma once

#include <string>
#include <string_view>

std::string LocalizationToUpper(std::string_view text);
