/*
 * Starts a DesktopHost on a headless game over a temporary data directory and checks what it reads
 * from and writes to host-settings.json there. Calls go in through the host's bridge, the way game
 * code reaches the platform, and results are read back from the return values, the host's own
 * state, the log or the files. Order matters in these tests: the settings file is written before
 * the host is constructed, and a host is destroyed before another one, or the schedule listing,
 * uses the same directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/host/desktop_host.h"
#include "engine/ui/canvas.h"
#include "engine_host/host_test_env.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DesktopHost;
using engine::HostError;
using host_test::Local;
using nlohmann::json;
using namespace std::chrono_literals;

// Counts onForeground calls and ignores other methods. The interface name can be replaced so that
// a test can offer the host a proxy of the wrong kind.
class ForegroundListener : public engine::HostProxy {
 public:
  explicit ForegroundListener(std::string interfaceName = DesktopHost::kStateListener)
      : HostProxy(std::move(interfaceName)) {}
  std::string Invoke(const std::string& method, const std::vector<std::string>&) override {
    if (method == "onForeground") ++calls;
    return "";
  }
  int calls = 0;
};

// The members depend on their order: settingsPath is built from dir, so dir has to come first.
// Each test gets its own directory and so begins without a settings file.
struct DesktopHostTest : ::testing::Test {
  testing_support::TempDir dir{"kestrel-host"};
  std::string settingsPath = (dir.path() / "host-settings.json").string();

  // Parses the file anew on each call, so it shows what is on disk and not what a host holds in
  // memory. It throws when the text is not valid JSON.
  json Settings() const { return json::parse(host_test::ReadFile(settingsPath)); }
  std::string MetaData(DesktopHost& host, const std::string& key) {
    return host.bridge().CallStatic(DesktopHost::kGamePlugin, "getAndroidMetaData", {key});
  }
};

TEST_F(DesktopHostTest, TheFirstRunWritesTheSettingsWithStableDeviceIds) {
  std::string androidId;
  std::string oaid;
  {
    // The inner scope ends this game and host before the second pair starts, so equal ids
    // afterwards can only have come through the file.
    testing_support::HeadlessGame game({.dataDir = dir.str()});
    DesktopHost host(game.runtime());
    ASSERT_TRUE(fs::exists(settingsPath));
    json s = Settings();
    EXPECT_EQ(s["language"], "");
    EXPECT_EQ(s["metaData"]["TVChannelID"], "desktop");
    EXPECT_EQ(s["imei"], "");
    androidId = s["androidId"].get<std::string>();
    oaid = s["oaid"].get<std::string>();
    EXPECT_EQ(androidId.size(), 16u);
    EXPECT_EQ(androidId.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(oaid.size(), 36u);
    auto activity = host.bridge().CurrentActivity();
    EXPECT_EQ(activity.Call("getSecureString", {std::string("android_id")}), androidId);
    EXPECT_EQ(activity.Call("getSecureString", {std::string("bluetooth_name")}), "");
    EXPECT_EQ(activity.Call("GetOAID"), oaid);
    EXPECT_EQ(activity.Call("getDeviceId"), "");
  }
  testing_support::HeadlessGame game({.dataDir = dir.str()});
  DesktopHost host(game.runtime());
  EXPECT_EQ(host.settings().androidId, androidId);
  EXPECT_EQ(host.settings().oaid, oaid);
}

TEST_F(DesktopHostTest, MetaDataAndIdsComeFromTheSettingsFile) {
  // Number is a JSON number on purpose: the bridge returns text, so 42 has to arrive as "42". A
  // key that is not there gives empty text instead of an error.
  host_test::WriteFile(settingsPath, R"({
    "metaData": {"TVChannelID": "huawei", "AppsFlyerKey": "k-123", "Number": 42},
    "androidId": "0123456789abcdef", "imei": "356938035643809",
    "myOwnNote": {"keep": true}
  })");
  testing_support::HeadlessGame game({.dataDir = dir.str()});
  DesktopHost host(game.runtime());
  EXPECT_EQ(MetaData(host, "TVChannelID"), "huawei");
  EXPECT_EQ(MetaData(host, "AppsFlyerKey"), "k-123");
  EXPECT_EQ(MetaData(host, "Number"), "42");
  EXPECT_EQ(MetaData(host, "Missing"), "");
  auto activity = host.bridge().CurrentActivity();
  EXPECT_EQ(activity.Call("getSecureString", {std::string("android_id")}), "0123456789abcdef");
  EXPECT_EQ(activity.Call("getDeviceId"), "356938035643809");
  // Missing keys are added, the player's own keys kept.
  json s = Settings();
  // Read after the host has started, which by then has merged its defaults into the file. The
  // merge adds keys but does not overwrite: TVChannelID keeps the given value although the default
  // is "desktop".
  EXPECT_EQ(s["myOwnNote"]["keep"], true);
  EXPECT_TRUE(s.contains("oaid"));
  EXPECT_TRUE(s.contains("openBrowser"));
  EXPECT_EQ(s["metaData"]["TVChannelID"], "huawei");
}

TEST_F(DesktopHostTest, DamagedSettingsAreMovedAsideAndRewritten) {
  host_test::WriteFile(settingsPath, "{\"metaData\": ");
  // The recorder has to exist before the host, or messages logged during construction would be
  // lost.
  host_test::LogRecorder log;
  testing_support::HeadlessGame game({.dataDir = dir.str()});
  DesktopHost host(game.runtime());
  EXPECT_EQ(MetaData(host, "TVChannelID"), "desktop");
  // Parsing succeeds only if the cut-off text was replaced by a complete file.
  EXPECT_NO_THROW(Settings());
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().rfind("host-settings.json.damaged-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 1);
  EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(DesktopHostTest, HostileSettingsFilesAreMovedAsideAndTheDefaultsWritten) {
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  };
  // The brackets of the first case balance, so its depth is the sole reason to refuse it. The size
  // in the second is 2 << 20 = 2097152 letters plus the 16 characters around them, 2097168 bytes.
  const Case cases[] = {
      {"100,000 levels", "{\"metaData\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nested deeper than 64 levels"},
      {"2 MiB", "{\"language\": \"" + std::string(2u << 20, 'x') + "\"}", "larger than 1048576 bytes (2097168 bytes)"},
      {"an array", "[1, 2]", "not a JSON object"},
      {"empty", "", "empty"},
  };
  for (const Case& c : cases) {
    // The cases share one directory. Without emptying it, the second case would count two files
    // moved aside.
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    host_test::WriteFile(settingsPath, c.text);
    host_test::LogRecorder log;
    {
      // The host is gone again before the directory is inspected, so the checks below see its
      // final state.
      testing_support::HeadlessGame game({.dataDir = dir.str()});
      DesktopHost host(game.runtime());
      EXPECT_EQ(MetaData(host, "TVChannelID"), "desktop") << c.name;
      EXPECT_EQ(host.settings().language, "") << c.name;
    }
    // Compares just the start of the line, because the name of the moved file follows and is not
    // known here.
    EXPECT_EQ(log.Starting("Host: " + settingsPath + " is damaged (" + c.reason + "); moved aside to ").size(), 1u)
        << c.name;
    EXPECT_EQ(Settings()["metaData"]["TVChannelID"], "desktop") << c.name;
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("host-settings.json.damaged-", 0) == 0) ++aside;
      // Writing the defaults must not leave a temporary file next to the settings.
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.name << ": " << name;
    }
    EXPECT_EQ(aside, 1) << c.name;
  }
}

TEST_F(DesktopHostTest, AClockStartTheClockCannotHoldFallsBackToTheSystemClock) {
  // The text is a well-formed time, so it is the year that gets it refused and not its syntax.
  host_test::WriteFile(settingsPath, R"({"clockStart": "9999-01-01T00:00:00"})");
  host_test::LogRecorder log;
  testing_support::HeadlessGame game({.dataDir = dir.str()});
  DesktopHost host(game.runtime());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                      "Host settings: \"clockStart\" \"9999-01-01T00:00:00\" is refused (year 9999 is outside 1970 to "
                      "2200); using the system clock"),
            1);
  // A minute of slack allows for a slow machine, while a clock running from some other start would
  // be far outside it.
  EXPECT_LT(std::chrono::abs(host.Now() - engine::SystemNow()), std::chrono::minutes(1));
}

TEST_F(DesktopHostTest, TheLanguageSettingWinsOverTheEnvironment) {
  host_test::ScopedLanguage env("Spanish");
  testing_support::HeadlessGame game({.dataDir = dir.str()});
  DesktopHost host(game.runtime());
  // Asks through the bridge anew each time. The setting is changed after the host was built, so
  // the second answer shows that GetLanguage looks at the settings when called. The value is
  // passed on as written, hyphen included, whereas the environment's "Spanish" is turned into a
  // tag.
  auto language = [&] { return host.bridge().GetInstance(DesktopHost::kGamePlugin).Call("GetLanguage"); };
  EXPECT_EQ(language(), "es_ES");
  host.settings().language = "fil-PH";
  EXPECT_EQ(language(), "fil-PH");
}

TEST_F(DesktopHostTest, TheStateListenerHearsWhenTheWindowRegainsFocus) {
  testing_support::HeadlessGame game({.dataDir = dir.str()});
  DesktopHost host(game.runtime());
  auto listener = std::make_shared<ForegroundListener>();
  // The listener is shared with the bridge, so the test can go on reading its count after
  // registering it.
  host.bridge().CallStatic(DesktopHost::kApplication, "setStateListener", {listener});
  game.Frames(2);

  // Focus without having lost it is not a return to the foreground.
  game.runtime().NotifyFocus(true);
  game.Frames(1);
  EXPECT_EQ(listener->calls, 0);

  game.runtime().NotifyFocus(false);
  // Losing focus does not count by itself, however many frames pass; the call belongs to the
  // return.
  game.Frames(5);
  EXPECT_EQ(listener->calls, 0);
  game.runtime().NotifyFocus(true);
  game.Frames(1);
  EXPECT_EQ(listener->calls, 1);

  // A pause (the phone's home button) followed by focus counts too.
  game.runtime().NotifyPause(true);
  game.runtime().NotifyPause(false);
  game.runtime().NotifyFocus(true);
  // No frame runs between the notification and this check, so the listener is called from within
  // NotifyFocus. No focus loss was sent either: the pause alone has to arm the next focus.
  EXPECT_EQ(listener->calls, 2);

  // The watcher survives scene loads.
  game.Load("Demo");
  game.Frames(1);
  game.runtime().NotifyFocus(false);
  game.runtime().NotifyFocus(true);
  EXPECT_EQ(listener->calls, 3);
}

TEST_F(DesktopHostTest, OnlyAStateListenerIsAccepted) {
  testing_support::HeadlessGame game({.dataDir = dir.str()});
  DesktopHost host(game.runtime());
  auto wrong = std::make_shared<ForegroundListener>("cn.tovar.game.android.SomethingElse");
  // The argument is a proxy, but its interface name is not the one the host expects. The next call
  // fails earlier, with plain text where a proxy belongs. Neither may leave a listener behind.
  EXPECT_THROW(host.bridge().CallStatic(DesktopHost::kApplication, "setStateListener", {wrong}), HostError);
  EXPECT_THROW(host.bridge().CallStatic(DesktopHost::kApplication, "setStateListener", {std::string("x")}),
               HostError);
  EXPECT_EQ(host.stateListener(), nullptr);
}

// The rating prompt is a dialog in the game; the player answers it with the pointer.
struct RatingDialogTest : DesktopHostTest {
  testing_support::HeadlessGame game{{.dataDir = dir.str()}};
  // A pointer, because the host may be built only after SetUp has written the settings file with
  // the rating address.
  std::unique_ptr<DesktopHost> host;

  void SetUp() override {
    host_test::WriteFile(settingsPath, R"({"ratingUrl": "https://example.org/rate-kestrel"})");
    host = std::make_unique<DesktopHost>(game.runtime());
    game.Load("Demo");
    game.Frames(1);
  }
  void TearDown() override { host.reset(); }

  // Clicks the centre of a button of the open dialog.
  void Click(engine::Button* button) {
    // A failed ASSERT leaves Click but not the test that called it, so the checks after the call
    // still run.
    ASSERT_NE(button, nullptr);
    engine::Canvas* canvas = host->ratingDialog().root()->GetComponent<engine::Canvas>();
    const float scale = canvas->scaleFactor();
    // Adds up two levels only: the button's offset in its parent and the parent's offset from the
    // canvas centre. A button nested deeper would be clicked in the wrong place.
    const engine::Vec3 at = button->gameObject()->transform.localPosition +
                            button->gameObject()->parent()->transform.localPosition;
    // Converts canvas units to pixels with the scale, then to a fraction of the screen counted
    // from the centre. For example, 100 units at scale 2 on a screen 1000 pixels wide give 0.5 +
    // 200 / 1000 = 0.7.
    const float vx = 0.5f + at.x * scale / static_cast<float>(game.runtime().screenWidth());
    const float vy = 0.5f + at.y * scale / static_cast<float>(game.runtime().screenHeight());
    const std::string x = std::to_string(vx);
    const std::string y = std::to_string(vy);
    // The script presses at 0.05 s and releases at 0.1 s. The 0.3 s run afterwards cover both, so
    // the answer is in when Click returns.
    game.Play("0.05 down " + x + " " + y + "\n0.1 up " + x + " " + y + "\n");
    game.Seconds(0.3f);
  }
  void ShowComment() { host->bridge().GetInstance(DesktopHost::kWebViewPlugin).Call("ShowComment"); }
};

TEST_F(RatingDialogTest, NotNowClosesTheDialog) {
  ShowComment();
  game.Frames(2);
  ASSERT_TRUE(host->ratingDialog().visible());
  // A second request while it is open does not stack a second dialog.
  ShowComment();
  // timesShown counts openings, not requests, so it stays at 1 here and reaches 2 only when the
  // dialog is asked for after being closed.
  EXPECT_EQ(host->ratingDialog().timesShown(), 1);
  Click(host->ratingDialog().laterButton());
  EXPECT_FALSE(host->ratingDialog().visible());
  EXPECT_EQ(host->ratingDialog().lastAnswer(), engine::RatingAnswer::Later);
  EXPECT_TRUE(host->openedPages().empty());
}

TEST_F(RatingDialogTest, RateNowOpensTheRatingPage) {
  ShowComment();
  game.Frames(2);
  Click(host->ratingDialog().rateButton());
  EXPECT_FALSE(host->ratingDialog().visible());
  EXPECT_EQ(host->ratingDialog().lastAnswer(), engine::RatingAnswer::Rate);
  // An ASSERT, since the next line indexes the list. The page is the ratingUrl that SetUp stored.
  ASSERT_EQ(host->openedPages().size(), 1u);
  EXPECT_EQ(host->openedPages()[0], "https://example.org/rate-kestrel");
  // It can be asked again later.
  ShowComment();
  EXPECT_TRUE(host->ratingDialog().visible());
  EXPECT_EQ(host->ratingDialog().timesShown(), 2);
}

TEST_F(RatingDialogTest, APressBesideTheButtonsLeavesTheDialogOpen) {
  ShowComment();
  game.Frames(2);
  // Presses at the middle of the width and 0.45 of the height away from the centre. Such a press
  // neither closes the dialog nor counts as an answer.
  game.Play("0.05 down 0.5 0.95\n0.1 up 0.5 0.95\n");
  game.Seconds(0.3f);
  EXPECT_TRUE(host->ratingDialog().visible());
  EXPECT_EQ(host->ratingDialog().lastAnswer(), engine::RatingAnswer::None);
}

TEST_F(DesktopHostTest, WebViewsTakeOnlyWebAddresses) {
  testing_support::HeadlessGame game({.dataDir = dir.str()});
  DesktopHost host(game.runtime());
  auto plugin = host.bridge().GetInstance(DesktopHost::kWebViewPlugin);
  plugin.Call("openWebView", {std::string("https://example.org/help"), std::string("Help")});
  // Refused for its scheme; the next one has a web scheme but a space in the host name. A refused
  // address throws before it is recorded, so the list below holds just the first.
  EXPECT_THROW(plugin.Call("openWebView", {std::string("file:///etc/passwd"), std::string("x")}), HostError);
  EXPECT_THROW(plugin.Call("openWebView", {std::string("https://a b"), std::string("x")}), HostError);
  ASSERT_EQ(host.openedPages().size(), 1u);
  EXPECT_EQ(host.openedPages()[0], "https://example.org/help");
}

TEST_F(DesktopHostTest, TheStoredScheduleIsListedAtTheHostClock) {
  // Fixes the zone because the expected listing is in local time, and the +01:00 of clockStart
  // then equals the local time used below.
  host_test::ScopedTimeZone tz(host_test::kBerlin);
  std::ostringstream empty;
  EXPECT_EQ(engine::PrintNotificationSchedule(dir.str(), empty), 0);
  EXPECT_NE(empty.str().find("no notifications scheduled"), std::string::npos) << empty.str();
  EXPECT_FALSE(fs::exists(settingsPath)) << "listing writes nothing";

  host_test::WriteFile(settingsPath, R"({"clockStart": "2027-01-04T10:00:00+01:00"})");
  {
    testing_support::HeadlessGame game({.dataDir = dir.str()});
    DesktopHost host(game.runtime());
    // The clock runs on from clockStart, so the test can give only a lower bound and some slack.
    const auto sinceStart = host.Now() - Local("2027-01-04 10:00:00");
    EXPECT_GE(sinceStart, 0s) << "the clock starts at clockStart";
    EXPECT_LT(sinceStart, 30s);
    auto& service = host.notifications();
    service.RegisterNotificationChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    service.SendNotification({"Weekly", "Come back", "icon_push_1", "icon_push_0", Local("2026-12-21 20:00:00"),
                              std::chrono::seconds(7 * 24h)},
                             "channel_id");
  }
  std::ostringstream out;
  // The listing gets just the directory and has to find clockStart in the settings itself. Seen
  // from 4 January 10:00, the weekly turns of 21 and 28 December are past, which leaves 20:00 the
  // same day.
  EXPECT_EQ(engine::PrintNotificationSchedule(dir.str(), out), 0);
  EXPECT_NE(out.str().find("Mon 2027-01-04 20:00:00  weekly        Weekly | Come back"), std::string::npos)
      << out.str();

  host_test::WriteFile((dir.path() / "notifications.json").string(), "not json");
  std::ostringstream damaged;
  // A damaged schedule gives exit value 1, and the listing leaves the file where it is.
  EXPECT_EQ(engine::PrintNotificationSchedule(dir.str(), damaged), 1);
  EXPECT_NE(damaged.str().find("damaged"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir.path() / "notifications.json"));
}

}  // namespace
