/*
 * Loads the packaged application configuration once, on the first Instance() call, and answers
 * lookups from that shared copy. Loading runs in a fixed order: bounded parse, object check, field
 * reading, then init(), which builds the event-name tables and settles the channel. The result is
 * stored only when all of that succeeds, and a failed attempt is remembered as well. The loaded
 * copy and the attempted flag change under one mutex.
 */
#include "config/app_config.h"

#include <exception>

#include "engine/app/app_info.h"
#include "engine/json/bounded_json.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/store/player_prefs.h"
#include "platform/game_plugin.h"

namespace TovarGames::Config {
namespace {

// Pairs (name, mapped name) of an even-length list; false when the length is odd.
bool FillPairs(const std::vector<std::string>& list, std::map<std::string, std::string>& dict) {
  // An odd list is refused before dict is touched; an empty one passes and adds nothing.
  if (list.size() % 2 != 0) return false;
  // {"a", "x", "b", "y"} gives a -> x and b -> y. When a name occurs twice, the later pair wins.
  for (std::size_t i = 0; i + 1 < list.size(); i += 2) dict[list[i]] = list[i + 1];
  return true;
}

std::optional<std::string> MappedName(const std::map<std::string, std::string>& dict, const std::string& name) {
  const auto it = dict.find(name);
  if (it == dict.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// The pointer stays owned by this class: callers must not delete it, nor keep it across Reset().
AppConfig* AppConfig::Instance() {
  std::lock_guard lock(s_mutex);
  if (s_loaded) return s_instance.get();
  // Set before the read, so a failure is not retried: later calls return nullptr without logging
  // again until Reset(). The mutex is recursive, so a nested call on this thread during loading
  // also returns nullptr instead of deadlocking.
  s_loaded = true;
  try {
    std::optional<std::string> text = engine::Resources::LoadText(kResourcePath);
    if (!text) {
      engine::Log::Error(std::string("AppConfig: the packaged file \"") + kResourcePath + "\" is missing");
      return nullptr;
    }
    auto config = std::make_unique<AppConfig>();
    engine::JsonParse parsed = engine::ParseBoundedJson(*text, kMaxTextBytes);
    if (!parsed.ok()) {
      engine::Log::Error(std::string("AppConfig: \"") + kResourcePath + "\" is " + parsed.error);
      return nullptr;
    }
    const nlohmann::json& root = parsed.value;
    if (!root.is_object()) {
      engine::Log::Error(std::string("AppConfig: \"") + kResourcePath + "\" is not a JSON object");
      return nullptr;
    }
    config->FromJson(root);
    config->init();
    // Stored last, so an exception from FromJson() or init() leaves no half-filled configuration
    // behind.
    s_instance = std::move(config);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AppConfig: cannot read \"") + kResourcePath + "\": " + e.what());
    s_instance.reset();
  }
  return s_instance.get();
}

bool AppConfig::CheckPackaged() {
  AppConfig* config = Instance();
  if (!config) {
    engine::Log::Error(std::string("The application configuration \"") + kResourcePath +
                       "\" cannot be read; the game cannot start.");
    return false;
  }
  if (config->localizedConfigs.empty()) {
    engine::Log::Error(std::string("The application configuration \"") + kResourcePath +
                       "\" has no localizedConfigs entry; the game cannot start.");
    return false;
  }
  // Cannot be null here: GetLocalizedConfig() returns nullptr only for an empty list, which was
  // ruled out above.
  const LocalizedConfig* localized = config->GetLocalizedConfig();
  if (localized->configURL.empty())
    engine::Log::Warning("The application configuration has no configURL for \"" + localized->lang +
                         "\"; only the packaged game configuration will be used.");
  return true;
}

void AppConfig::Reset() {
  std::lock_guard lock(s_mutex);
  s_instance.reset();
  s_loaded = false;
}

std::string AppConfig::lang() {
  const std::string language = engine::AppInfo::systemLanguage();
  if (language == "Chinese" || language == "ChineseSimplified" || language == "ChineseTraditional") return "cn";
  return "en";
}

// The result points into localizedConfigs, so it is valid only while that vector is unchanged.
const LocalizedConfig* AppConfig::GetLocalizedConfig(const std::string& langName) const {
  if (localizedConfigs.empty()) return nullptr;
  for (const LocalizedConfig& entry : localizedConfigs)
    if (entry.lang == langName) return &entry;
  return &localizedConfigs.front();
}

std::string AppConfig::GetChannelID() {
  const std::string metaData = TovarGames::Utils::GamePlugin::getAndroidMetaData("TVChannelID");
  std::string candidate = channelID;
  if (!metaData.empty()) {
    candidate = metaData;
    // The member takes the meta-data value even when a stored channel wins below: with "x" stored
    // and "y" in the meta-data, the call returns "x" and leaves channelID as "y".
    channelID = metaData;
  }
  const std::string result = engine::PlayerPrefs::GetString(CHANNEL_ID_KEY, "");
  const std::string channel = result.empty() ? candidate : result;
  // Writing back makes the first channel stick, so a later build with another channel still
  // reports the stored one.
  engine::PlayerPrefs::SetString(CHANNEL_ID_KEY, channel);
  return channel;
}

std::optional<std::string> AppConfig::GetThinkingdatEvent(const std::string& eventName) const {
  return MappedName(thinkingdatEventDict, eventName);
}

std::optional<std::string> AppConfig::GetTrackingIOEvent(const std::string& eventName) const {
  return MappedName(trackingIOEventDict, eventName);
}

void AppConfig::init() {
  // The order matters: an odd trackingIOEvent list skips both the second table and the
  // GetChannelID() call, which also stores the channel. The load itself still succeeds, with the
  // error logged below.
  bool even = FillPairs(trackingIOEvent, trackingIOEventDict);
  if (even) {
    even = FillPairs(thinkingdatEvent, thinkingdatEventDict);
    if (even) engine::Log::Info("channelID is " + GetChannelID());
  }
  if (!even) engine::Log::Error("热云事件配置长度必须是偶数!");
}

}  // namespace TovarGames::Config
