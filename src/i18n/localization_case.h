// Text helpers of the localised components: upper-casing of UTF-8 texts and placeholders.
//
//   LocalizationToUpper("¡hola, señor!")   "¡HOLA, SEÑOR!": ASCII, Latin-1, Latin Extended-A,
//                                          the Vietnamese letters, Greek, Cyrillic and full-width
//                                          Latin letters; everything else (CJK, Thai, digits,
//                                          bytes that are not UTF-8) is kept as it is
//   LocalizationReplaceAll(text, "XXX", v)  every occurrence replaced, left to right
#pragma once

#include <string>
#include <string_view>

std::string LocalizationToUpper(std::string_view text);
std::string LocalizationReplaceAll(std::string text, std::string_view from, std::string_view to);
