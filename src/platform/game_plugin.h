// TovarGames::Utils::GamePlugin: the host application's services as plain functions.
//
//   GamePlugin::getAndroidMetaData(key)   manifest meta-data value ("TVChannelID", ...)
//   GamePlugin::GetLanguage()             the user's language tag ("fil-PH", "in_ID", ...)
//   GamePlugin::GetOAID()                 open advertising id
//   GamePlugin::GetAndroidID()            the secure setting "android_id"
//   GamePlugin::GetIMEI()                 the telephony device id
//   GamePlugin::showCommentPrompt()       the store-rating prompt; does not catch (engine::HostError)
//   GamePlugin::openWebView(url, title)   a page in the host's web view
// Every query catches what the host throws, logs "<query> Error <reason>" and answers "".
#pragma once

#include <string>

namespace TovarGames::Utils {

class GamePlugin {
 public:
  static constexpr const char* GamePluginClass = "cn.tovar.plugin.GamePlugin";
  static constexpr const char* WebViewPluginClass = "cn.tovar.game.android.WebViewPlugin";

  static std::string getAndroidMetaData(const std::string& key);
  static std::string GetLanguage();
  static std::string GetOAID();
  static std::string GetAndroidID();
  static std::string GetIMEI();
  static void showCommentPrompt();
  static void openWebView(const std::string& url, const std::string& title);
};

}  // namespace TovarGames::Utils
