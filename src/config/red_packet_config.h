// tovar::RedPacketConfig: the red envelope settings (the configuration's "redPacketConfig").
//
//   isOpenRedEnvelope               the whole feature; false: RedEnvelopeManager::Init does nothing
//   redPacketServerUrl              candidate reward server base addresses, one picked at Init
//   debugOn                         the manager's debug log lines
//   isForceOpenRed, isADSuccessCountTime, getRedPacketSuccessInterval (50 s),
//   getRedPacketFailInterval (30 s), getRedPacketWaitInterval (20 s), firstRedPacketInterval (15 s),
//   redPacketCloseEventNum (3), redPacketOpenEventNum (5), isAbroad, fakerPacketName,
//   showGetEffect, winnersUrl, abroadCloseRedCpInterval (1; -1 off)
//   isOpenPhoneWheel, red2_isOpenRedRain, red2_isOpenSign, red2_isOpenLottery: accepted, inert
//   FromJson(obj) / ToJson()
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json_fields.h"

namespace tovar {

class RedPacketConfig {
 public:
  // Page of recent winners served beside the reward server.
  static constexpr const char* kDefaultWinnersUrl = "http://127.0.0.1:8765/winners";

  bool isOpenRedEnvelope = false;
  bool isOpenPhoneWheel = false;
  std::optional<std::vector<std::string>> redPacketServerUrl;
  bool debugOn = false;
  bool isForceOpenRed = true;
  bool isADSuccessCountTime = false;
  float getRedPacketSuccessInterval = 50.0f;
  float getRedPacketFailInterval = 30.0f;
  float getRedPacketWaitInterval = 20.0f;
  float firstRedPacketInterval = 15.0f;
  int redPacketCloseEventNum = 3;
  int redPacketOpenEventNum = 5;
  bool isAbroad = false;
  std::string fakerPacketName;
  bool showGetEffect = false;
  std::string winnersUrl = kDefaultWinnersUrl;
  int abroadCloseRedCpInterval = 1;
  bool red2_isOpenRedRain = false;
  bool red2_isOpenSign = false;
  bool red2_isOpenLottery = false;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("isOpenRedEnvelope", self.isOpenRedEnvelope);
    field("isOpenPhoneWheel", self.isOpenPhoneWheel);
    field("redPacketServerUrl", self.redPacketServerUrl);
    field("debugOn", self.debugOn);
    field("isForceOpenRed", self.isForceOpenRed);
    field("isADSuccessCountTime", self.isADSuccessCountTime);
    field("getRedPacketSuccessInterval", self.getRedPacketSuccessInterval);
    field("getRedPacketFailInterval", self.getRedPacketFailInterval);
    field("getRedPacketWaitInterval", self.getRedPacketWaitInterval);
    field("firstRedPacketInterval", self.firstRedPacketInterval);
    field("redPacketCloseEventNum", self.redPacketCloseEventNum);
    field("redPacketOpenEventNum", self.redPacketOpenEventNum);
    field("isAbroad", self.isAbroad);
    field("fakerPacketName", self.fakerPacketName);
    field("showGetEffect", self.showGetEffect);
    field("winnersUrl", self.winnersUrl);
    field("abroadCloseRedCpInterval", self.abroadCloseRedCpInterval);
    field("red2_isOpenRedRain", self.red2_isOpenRedRain);
    field("red2_isOpenSign", self.red2_isOpenSign);
    field("red2_isOpenLottery", self.red2_isOpenLottery);
  }
  void FromJson(const nlohmann::json& obj) { TovarGames::Config::JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return TovarGames::Config::JsonFields::WriteRecord(*this); }
};

}  // namespace tovar
