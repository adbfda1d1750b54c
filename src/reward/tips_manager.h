// TipsManager: short hints for the player.
//
//   TipsManager::ShowTips(s)   shows s through the class-wide instance; without a tip widget in
//                              this build the hint is logged ("TipsManager.ShowTips: " + s)
#pragma once

#include <string>

class TipsManager {
 public:
  static void ShowTips(const std::string& s);
};
