// kestrel: the game's executable. Parses the command line, composes the engine, loads the
// first scene and runs frames in a window or headless. SIGTERM and SIGINT end a run like any
// quit (engine/app/quit_signals.h); bad option values are refused naming the flag and its range.
#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/analytics/desktop_analytics.h"
#include "engine/composite/engine.h"
#include "engine/core/screen_size.h"
#include "engine/host/desktop_host.h"
#include "engine/input/input_script.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/render/renderer.h"
#include "scenes/scene_registry.h"

namespace {

// The longest run --seconds asks for: a year of game time.
constexpr double kMaxRunSeconds = 365.0 * 24 * 3600;
// Window sides the command line accepts, in pixels.
constexpr int kMinWindowSide = 100;
constexpr int kMaxWindowSide = 8192;

// A whole number from min to max in plain decimal digits; the message names the range.
CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
  const std::string range = std::to_string(min) + " to " + std::to_string(max);
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc() || stop != end || value < min || value > max)
          return "expects a whole number from " + range + ", not \"" + engine::LogExcerpt(text) + "\"";
        return {};
      },
      range);
}

// Seconds from 0 to max.
CLI::Validator Seconds(double max) {
  const std::string range = "0 to " + std::to_string(static_cast<long long>(max));
  return CLI::Validator(
      [max, range](std::string& text) -> std::string {
        double value = 0.0;
        const char* end = text.data() + text.size();
        auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value) || value < 0.0 || value > max)
          return "expects a number of seconds from " + range + ", not \"" + engine::LogExcerpt(text) + "\"";
        return {};
      },
      range + " s");
}

struct Options {
  bool headless = false;
  int frames = 0;
  double seconds = 0.0;
  std::string screenshot;
  std::string script;
  std::string dataDir;
  std::uint64_t seed = 0;
  std::string scene;
  int width = engine::kDefaultScreenWidth;
  int height = engine::kDefaultScreenHeight;
  bool notifications = false;
  std::string caFile;
  bool drawEveryFrame = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  CLI::App cli{"Kestrel: a number-merge brick shooter and classic 2048"};
  cli.add_flag("--headless", opt.headless, "Draw offscreen: no window, no sound");
  cli.add_option("--frames", opt.frames, "Stop after N frames")->check(WholeNumber(0, INT_MAX));
  cli.add_option("--seconds", opt.seconds, "Stop after S seconds of game time")->check(Seconds(kMaxRunSeconds));
  cli.add_option("--screenshot", opt.screenshot, "Save the last frame as a PNG file");
  cli.add_option("--script", opt.script, "Replay an input script")->check(CLI::ExistingFile);
  cli.add_option("--data-dir", opt.dataDir, "Folder for the save, the log and the schedules");
  cli.add_option("--seed", opt.seed, "Seed for the random numbers")->check(WholeNumber(0, UINT64_MAX));
  cli.add_option("--scene", opt.scene, "Scene to start in (default: " + scenes::DefaultScene() + ")");
  cli.add_option("--width", opt.width, "Window width in pixels")->check(WholeNumber(kMinWindowSide, kMaxWindowSide));
  cli.add_option("--height", opt.height, "Window height in pixels")->check(WholeNumber(kMinWindowSide, kMaxWindowSide));
  cli.add_flag("--notifications", opt.notifications, "List the local-notification schedule and exit");
  cli.add_option("--ca-file", opt.caFile, "Trust only this CA (PEM) for HTTPS, e.g. the devserver's <data>/tls/ca.pem")
      ->check(CLI::ExistingFile);
  cli.add_flag("--draw-every-frame", opt.drawEveryFrame,
               "Headless: draw every frame, as a window does (otherwise only frames that are read)");
  CLI11_PARSE(cli, argc, argv);

  if (opt.notifications) return engine::PrintNotificationSchedule(opt.dataDir, std::cout);

  if (opt.headless) {
    // No display is touched headless; sound is off.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  engine::EngineOptions eo;
  eo.headless = opt.headless;
  eo.width = opt.width;
  eo.height = opt.height;
  eo.dataDir = opt.dataDir;
  eo.seed = opt.seed;
  eo.drawEveryFrame = opt.drawEveryFrame;
  eo.quitOnSignals = true;
  engine::Engine eng(eo);
  if (!opt.caFile.empty()) engine::HttpClient::SetCaBundle(opt.caFile);
  if (!eng.renderer().ok() && !opt.headless) {
    engine::Log::Error("kestrel: no window could be opened; run with --headless where no display exists");
    return 1;
  }

  // The desktop stand-in for the phone's host application (bridge, notifications, focus), and
  // the outside analytics SDKs beside it (the host's RangersAppLog class among them).
  engine::DesktopHost host(eng.runtime());
  engine::analytics::DesktopAnalytics analytics({.dataDir = opt.dataDir, .bridge = &host.bridge()});

  scenes::RegisterAll();
  const std::string first = opt.scene.empty() ? scenes::DefaultScene() : opt.scene;
  if (!scenes::Exists(first)) {
    std::cerr << "kestrel: unknown scene '" << first << "'; known: " << scenes::KnownScenes() << '\n';
    return 2;
  }
  if (!scenes::CheckStartup()) return 1;
  scenes::Start(first);

  std::unique_ptr<engine::InputScriptPlayer> player;
  if (!opt.script.empty()) {
    std::optional<engine::InputScript> script = engine::InputScript::Load(opt.script);
    if (!script) {
      std::cerr << "kestrel: cannot read script " << opt.script << '\n';
      return 2;
    }
    player = std::make_unique<engine::InputScriptPlayer>(
        eng.runtime(), std::move(*script), [&eng](const std::string& file) { eng.renderer().RequestScreenshot(file); },
        [&host](const engine::ScriptEvent& message) {
          host.bridge().SendMessageToGame(message.target, message.method, message.text);
        });
  }

  if (opt.headless) {
    eng.RunHeadless(opt.frames, opt.seconds);
  } else {
    eng.RunWindowed(opt.frames, opt.seconds);
  }

  const bool saved = opt.screenshot.empty() || eng.renderer().SavePNG(opt.screenshot);
  // The scene objects go while the host and the analytics stand-ins still serve them, so the
  // calls they make on their way out (the trackers' pause) are kept.
  player.reset();
  eng.runtime().DestroyAllObjects();
  return saved ? 0 : 1;
}
