/*
 * Keeps one process-wide copy of the report addresses behind a mutex, filled from the packaged
 * JSON on the first Get or replaced by Set. Both routes pass each address through CheckedBaseUrl,
 * so a stored address is either empty, meaning off, or https with a trailing slash. Get returns a
 * copy, so no caller holds a reference into the guarded state.
 */
#include "reward/net/server_settings.h"

#include <mutex>
#include <optional>

#include "core/json_fields.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/resources/resources.h"
#include "reward/net/http_request.h"

namespace TovarGames::Net {
namespace {

std::mutex& SettingsMutex() {
  static std::mutex mutex;
  return mutex;
}

// Touch this only with SettingsMutex held. It stays empty until the first Get or Set.
std::optional<ServerSettings>& Current() {
  static std::optional<ServerSettings> settings;
  return settings;
}

}  // namespace

std::string ServerSettings::CheckedBaseUrl(const std::string& url, const std::string& what) {
  if (url.empty()) return {};
  if (!IsHttpsUrl(url)) {
    engine::Log::Error("ServerSettings: the " + what + " address " + engine::HttpClient::LoggableUrl(url) +
                       " is not https; " + what + " reports stay off");
    return {};
  }
  return url.back() == '/' ? url : url + "/";
}

ServerSettings ServerSettings::FromJson(const nlohmann::json& obj) {
  std::string errorUrl;
  std::string reportUrlText;
  Config::JsonFields::Read(obj, "errorReportUrl", errorUrl);
  Config::JsonFields::Read(obj, "reportUrl", reportUrlText);
  return {CheckedBaseUrl(errorUrl, "error"), CheckedBaseUrl(reportUrlText, "event")};
}

ServerSettings ServerSettings::Get() {
  std::lock_guard lock(SettingsMutex());
  if (!Current()) {
    const std::optional<nlohmann::json> obj = engine::Resources::LoadJson(kResourcePath);
    if (!obj) engine::Log::Warning(std::string("ServerSettings: ") + kResourcePath + " missing; reports stay off");
    // Defaults are stored when the file is missing too, so the load and its warning are not
    // repeated on each Get.
    Current() = obj ? FromJson(*obj) : ServerSettings{};
  }
  return *Current();
}

void ServerSettings::Set(ServerSettings settings) {
  settings.errorReportUrl = CheckedBaseUrl(settings.errorReportUrl, "error");
  settings.reportUrl = CheckedBaseUrl(settings.reportUrl, "event");
  std::lock_guard lock(SettingsMutex());
  Current() = std::move(settings);
}

}  // namespace TovarGames::Net
