// Shared pieces of the tracking suites.
//
//   tracking_test::TrackingWorld world;      a headless engine with the desktop host (known
//                                            device ids) and the analytics stand-ins on a fresh
//                                            data folder; the own tracker started as at start-up
//                                            (unless {.ownTracker = false}) and a recording
//                                            tracker registered with the hub
//     world.hub(), world.recorder(), world.host(), world.game()
//     world.Lines("talkingdata.jsonl")       the stand-in's lines so far, parsed
//     world.Operations("adjust.jsonl")       their "operation" fields
//     world.Publish(edit)                    publishes a remote configuration (tracking on)
//   tracking_test::ReportCapture reports;    an HTTPS report server on loopback that EventReport
//                                            posts to; keeps the bodies in arrival order
//     reports.Events(), Logins(), EventNames(), WaitFor(n), WaitForEvent(name, n), Hold(), Release()
//   tracking_test::LedgerRecords(dataDir)    the devserver's stored event and login records, in
//                                            the order it received them
//   tracking_test::ResetTrackingState()      forgets the published configuration, the packaged
//                                            application configuration, the start event and the
//                                            debug switch
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "config/app_config.h"
#include "config/default_game_config.h"
#include "config/game_config_helper.h"
#include "core/debug_manager.h"
#include "engine/analytics/desktop_analytics.h"
#include "engine/host/desktop_host.h"
#include "engine/net/http_client.h"
#include "reward/net/http_report.h"
#include "support/engine_fixture.h"
#include "support/file_text.h"
#include "support/local_server.h"
#include "support/log_recorder.h"
#include "support/recording_tracker.h"
#include "support/test_certs.h"
#include "tracking/data_tracking_manager.h"
#include "tracking/tovar_data_tracker.h"

namespace tracking_test {

using nlohmann::json;
using TovarGames::Tracking::DataTrackingManager;
using TovarGames::Tracking::TovarDataTracker;
using TovarGames::Tracking::TrackParameters;

// The device ids the desktop host answers in these tests.
inline constexpr const char* kAndroidId = "9774d56d682e549c";
inline constexpr const char* kOaid = "6f1b2a3c-oaid-test";
inline constexpr const char* kImei = "356938035643809";

inline void ResetTrackingState() {
  TovarGames::Config::GameConfigHelper::Clear();
  TovarGames::Config::AppConfig::Reset();
  TovarDataTracker::IsTrackInit = false;
  DebugManager::Instance()->DEBUG = false;
}

struct LedgerRecord {
  std::string kind;  // "event" or "login"
  std::string body;
  json record;       // the body parsed (null when it is no JSON)
};

inline std::vector<LedgerRecord> LedgerRecords(const std::string& dataDir) {
  std::vector<LedgerRecord> records;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dataDir + "/ledger.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "SELECT kind, body FROM reports WHERE kind IN ('event', 'login') ORDER BY id";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        LedgerRecord r;
        r.kind = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (const void* blob = sqlite3_column_blob(stmt, 1))
          r.body.assign(static_cast<const char*>(blob), static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
        r.record = json::parse(r.body, nullptr, false);
        records.push_back(std::move(r));
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return records;
}

struct WorldOptions {
  bool ownTracker = true;
};

class TrackingWorld {
 public:
  explicit TrackingWorld(WorldOptions options = {}) {
    ResetTrackingState();
    game_ = std::make_unique<testing_support::HeadlessGame>();
    host_ = std::make_unique<engine::DesktopHost>(game_->runtime());
    host_->settings().androidId = kAndroidId;
    host_->settings().oaid = kOaid;
    host_->settings().imei = kImei;
    analytics_ = std::make_unique<engine::analytics::DesktopAnalytics>(
        engine::analytics::DesktopAnalyticsOptions{.dataDir = game_->dataDir(), .bridge = &host_->bridge()});
    if (options.ownTracker) TovarDataTracker::DoSomething();
    recorder_ = std::make_shared<testing_support::RecordingTracker>();
    hub()->RegisterTracker(recorder_);
  }
  ~TrackingWorld() {
    // The objects go while the stand-ins still serve them, as in the game.
    game_->runtime().DestroyAllObjects();
    analytics_.reset();
    host_.reset();
    game_.reset();
    ResetTrackingState();
  }
  TrackingWorld(const TrackingWorld&) = delete;
  TrackingWorld& operator=(const TrackingWorld&) = delete;

  DataTrackingManager* hub() { return DataTrackingManager::Instance(); }
  testing_support::RecordingTracker& recorder() { return *recorder_; }
  engine::DesktopHost& host() { return *host_; }
  testing_support::HeadlessGame& game() { return *game_; }
  engine::analytics::DesktopAnalytics& analytics() { return *analytics_; }

  std::vector<json> Lines(const std::string& file) {
    analytics_->Flush();
    std::vector<json> lines;
    std::istringstream in(testing_support::ReadFile(analytics_->folder() / file));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  std::vector<std::string> Operations(const std::string& file) {
    std::vector<std::string> operations;
    for (const json& line : Lines(file)) operations.push_back(line["operation"].get<std::string>());
    return operations;
  }
  bool Exists(const std::string& file) {
    analytics_->Flush();
    return std::filesystem::exists(analytics_->folder() / file);
  }

  // A remote configuration, published as the loader publishes one; tracking on unless edited.
  std::shared_ptr<TovarGames::Config::DefaultGameConfig> Publish(
      const std::function<void(TovarGames::Config::DefaultGameConfig&)>& edit = {}) {
    auto config = std::make_shared<TovarGames::Config::DefaultGameConfig>();
    config->openDataTracker = true;
    config->openDataTrackerBase = true;
    if (edit) edit(*config);
    TovarGames::Config::GameConfigHelper::SetGameConfig(config);
    return config;
  }

 private:
  std::unique_ptr<testing_support::HeadlessGame> game_;
  std::unique_ptr<engine::DesktopHost> host_;
  std::unique_ptr<engine::analytics::DesktopAnalytics> analytics_;
  std::shared_ptr<testing_support::RecordingTracker> recorder_;
};

// The report server on loopback (HTTPS with a test CA), for EventReport::GetInstance().
class ReportCapture {
 public:
  ReportCapture() {
    EXPECT_TRUE(certs_.ok()) << certs_.error();
    for (const char* path : {"/report/event", "/report/login"}) {
      server_.http().Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
        {
          std::unique_lock lock(mutex_);
          ++arrived_;
          changed_.notify_all();
          changed_.wait_for(lock, std::chrono::seconds(4), [this] { return !held_; });
          (std::string(path) == "/report/event" ? events_ : logins_).push_back(req.body);
          changed_.notify_all();
        }
        res.set_content("ok", "text/plain");
      });
    }
    EXPECT_TRUE(server_.Start()) << server_.error();
    engine::HttpClient::SetCaBundle(certs_.caFile());
    report()->severUrl = server_.BaseUrl() + "/";
  }
  ~ReportCapture() {
    Release();
    report()->severUrl.clear();
    server_.Stop();
    engine::HttpClient::SetCaBundle("");
  }
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;

  static TovarGames::Net::EventReport* report() { return TovarGames::Net::EventReport::GetInstance(); }

  std::vector<std::string> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<std::string> Logins() const {
    std::lock_guard lock(mutex_);
    return logins_;
  }
  // Names of the event records, in arrival order.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const std::string& body : Events()) names.push_back(json::parse(body)["eventName"].get<std::string>());
    return names;
  }
  // Until n records (events and logins) are stored, 5 s of real time at most.
  bool WaitFor(std::size_t n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return events_.size() + logins_.size() >= n; });
  }
  // Until n event records named so are stored, 5 s of real time at most.
  bool WaitForEvent(const std::string& name, std::size_t n = 1) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] {
      std::size_t count = 0;
      for (const std::string& body : events_)
        if (json::parse(body)["eventName"] == name) ++count;
      return count >= n;
    });
  }
  // Until n requests have reached the server (held or not).
  bool WaitForArrivals(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return arrived_ >= n; });
  }
  int arrived() const {
    std::lock_guard lock(mutex_);
    return arrived_;
  }
  // While held, requests wait at the server (a slow report server).
  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  std::string Url() const { return server_.BaseUrl() + "/"; }

 private:
  testsupport::TestCertificates certs_;
  testsupport::LocalServer server_{certs_.certFile(), certs_.keyFile()};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
  std::vector<std::string> logins_;
  int arrived_ = 0;
  bool held_ = false;
};

}  // namespace tracking_test
