// tool: small shared conversions of the shooter.
//
//   tool::HexcolorTofloat(hexStr)   an HTML colour ("#rgb", "#rgba", "#rrggbb", "#rrggbbaa";
//                                   alpha 1 when absent) or a colour name ("red", "navy", the
//                                   22 names of the HTML colour parser); anything else logs " error color
//                                   translate faild" through DebugManager.LogError and gives
//                                   opaque white
//   tool::TryHexcolor(hexStr, out)  the same parse without a log; false when it does not parse
#pragma once

#include <string_view>

#include "engine/core/math.h"

class tool {
 public:
  static engine::Color HexcolorTofloat(std::string_view hexStr);
  static bool TryHexcolor(std::string_view hexStr, engine::Color& out);
};
