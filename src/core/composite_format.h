// FormatComposite: fills a composite format string ("a{0}b{1}") with its arguments.
//
//   FormatComposite("v={0}&t={1}", {"1.0", "17"})   "v=1.0&t=17"
// "{{" and "}}" give literal braces; alignment and format parts ("{0,5}", "{1:D}") are accepted
// and ignored. A placeholder without a matching argument, or a stray brace, is left as it is
// and logged as a warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace TovarGames::Config {

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

}  // namespace TovarGames::Config
