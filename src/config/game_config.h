// NewLogic::Config::GameConfig: the game's configuration record (an entry of a
// GameConfigGroup), read through ConfigManager<GameConfig>.
//
//   adConfigs                       ad networks to start, in order (none when absent)
//   enableReenterAd (true), openCashRed (true), notificationOn (false),
//   testNotificationTime (-1), isReal2048 (false), autoEnter (false), showGame ([0, 1]),
//   continueCount (1), shooterMinCanShowRedNum (16), shooterRedTime (2 s),
//   rateUsByPlayCount (10), rateUsByRedCount (2), minSwipeDist (20 px), minSwipSpeed (90 px/s),
//   itemAppearTime (0.3 s), oneStepSpeed, twoStepSpeed, threeStepSpeed (0.174 s),
//   mergeChangeSizeWaitDownTime (0.03 s), mergeChangeSizeDownTime (0.1 s)
//   adOn, debugOn, enableTip, ... isOpenRob: accepted keys nothing acts on, kept as JSON
//   showGameEntry(i)                showGame[i] == 1 (false when the list is shorter)
//   FromJson(obj) / ToJson()
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "config/ad_config.h"
#include "config/red_packet_game_config.h"

namespace NewLogic::Config {

// Holds one set of game settings as plain members with defaults and maps them to and from JSON.
// Fields pairs keys with members, the base class's first, and FromJson and ToJson both hand the
// record to JsonFields, so one list serves both directions. A new setting needs a member with a
// default and a line in Fields.
class GameConfig : public TovarGames::Config::RedPacketGameConfig {
 public:
  std::vector<TovarGames::Config::AdConfig> adConfigs;
  bool enableReenterAd = true;
  bool openCashRed = true;
  bool notificationOn = false;
  int testNotificationTime = -1;
  bool isReal2048 = false;
  bool autoEnter = false;
  // The braces make a two-element list, not two copies of a value, so by default showGameEntry(0)
  // is false and showGameEntry(1) is true.
  std::vector<int> showGame{0, 1};
  int continueCount = 1;
  int shooterMinCanShowRedNum = 16;
  float shooterRedTime = 2.0f;
  int rateUsByPlayCount = 10;
  int rateUsByRedCount = 2;
  float minSwipeDist = 20.0f;
  float minSwipSpeed = 90.0f;
  float itemAppearTime = 0.3f;
  float oneStepSpeed = 0.174f;
  float twoStepSpeed = 0.174f;
  float threeStepSpeed = 0.174f;
  float mergeChangeSizeWaitDownTime = 0.03f;
  float mergeChangeSizeDownTime = 0.1f;

  // Accepted keys without a reader.
  nlohmann::json adOn, debugOn, enableTip, adUseTipControl, preloadAdBeforeCheck, showAdBeforePlayLevel, tipURL,
      tipApiURL, tipChannel, tipKey, tipPositions, tipCondition, adLoadMaxTime, checkUpdate, updateUrl, enableSplash,
      splashAdID, interstitialIntervalLevel, OpenPassLevelRed, successRedPacketInterval, failedRedPacketInterval,
      minCanShowRedNumber, showGameBtnText, Urls, getCashLimit, rewardADTipsCount, isOpenRob;

  // The size test comes first so a short list is not read past its end. A negative int converts to
  // a huge size_t and gives false; a stored value other than 1, such as 2, also counts as false.
  bool showGameEntry(std::size_t index) const { return index < showGame.size() && showGame[index] == 1; }

  // Self is a template parameter so that one body accepts a mutable record for reading and a const
  // one for writing.
  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    // This Fields hides the inherited one, so the base must be called by name or its settings
    // would be dropped. field is passed as an lvalue, not forwarded, because it is used again
    // below.
    TovarGames::Config::RedPacketGameConfig::Fields(self, field);
    // GameConfigHelper::GetLocalAdConfig looks this key up by the same literal, so a renamed key
    // must change there too.
    field("adConfigs", self.adConfigs);
    field("enableReenterAd", self.enableReenterAd);
    field("openCashRed", self.openCashRed);
    field("notificationOn", self.notificationOn);
    field("testNotificationTime", self.testNotificationTime);
    field("isReal2048", self.isReal2048);
    field("autoEnter", self.autoEnter);
    field("showGame", self.showGame);
    field("continueCount", self.continueCount);
    field("shooterMinCanShowRedNum", self.shooterMinCanShowRedNum);
    field("shooterRedTime", self.shooterRedTime);
    field("rateUsByPlayCount", self.rateUsByPlayCount);
    field("rateUsByRedCount", self.rateUsByRedCount);
    field("minSwipeDist", self.minSwipeDist);
    field("minSwipSpeed", self.minSwipSpeed);
    field("itemAppearTime", self.itemAppearTime);
    field("oneStepSpeed", self.oneStepSpeed);
    field("twoStepSpeed", self.twoStepSpeed);
    field("threeStepSpeed", self.threeStepSpeed);
    field("mergeChangeSizeWaitDownTime", self.mergeChangeSizeWaitDownTime);
    field("mergeChangeSizeDownTime", self.mergeChangeSizeDownTime);
    // From here on the members are raw nlohmann::json: null by default, and able to hold a value
    // of any JSON type. Copying the record, as GetConfigByLabel does for its result, copies these
    // trees in full.
    field("adOn", self.adOn);
    field("debugOn", self.debugOn);
    field("enableTip", self.enableTip);
    field("adUseTipControl", self.adUseTipControl);
    field("preloadAdBeforeCheck", self.preloadAdBeforeCheck);
    field("showAdBeforePlayLevel", self.showAdBeforePlayLevel);
    field("tipURL", self.tipURL);
    field("tipApiURL", self.tipApiURL);
    field("tipChannel", self.tipChannel);
    field("tipKey", self.tipKey);
    field("tipPositions", self.tipPositions);
    field("tipCondition", self.tipCondition);
    field("adLoadMaxTime", self.adLoadMaxTime);
    field("checkUpdate", self.checkUpdate);
    field("updateUrl", self.updateUrl);
    field("enableSplash", self.enableSplash);
    field("splashAdID", self.splashAdID);
    field("interstitialIntervalLevel", self.interstitialIntervalLevel);
    field("OpenPassLevelRed", self.OpenPassLevelRed);
    field("successRedPacketInterval", self.successRedPacketInterval);
    field("failedRedPacketInterval", self.failedRedPacketInterval);
    field("minCanShowRedNumber", self.minCanShowRedNumber);
    field("showGameBtnText", self.showGameBtnText);
    field("Urls", self.Urls);
    field("getCashLimit", self.getCashLimit);
    field("rewardADTipsCount", self.rewardADTipsCount);
    field("isOpenRob", self.isOpenRob);
  }
  // Redeclared in this class so that *this is a GameConfig; the inherited version would pass a
  // RedPacketGameConfig, whose Fields ends at redPacketConfig.
  void FromJson(const nlohmann::json& obj) { TovarGames::Config::JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return TovarGames::Config::JsonFields::WriteRecord(*this); }
};

}  // namespace NewLogic::Config
