// Test environment of the localisation suites: a real Runtime, preference store and desktop host
// on a temporary data folder, a temporary assets folder (or the shipped or fixture one), the
// device language through $KESTREL_LANGUAGE, the host language through the host settings, and
// captured log lines. The localisation singletons start fresh in every test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "core/debug_tool.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/host/desktop_host.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/sprite.h"
#include "i18n/language_localization_manager.h"
#include "i18n/localization.h"
#include "i18n/localization_lang.h"
#include "i18n/localization_lang_text.h"
#include "support/file_text.h"
#include "support/log_recorder.h"
#include "support/temp_dir.h"

namespace localisation_test {

inline std::string FixtureAssets() { return std::string(KESTREL_FIXTURES_DIR) + "/localisation"; }

// Sets an environment variable and puts the old value back when destroyed.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    setenv(name_.c_str(), value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Every process-wide piece of localisation state back to its start.
inline void ResetLocalisationState() {
  Localization::Release();
  TovarGames::i18n::Lang::Release();
  TovarGames::i18n::LangText::defaultFont.clear();
  tovar::LanguageLocalizationManager::isDebugCurrLanuage = false;
  TovarGames::Config::AppConfig::Reset();
  DebugTool::SetOpen(true);
  engine::Sprite::ClearCache();
}

class LocalisationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = engine::Resources::Root();
    ResetLocalisationState();
    SetDeviceLanguage("English");
    logs_.emplace();
    runtime_ = std::make_unique<engine::Runtime>();
    store_ = std::make_unique<engine::PrefStore>((temp_.path() / "prefs.sqlite").string());
    store_->Attach(*runtime_);
    host_ = std::make_unique<engine::DesktopHost>(*runtime_, engine::DesktopHostOptions{.dataDir = temp_.str()});
    host_->settings().language = "en_US";
    std::filesystem::create_directories(assets());
    engine::Resources::SetRoot(assets().string());
  }

  void TearDown() override {
    ResetLocalisationState();
    host_.reset();
    store_.reset();
    runtime_.reset();
    logs_.reset();
    engine::Resources::SetRoot(oldRoot_);
  }

  // The temporary assets folder, the root while the test does not choose another.
  std::filesystem::path assets() const { return temp_.path() / "assets"; }
  void WriteAsset(const std::string& file, const std::string& text) { testing_support::WriteFile(assets() / file, text); }
  void UseShippedAssets() { engine::Resources::SetRoot(oldRoot_); }
  void UseFixtureAssets() { engine::Resources::SetRoot(FixtureAssets()); }

  // The engine's system language ("German", "zh_TW", ...), read by Localization and Lang.
  void SetDeviceLanguage(const std::string& language) {
    deviceLanguage_.reset();
    deviceLanguage_.emplace("KESTREL_LANGUAGE", language);
  }
  // The language tag the host application reports ("pt_BR", ...).
  void SetHostLanguage(const std::string& tag) { host_->settings().language = tag; }
  void DropHost() { host_.reset(); }

  bool Logged(const std::string& text) const { return logs_->Has(text); }
  int CountLogged(const std::string& text) const { return logs_->Count(text); }
  std::vector<std::string> LogsStartingWith(const std::string& prefix) const { return logs_->Starting(prefix); }
  void ClearLogs() { logs_->Clear(); }

  engine::Runtime& runtime() { return *runtime_; }
  engine::PrefStore& store() { return *store_; }

 private:
  testing_support::TempDir temp_{"kestrel-localisation"};
  std::string oldRoot_;
  std::optional<ScopedEnv> deviceLanguage_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::PrefStore> store_;
  std::unique_ptr<engine::DesktopHost> host_;
  std::optional<testing_support::LogRecorder> logs_;
};

}  // namespace localisation_test
