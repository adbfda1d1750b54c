// tovar request records (client to reward server).
//
//   CGBase            base of every request: path (the URL path under the server's base address,
//                     never part of the body) and the public fields, which are the JSON keys of
//                     the body in declaration order
//     ToJson()        the body as an ordered JSON object; ToJsonText() its compact text
//     SendMessage(timeout)   sends the record through NetworkManager (a login first while the
//                     manager has no player id and this is not the login); returns *this
//     AddMessageEvent(fn)    fn handles the reply kind of this record (replaces an earlier one)
//     GetReceiveType()       "tovar.CGLogin" -> "tovar.GCLogin": the full type name, "CG" -> "GC"
//   CGLogin           "login/v2": device, deviceidfa, appversion, deviceudid, gamePackage,
//                     realGamePackage, channelId, IMEI, OAID, Android_id (filled at construction)
//   CGLookAd          "look/ad/v2": currentPassedID
//   CGCash            "cash/v2": no fields ({})
//   CGCashTrigger     "cash/trigger/v2": cashNum, aliPayAccount, phoneNumber, realName. The
//                     personal fields are never logged; the record is dropped once sent.
//   CGCashRecord      "cash/record/v2": no fields ({})
// Bodies are written by the JSON writer; floats use their shortest form that reads back the same.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "reward/gc_base.h"

namespace tovar {

class CGBase {
 public:
  using Handler = std::function<void(GCBase&)>;

  virtual ~CGBase() = default;

  // Extra HTTP headers of this request (not part of the body).
  std::vector<std::pair<std::string, std::string>> headers;

  const std::string& Path() const { return path; }
  virtual nlohmann::ordered_json ToJson() const = 0;
  std::string ToJsonText() const { return ToJson().dump(); }
  virtual std::string GetReceiveType() const;

  CGBase& SendMessage(int timeout);
  CGBase& AddMessageEvent(Handler callBack);
  // A handler of the reply record type R.
  template <class R>
  CGBase& AddMessageEvent(std::function<void(R&)> callBack) {
    return AddMessageEvent(Handler([callBack = std::move(callBack)](GCBase& reply) {
      callBack(dynamic_cast<R&>(reply));
    }));
  }

 protected:
  explicit CGBase(std::string requestPath) : path(std::move(requestPath)) {}
  std::string path;
};

// The reply kind of request record R ("tovar.GCLogin" for CGLogin).
std::string ReceiveTypeOf(const std::type_info& request);
template <class R>
std::string ReceiveTypeOf() {
  return ReceiveTypeOf(typeid(R));
}

namespace detail {
// The JSON value of a request field (floats in their shortest round-trip form).
nlohmann::ordered_json RequestValue(float value);
inline nlohmann::ordered_json RequestValue(std::int32_t value) { return value; }
inline nlohmann::ordered_json RequestValue(const std::string& value) { return value; }
}  // namespace detail

// A request record whose fields R::Fields lists.
template <class R>
class CGRecord : public CGBase {
 public:
  nlohmann::ordered_json ToJson() const override {
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    R::Fields(static_cast<const R&>(*this),
              [&obj](const char* key, const auto& value) { obj[key] = detail::RequestValue(value); });
    return obj;
  }

 protected:
  using CGBase::CGBase;
};

class CGLogin : public CGRecord<CGLogin> {
 public:
  static constexpr const char* kPath = "login/v2";
  CGLogin();

  std::string device;
  std::string deviceidfa;
  std::string appversion;
  std::string deviceudid;
  std::string gamePackage;
  std::string realGamePackage;
  std::string channelId;
  std::string IMEI;
  std::string OAID;
  std::string Android_id;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("device", self.device);
    field("deviceidfa", self.deviceidfa);
    field("appversion", self.appversion);
    field("deviceudid", self.deviceudid);
    field("gamePackage", self.gamePackage);
    field("realGamePackage", self.realGamePackage);
    field("channelId", self.channelId);
    field("IMEI", self.IMEI);
    field("OAID", self.OAID);
    field("Android_id", self.Android_id);
  }
};

class CGLookAd : public CGRecord<CGLookAd> {
 public:
  static constexpr const char* kPath = "look/ad/v2";
  explicit CGLookAd(std::int32_t passedId) : CGRecord(kPath), currentPassedID(passedId) {}

  std::int32_t currentPassedID;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("currentPassedID", self.currentPassedID);
  }
};

class CGCash : public CGRecord<CGCash> {
 public:
  static constexpr const char* kPath = "cash/v2";
  CGCash() : CGRecord(kPath) {}

  template <class Self, class F>
  static void Fields(Self&, F&&) {}
};

class CGCashTrigger : public CGRecord<CGCashTrigger> {
 public:
  static constexpr const char* kPath = "cash/trigger/v2";
  CGCashTrigger(std::string account, std::string phone, std::string name, float cash)
      : CGRecord(kPath),
        cashNum(cash),
        aliPayAccount(std::move(account)),
        phoneNumber(std::move(phone)),
        realName(std::move(name)) {}

  float cashNum;
  std::string aliPayAccount;
  std::string phoneNumber;
  std::string realName;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("cashNum", self.cashNum);
    field("aliPayAccount", self.aliPayAccount);
    field("phoneNumber", self.phoneNumber);
    field("realName", self.realName);
  }
};

class CGCashRecord : public CGRecord<CGCashRecord> {
 public:
  static constexpr const char* kPath = "cash/record/v2";
  CGCashRecord() : CGRecord(kPath) {}

  template <class Self, class F>
  static void Fields(Self&, F&&) {}
};

}  // namespace tovar
