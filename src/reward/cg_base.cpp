/*
 * Builds and sends client requests. A record's fields become compact JSON bytes, and its C++ type
 * name becomes the reply kind under which its handler is registered. Sending and registering both
 * derive that kind from the same type, so a reply can be matched to its request without a separate
 * table. Both depend on RedEnvelopeManager::Instance: without it nothing is sent or registered,
 * yet the calls still return the record for chaining.
 */
#include "reward/cg_base.h"

#include <charconv>
#include <string>

#include "config/app_config.h"
#include "engine/app/app_info.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "platform/device_info.h"
#include "platform/game_plugin.h"
#include "reward/net/network_manager.h"
#include "reward/red_envelope_manager.h"

namespace tovar {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

// Widening 0.1f directly would put 0.10000000149011612 in the body; going through the text "0.1"
// gives the double that prints as 0.1.
nlohmann::ordered_json detail::RequestValue(float value) {
  char text[32] = {};
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) return static_cast<double>(value);
  // The shortest text that reads back as this float, held as the double it spells.
  return std::stod(std::string(text, end));
}

// "tovar::CGCash" becomes "tovar.CGCash", then "tovar.GCCash". Every "CG" in the full name is
// swapped, so a new record's name should contain it only once.
std::string ReceiveTypeOf(const std::type_info& request) {
  std::string kind = engine::DemangledTypeName(request);
  ReplaceAll(kind, "::", ".");
  ReplaceAll(kind, "CG", "GC");
  return kind;
}

// CGBase is polymorphic, so typeid gives the derived record's type even when called through a base
// reference.
std::string CGBase::GetReceiveType() const { return ReceiveTypeOf(typeid(*this)); }

CGBase& CGBase::SendMessage(int timeout) {
  RedEnvelopeManager* manager = RedEnvelopeManager::Instance;
  if (!manager) {
    engine::Log::Error("CGBase.SendMessage: no RedEnvelopeManager; " + path + " is not sent");
    return *this;
  }
  // The path test keeps a login request from asking for another login before itself.
  if (!manager->isConnectServer() && path != CGLogin::kPath) manager->SendLoginMsg();
  manager->DebugLog("向服务器发送" + path);
  const std::string serverURL = RedEnvelopeManager::JoinUrl(manager->url, path);
  const std::string text = ToJsonText();
  NetworkManager::Instance()->SendMessage(serverURL, GetReceiveType(), Bytes(text.begin(), text.end()), timeout,
                                          headers);
  return *this;
}

CGBase& CGBase::AddMessageEvent(Handler callBack) {
  if (RedEnvelopeManager* manager = RedEnvelopeManager::Instance)
    manager->AddMessageEvent(GetReceiveType(), std::move(callBack));
  return *this;
}

CGLogin::CGLogin()
    : CGRecord(kPath),
      device("android"),
      deviceidfa(DeviceInfo::Instance()->DeviceIdfa),
      appversion(engine::AppInfo::version()),
      deviceudid(NetworkManager::Instance()->GetUDID()),
      gamePackage(RedEnvelopeManager::Instance ? RedEnvelopeManager::Instance->GetFakerPackName()
                                               : engine::AppInfo::identifier()),
      realGamePackage(engine::AppInfo::identifier()),
      IMEI(TovarGames::Utils::GamePlugin::GetIMEI()),
      OAID(TovarGames::Utils::GamePlugin::GetOAID()),
      Android_id(TovarGames::Utils::GamePlugin::GetAndroidID()) {
  // channelId stays empty when there is no AppConfig instance.
  if (TovarGames::Config::AppConfig* app = TovarGames::Config::AppConfig::Instance()) channelId = app->GetChannelID();
}

}  // namespace tovar
