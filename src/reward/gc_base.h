// tovar reply records (reward server to client) and the client's copy of the last cash-out.
//
//   GCBase            base of every reply; no JSON keys of its own. FromJson(obj) fills the
//                     record from a JSON object: absent keys keep their defaults (0, false, ""),
//                     unknown keys are ignored, a key of the wrong type keeps its default (logged)
//   GCLogin           id, hasRedPacket, sumCash, surplusTurntableNum, cashLimit
//   GCLookAd          hasRedPacket
//   GCCash            redMoney, sumCash, hasRedPacket, isIndulge
//   GCCashTrigger     isCash, surplusCash, uuid, TIP
//   GCCashRecord      uuid, cashNum, createTime (milliseconds since 1970 as decimal digits)
//   CashRecord        cashID, cashDate, cashNum: built from a GCCashRecord by the manager
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json_fields.h"

namespace tovar {

class GCBase {
 public:
  virtual ~GCBase() = default;
  virtual void FromJson(const nlohmann::json& obj) = 0;
};

// Reads the fields a record lists (R::Fields) from a JSON object.
template <class R>
class GCRecord : public GCBase {
 public:
  void FromJson(const nlohmann::json& obj) override {
    TovarGames::Config::JsonFields::ReadRecord(obj, static_cast<R&>(*this));
  }
};

class GCLogin : public GCRecord<GCLogin> {
 public:
  std::int32_t id = 0;
  bool hasRedPacket = false;
  float sumCash = 0.0f;
  std::int32_t surplusTurntableNum = 0;
  std::int32_t cashLimit = 0;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("id", self.id);
    field("hasRedPacket", self.hasRedPacket);
    field("sumCash", self.sumCash);
    field("surplusTurntableNum", self.surplusTurntableNum);
    field("cashLimit", self.cashLimit);
  }
};

class GCLookAd : public GCRecord<GCLookAd> {
 public:
  bool hasRedPacket = false;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("hasRedPacket", self.hasRedPacket);
  }
};

class GCCash : public GCRecord<GCCash> {
 public:
  float redMoney = 0.0f;
  float sumCash = 0.0f;
  bool hasRedPacket = false;
  bool isIndulge = false;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("redMoney", self.redMoney);
    field("sumCash", self.sumCash);
    field("hasRedPacket", self.hasRedPacket);
    field("isIndulge", self.isIndulge);
  }
};

class GCCashTrigger : public GCRecord<GCCashTrigger> {
 public:
  bool isCash = false;
  float surplusCash = 0.0f;
  std::string uuid;
  std::string TIP;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("isCash", self.isCash);
    field("surplusCash", self.surplusCash);
    field("uuid", self.uuid);
    field("TIP", self.TIP);
  }
};

class GCCashRecord : public GCRecord<GCCashRecord> {
 public:
  std::string uuid;
  std::int32_t cashNum = 0;
  std::string createTime;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("uuid", self.uuid);
    field("cashNum", self.cashNum);
    field("createTime", self.createTime);
  }
};

struct CashRecord {
  std::string cashID;
  std::string cashDate;
  std::int32_t cashNum = 0;
};

}  // namespace tovar
