/*
 * Forwards static functions to the host through HostBridge, by static call, plugin instance or
 * current activity. Where QueryHost wraps the call, a failure becomes a warning and an empty
 * string, so the caller cannot tell it from an empty answer.
 */
#include "platform/game_plugin.h"

#include "engine/host/host_bridge.h"
#include "platform/host_call.h"

namespace TovarGames::Utils {

using engine::HostBridge;

std::string GamePlugin::getAndroidMetaData(const std::string& key) {
  return QueryHost("getAndroidMetaData", [&] {
    return HostBridge::Require().CallStatic(GamePluginClass, "getAndroidMetaData", {key});
  });
}

std::string GamePlugin::GetLanguage() {
  return QueryHost("GetLanguage", [] {
    return HostBridge::Require().GetInstance(GamePluginClass).Call("GetLanguage");
  });
}

std::string GamePlugin::GetOAID() {
  return QueryHost("GetOAID", [] { return HostBridge::Require().CurrentActivity().Call("GetOAID"); });
}

std::string GamePlugin::GetAndroidID() {
  return QueryHost("GetAndroidID", [] {
    return HostBridge::Require().CurrentActivity().Call("getSecureString", {std::string("android_id")});
  });
}

std::string GamePlugin::GetIMEI() {
  return QueryHost("GetIMEI", [] { return HostBridge::Require().CurrentActivity().Call("getDeviceId"); });
}

// Goes to the bridge without QueryHost, so a host exception reaches the caller.
void GamePlugin::showCommentPrompt() {
  HostBridge::Require().GetInstance(WebViewPluginClass).Call("ShowComment");
}

void GamePlugin::openWebView(const std::string& url, const std::string& title) {
  // The returned string is dropped; QueryHost is here only to catch and log.
  QueryHost("openWebView", [&] {
    return HostBridge::Require().GetInstance(WebViewPluginClass).Call("openWebView", {url, title});
  });
}

}  // namespace TovarGames::Utils
