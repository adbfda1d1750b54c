// LocalizedConfig: the per-language settings of the application configuration.
//
//   lang                            language code, "cn" or "en"
//   configURL                       remote configuration address, a composite format:
//                                   {0} application version, {1} time in ms since the epoch
//   talkingDataKey                  TalkingData app id
//   logo, iosLangName, applicationName: build settings
//   FromJson(obj) / ToJson()
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/json_fields.h"

namespace TovarGames::Config {

class LocalizedConfig {
 public:
  std::string lang;
  std::string configURL;
  std::string talkingDataKey;
  std::string logo;
  std::string iosLangName;
  std::string applicationName;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("lang", self.lang);
    field("configURL", self.configURL);
    field("talkingDataKey", self.talkingDataKey);
    field("logo", self.logo);
    field("iosLangName", self.iosLangName);
    field("applicationName", self.applicationName);
  }
  void FromJson(const nlohmann::json& obj) { JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return JsonFields::WriteRecord(*this); }
};

}  // namespace TovarGames::Config
