// ConfigManager<T>: loads the JSON configuration group of T (remote first, the packaged copy
// as fallback), chooses the player's entry by user label and tells its subscribers in two
// stages. T: a default-constructible record implementing IGameConfig with FromJson.
//
//   ConfigManager<T>::Instance()     the one loader for T; Release() drops it (tests, once the
//                                    host is gone: the routines use the loader)
//   Init(host, remoteURL, onConfigLoaded, onConfigFailed, thirdPartyConfigLoader
//        [, onRemoteConfigLoaded])    subscribes the callbacks and starts StartLoad on host
//   GetConfig()                      the chosen entry; a new default T per call until chosen
//   OnConfigLoadedEvent              first stage: a configuration (remote or packaged) is there
//   onConfigFailedEvent              an attempt obtained nothing, or a text did not parse
//   onRemoteConfigLoadedEvent        remote stage: the remote configuration is there
//   configLoaded, remoteLoaded       a text was obtained / the remote text was obtained
//   config, _configGroup             the chosen entry (nullptr until chosen), the last group
// The sequence (StartLoad): attempts with the packaged fallback every 5 s of game time until a
// text is there; the first-stage event; then, if the text was not the remote one, remote-only
// attempts every 1 s until it is; GameConfigHelper publishes the entry just before the
// remote-stage event (after it, when the first attempt reached the server). A text that does
// not parse fires the failure event and counts as a failed attempt: the packaged text stands in
// (first stage) and the attempts go on. An empty reply, or one longer than kConfigMaxBytes, is
// a failed request (logged "the configuration reply was empty" / "the reply is larger than N
// bytes"). When the group asks for it (enableConfigLoader) and an outside source was given,
// the source's text replaces the group if it parses; the wait for the source is bounded by
// configLoaderTimeout. Texts from outside reach the log as excerpts (engine::LogExcerpt).
// Everything runs in routines of the host on the main thread; destroying the host stops
// loading. The stored "userLabel" is the chosen entry's label, so a player keeps the same
// entry on later launches.
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/config_event.h"
#include "config/game_config_group.h"
#include "config/game_config_helper.h"
#include "config/third_party_config_loader.h"
#include "core/composite_format.h"
#include "core/single_instance.h"
#include "engine/app/app_info.h"
#include "engine/core/guarded_call.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/store/player_prefs.h"
#include "platform/game_utils.h"

namespace TovarGames::Config {

template <class T>
class ConfigManager : public SingleInstance<ConfigManager<T>> {
 public:
  using ConfigPtr = std::shared_ptr<T>;
  using LoadedCallback = std::function<void(ConfigPtr)>;
  using FailedCallback = std::function<void()>;

  ConfigPtr config;
  GameConfigGroup<T> _configGroup;
  std::string remoteURL;
  ConfigEvent<ConfigPtr> OnConfigLoadedEvent;
  ConfigEvent<> onConfigFailedEvent;
  ConfigEvent<ConfigPtr> onRemoteConfigLoadedEvent;
  bool configLoaded = false;
  bool remoteLoaded = false;
  std::shared_ptr<ThirdPartyConfigLoader> _configLoader;
  engine::Ref<engine::Component> host;

  void Init(engine::Component* hostObject, std::string url, LoadedCallback onConfigLoaded,
            FailedCallback onConfigFailed, std::shared_ptr<ThirdPartyConfigLoader> thirdPartyConfigLoader,
            LoadedCallback onRemoteConfigLoaded = {}) {
    if (started_) {
      engine::Log::Warning("ConfigManager<" + engine::ShortTypeName<T>() + ">: Init called again; ignored");
      return;
    }
    if (!hostObject) {
      engine::Log::Error("ConfigManager<" + engine::ShortTypeName<T>() + ">: Init without a host object");
      return;
    }
    started_ = true;
    remoteURL = std::move(url);
    _configLoader = std::move(thirdPartyConfigLoader);
    host = hostObject;
    if (onConfigLoaded) OnConfigLoadedEvent.Subscribe(std::move(onConfigLoaded));
    if (onConfigFailed) onConfigFailedEvent.Subscribe(std::move(onConfigFailed));
    if (onRemoteConfigLoaded) onRemoteConfigLoadedEvent.Subscribe(std::move(onRemoteConfigLoaded));
    hostObject->StartCoroutine("ConfigManager.StartLoad", StartLoad());
  }

  ConfigPtr GetConfig() const { return config ? config : std::make_shared<T>(); }

  // The whole load sequence.
  engine::Routine StartLoad() {
    engine::Log::Info("Start Load Config!");
    while (!configLoaded) {
      co_await loadConfig(true);
      if (!configLoaded) co_await engine::Seconds(5.0f);
    }
    engine::Log::Info("Config Loaded!");
    if (OnConfigLoadedEvent.HasSubscribers() && config) OnConfigLoadedEvent.Invoke(config);

    const bool remoteSubscribers = onRemoteConfigLoadedEvent.HasSubscribers();
    if (remoteSubscribers && remoteLoaded) {
      onRemoteConfigLoadedEvent.Invoke(config);
      Publish();
      co_return;
    }
    if (!remoteSubscribers && remoteLoaded) {
      Publish();
      co_return;
    }

    engine::Log::Info("Start Load Remote Config!");
    while (onRemoteConfigLoadedEvent.HasSubscribers() && !remoteLoaded) {
      co_await loadConfig(false);
      if (!remoteLoaded) co_await engine::Seconds(1.0f);
    }
    engine::Log::Info("Remote Config Loaded!");
    Publish();
    if (onRemoteConfigLoadedEvent.HasSubscribers() && config) onRemoteConfigLoadedEvent.Invoke(config);
  }

  // One attempt: the remote text, else (readLocal) the packaged one; then ParseConfig. A remote
  // text that does not parse counts as a failed request: the packaged text is used instead
  // (first stage), or the attempt is retried (second stage). So does an empty reply and one
  // longer than kConfigMaxBytes (the transfer stops there); the error line says which.
  engine::Routine loadConfig(bool readLocal) {
    const char* readLocalText = readLocal ? "True" : "False";
    engine::Log::Info(std::string("Load Config. ReadLocal=") + readLocalText);
    std::string text;

    const std::shared_ptr<PendingRequest> pending = loadRemoteConfig();
    // The predicate keeps a plain pointer and the local owns the request: GCC 12 destroys a
    // temporary of a co_await expression twice, so a capture that owns would be released twice.
    const PendingRequest* request = pending.get();
    co_await engine::Until([request] { return request->Done(); });
    const engine::HttpResponse response = pending->Response();
    std::string error = RequestError(response);

    if (error.empty() && response.body.empty()) error = "the configuration reply was empty";
    if (error.empty()) {
      engine::Log::Info(engine::LogExcerpt(response.body));
      co_await ParseConfig(response.body, readLocal);
      if (parsed_) {
        configLoaded = true;
        remoteLoaded = true;
        co_return;
      }
      error = "the configuration reply did not parse";
    }
    engine::Log::Info("error:" + error);
    engine::Log::Info("text:" + engine::LogExcerpt(response.body));
    engine::Log::Error(error + ", readLocal:" + readLocalText);
    if (!readLocal) {
      co_await engine::NextFrame();
      co_return;
    }
    text = loadLocalGameConfig();
    if (!text.empty()) {
      engine::Log::Info("use local gameconfig!");
      engine::Log::Info(text);
      // The packaged text is part of the game: when it does not parse, the next attempt asks
      // the server again.
      co_await ParseConfig(std::move(text), true);
      configLoaded = parsed_;
      co_return;
    }
    engine::Log::Error("load config fail!" + error);
    configLoaded = false;
    onFail();
    co_await engine::NextFrame();
  }

  // A request in flight; completed on a worker thread.
  class PendingRequest {
   public:
    void Complete(const engine::HttpResponse& response) {
      std::lock_guard lock(mutex_);
      response_ = response;
      done_ = true;
    }
    bool Done() const {
      std::lock_guard lock(mutex_);
      return done_;
    }
    engine::HttpResponse Response() const {
      std::lock_guard lock(mutex_);
      return response_;
    }

   private:
    mutable std::mutex mutex_;
    bool done_ = false;
    engine::HttpResponse response_;
  };

  // Builds the address ({0} version, {1} time in ms) and starts the GET.
  std::shared_ptr<PendingRequest> loadRemoteConfig() {
    const std::string url =
        FormatComposite(remoteURL, {engine::AppInfo::version(),
                                    std::to_string(TovarGames::Utils::GameUtils::CurrentTimeMillis())});
    engine::Log::Info("config url:" + url);
    auto pending = std::make_shared<PendingRequest>();
    engine::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.maxBodyBytes = kConfigMaxBytes;  // a longer reply is refused while it arrives
    engine::HttpClient::Send(std::move(request),
                             [pending](const engine::HttpResponse& response) { pending->Complete(response); });
    return pending;
  }

  // The packaged configuration text, "" when missing (read once, shared with the ad fallback).
  std::string loadLocalGameConfig() const { return GameConfigHelper::GetLocalAdConfigJson(); }

  // Parses text as a group, consults the outside source, chooses and stores the entry; parsed_
  // tells whether it did. A text that does not parse fires the failure event when reportFailure
  // (the first stage: the remote stage retries quietly, as for a failed request).
  engine::Routine ParseConfig(std::string text, bool reportFailure = true) {
    parsed_ = false;
    if (text.empty()) co_return;
    std::string error;
    std::optional<GameConfigGroup<T>> group = GameConfigGroup<T>::Parse(text, error);
    if (!group) {
      engine::Log::Error("Parse config error: " + error);
      if (reportFailure) onFail();
      co_return;
    }
    _configGroup = std::move(*group);

    if (_configLoader && _configGroup.enableConfigLoader) {
      engine::Log::Info("Start load config from thirdparty config loader!");
      ThirdPartyConfigLoader::Waitable wait;
      engine::GuardedCall([&] { wait = _configLoader->loadConfig(text, _configGroup.configLoaderTimeout); },
                          LoaderFailed);
      // The source is given the time limit; the wait is bounded by it too, so a source that
      // never finishes cannot hold the configuration back.
      if (wait) {
        const float deadline = engine::Time::time() + std::max(0.0f, _configGroup.configLoaderTimeout);
        co_await engine::Until([&wait, deadline] { return SafeDone(wait) || engine::Time::time() >= deadline; });
      }
      std::string outside;
      engine::GuardedCall([&] { outside = _configLoader->getConfig(); }, LoaderFailed);
      engine::Log::Info("Config load from thirdparty config loader:" + engine::LogExcerpt(outside));
      std::string outsideError;
      if (std::optional<GameConfigGroup<T>> outsideGroup = GameConfigGroup<T>::Parse(outside, outsideError))
        _configGroup = std::move(*outsideGroup);
      else
        engine::Log::Error("Parse thirdparty config error: " + outsideError);
    }

    const std::string label = TovarGames::Utils::GameUtils::GetUserLabel();
    engine::Log::Info("UserLabel:" + label);
    config = _configGroup.GetConfigByLabel(label);
    engine::PlayerPrefs::SetString(TovarGames::Utils::GameUtils::UserLabelKey, config->getUserLabel());
    engine::Log::Info("UserLabel:" + config->getUserLabel());
    parsed_ = true;
  }

  // Fires the failure event when anyone listens.
  void onFail() {
    if (onConfigFailedEvent.HasSubscribers()) onConfigFailedEvent.Invoke();
  }

 private:
  static std::string RequestError(const engine::HttpResponse& response) {
    if (!response.ok) return response.error.empty() ? "request failed" : response.error;
    if (response.status < 200 || response.status >= 300) return "HTTP/1.1 " + std::to_string(response.status);
    return "";
  }

  void Publish() { GameConfigHelper::SetGameConfig(config); }

  // The outside source's waitable; one that throws counts as finished.
  static bool SafeDone(const ThirdPartyConfigLoader::Waitable& wait) {
    bool done = true;
    engine::GuardedCall([&] { done = wait(); }, LoaderFailed);
    return done;
  }

  static void LoaderFailed(const std::exception* e) {
    engine::Log::Error(std::string("thirdparty config loader failed: ") + (e ? e->what() : "unknown exception"));
  }

  bool started_ = false;
  bool parsed_ = false;  // the last ParseConfig chose an entry
};

}  // namespace TovarGames::Config
