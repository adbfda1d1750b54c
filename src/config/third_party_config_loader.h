// ThirdPartyConfigLoader: an outside configuration source consulted after parsing when the
// group asks for it (enableConfigLoader).
//
//   loadConfig(defaultConfig, timeout)  starts obtaining a text, given the text just parsed and a
//                                       time limit in seconds; returns a waitable: true once done
//   getConfig()                         the text obtained ("" when none)
#pragma once

#include <functional>
#include <string>

namespace TovarGames::Config {

class ThirdPartyConfigLoader {
 public:
  using Waitable = std::function<bool()>;

  virtual ~ThirdPartyConfigLoader() = default;
  virtual std::string getConfig() = 0;
  virtual Waitable loadConfig(const std::string& defaultConfig, float timeout) = 0;
};

}  // namespace TovarGames::Config
