// TovarGames::Config::AdConfig: one ad network's settings (an entry of "adConfigs").
//
//   adID                            network id: "max", "debug", ...
//   enableInterstitial, enableReward, enableBanner, enableNative, enableSplash (false),
//   enableReenterAd (true), appID, appKey, rewardID, interstitialID, bannerID, splashID (""),
//   debug (false), loadTimeout (0 s = never), enableErrorReport (false), reportInterval (60 s),
//   isIgnoreReady, isIgnoreBusy (false)
//   nativeID, testDevices, extraInfo (""): accepted, inert; other inert keys kept as JSON
//   desktopNetwork (none)            the desktop ad network's settings, handed by MaxAdAdapter
//                                    to the SDK as its extra parameter (engine/ads/ad_network_settings.h)
//   getRewardIDs(), getInterstitialIDs()   the ids split at ","
//   checkLoadTimeout()                     loadTimeout > 0
//   FromJson(obj) / ToJson()         an entry nested deeper than kMaxDepth is refused whole
//                                    (logged; the record keeps its defaults, so its empty adID
//                                    names no network)
//   ToText()                         ToJson() as text (invalid UTF-8 replaced, never throws)
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json_fields.h"

namespace TovarGames::Config {

class AdConfig {
 public:
  std::string adID;
  bool enableInterstitial = false;
  bool enableReward = false;
  bool enableBanner = false;
  bool enableNative = false;
  bool enableSplash = false;
  bool enableReenterAd = true;
  std::string appID;
  std::string appKey;
  std::string rewardID;
  std::string interstitialID;
  std::string bannerID;
  std::string splashID;
  bool debug = false;
  int loadTimeout = 0;
  bool enableErrorReport = false;
  int reportInterval = 60;
  bool isIgnoreReady = false;
  bool isIgnoreBusy = false;
  std::string nativeID;
  std::string testDevices;
  std::string extraInfo;
  nlohmann::json atadInfoParameters;
  nlohmann::json showAtadInfoParameters;
  nlohmann::json trackingRevenue;
  nlohmann::json trackingInterstitialRevenue;
  nlohmann::json app_id;
  nlohmann::json slot_id;
  nlohmann::json adsourceId;
  nlohmann::json desktopNetwork;

  static constexpr int kMaxDepth = 16;

  std::vector<std::string> getRewardIDs() const;
  std::vector<std::string> getInterstitialIDs() const;
  bool checkLoadTimeout() const { return loadTimeout > 0; }

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("adID", self.adID);
    field("enableInterstitial", self.enableInterstitial);
    field("enableReward", self.enableReward);
    field("enableBanner", self.enableBanner);
    field("enableNative", self.enableNative);
    field("enableSplash", self.enableSplash);
    field("enableReenterAd", self.enableReenterAd);
    field("appID", self.appID);
    field("appKey", self.appKey);
    field("rewardID", self.rewardID);
    field("interstitialID", self.interstitialID);
    field("bannerID", self.bannerID);
    field("splashID", self.splashID);
    field("debug", self.debug);
    field("loadTimeout", self.loadTimeout);
    field("enableErrorReport", self.enableErrorReport);
    field("reportInterval", self.reportInterval);
    field("isIgnoreReady", self.isIgnoreReady);
    field("isIgnoreBusy", self.isIgnoreBusy);
    field("nativeID", self.nativeID);
    field("testDevices", self.testDevices);
    field("extraInfo", self.extraInfo);
    field("atadInfoParameters", self.atadInfoParameters);
    field("showAtadInfoParameters", self.showAtadInfoParameters);
    field("trackingRevenue", self.trackingRevenue);
    field("trackingInterstitialRevenue", self.trackingInterstitialRevenue);
    field("app_id", self.app_id);
    field("slot_id", self.slot_id);
    field("adsourceId", self.adsourceId);
    field("desktopNetwork", self.desktopNetwork);
  }
  void FromJson(const nlohmann::json& obj);
  nlohmann::json ToJson() const { return JsonFields::WriteRecord(*this); }
  std::string ToText() const;
};

}  // namespace TovarGames::Config
