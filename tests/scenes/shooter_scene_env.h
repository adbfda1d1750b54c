// Shared pieces of the shooter's scenario tests: the game started headless from the packaged
// configurations with no configuration server, driven the way a player drives it.
//
//   shooter_test::ShooterScene             fixture; EditGameConfig(entry) changes every entry of the
//                                          packaged game configuration before the game is made
//                                          (the default: no ad fills, no runtime switch is asked)
//     game()                               the HeadlessGame
//     RunUntil(done, seconds)              frames until done(), at most seconds of game time (or
//                                          15 s of real time), paced while transfers are in flight
//     Tap(object)                          press and release at the centre of a control's rectangle
//     Key(name)                            a key pressed and released, two frames
//     EnterPlay()                          from the shooter scene's home screen into play (the
//                                          tutorial shot is fired when it shows)
//     FillBoard()                          the board sinks fast until it asks for the end of the game
//     MergeInFirstColumn(value, settled)   every brick drawn is value; two of them shot into the
//                                          first column merge (after each shot, frames until the
//                                          board aims again or settled() holds)
//     ads()                                the desktop ad network's driver (made at first use)
//   shooter_test::Shown(panel)             open and not fading
//   shooter_test::Ui(), Board(), Data(), Flow(), Red()
//   shooter_test::MaxAdEntry()             the test "max" ad entry (support/ad_driver.h) as JSON
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "config/config_test_env.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "flow/game_manager.h"
#include "player/game_data_manager.h"
#include "reward/red_envelope_manager.h"
#include "shooter/game_play_manager.h"
#include "shooter/next.h"
#include "support/ad_driver.h"
#include "support/engine_fixture.h"
#include "ui/game_show.h"
#include "ui/game_ui_manager.h"

namespace shooter_test {

using State = GamePlayManager::GameState;

inline bool Shown(const GameShow* panel) { return panel && panel->UIState() && !panel->Tweener(); }
inline GameUIManager* Ui() { return GameUIManager::Instance(); }
inline GamePlayManager* Board() { return GamePlayManager::Instance(); }
inline GameDataManager* Data() { return GameDataManager::Instance(); }
inline GameManager* Flow() { return GameManager::Instance(); }
inline tovar::RedEnvelopeManager* Red() { return tovar::RedEnvelopeManager::Instance; }

inline nlohmann::json MaxAdEntry() { return testing_support::TestMaxAdConfig().ToJson(); }

class ShooterScene : public ::testing::Test {
 protected:
  void SetUp() override {
    config_test::ResetConfigState();
    // The packaged configuration; the server address answers nothing.
    nlohmann::json app =
        nlohmann::json::parse(config_test::ReadFile(config_test::PackagedAssets() / "Configs" / "AppConfig.json"));
    for (auto& entry : app["localizedConfigs"]) entry["configURL"] = "http://127.0.0.1:9/config?version={0}&time={1}";
    assets_.WriteAppConfig(app.dump(2));
    nlohmann::json gameConfig = nlohmann::json::parse(
        config_test::ReadFile(config_test::PackagedAssets() / "Configs" / "GameConfig" / "GameConfig.json"));
    for (auto& entry : gameConfig["configs"]) EditGameConfig(entry);
    assets_.WriteGameConfig(gameConfig.dump(2));
    game_.emplace(options_);
  }
  void TearDown() override {
    ads_.reset();
    game_.reset();
    config_test::ResetConfigState();
  }

  // No ad fills here (and no runtime switch is asked): every ad point takes its no-video path.
  virtual void EditGameConfig(nlohmann::json& entry) {
    for (auto& ad : entry["adConfigs"]) {
      ad["desktopNetwork"]["fillRate"] = 0.0;
      ad["desktopNetwork"]["switchUrl"] = "";
    }
  }

  testing_support::HeadlessGame& game() { return *game_; }

  // Paced as a real run paces frames while a transfer is in flight (a configuration request
  // that fails takes real time, however loaded the machine).
  bool RunUntil(const std::function<bool()>& done, float seconds = 10.0f) { return game().RunUntil(done, seconds); }

  // A tap at the centre of a control's rectangle, as a player's finger gives it.
  void Tap(const engine::GameObject* target) {
    ASSERT_NE(target, nullptr);
    auto* graphic = target->GetComponent<engine::Graphic>();
    ASSERT_NE(graphic, nullptr);
    engine::Canvas* canvas = graphic->canvas();
    const auto corners = engine::UI::RectCorners(target->transform, *canvas);
    const engine::Vec2 px =
        engine::UI::CanvasToScreen(*canvas, {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    const float vx = px.x / static_cast<float>(engine::Screen::width());
    const float vy = px.y / static_cast<float>(engine::Screen::height());
    std::ostringstream script;
    script << "0.0 down " << vx << " " << vy << "\n0.1 up " << vx << " " << vy << "\n";
    game().Play(script.str());
    game().Seconds(0.2f);
  }
  void Key(const char* name) {
    game().Play(std::string("0.0 key ") + name + "\n");
    game().Frames(2);
  }

  void EnterPlay() {
    ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
    Flow()->ChooseGame(1);
    ASSERT_TRUE(RunUntil([] { return Board()->State() == State::CourseHandle || Board()->State() == State::StartWait; }));
    Key("space");
    ASSERT_TRUE(RunUntil([] { return Board()->State() == State::Handle; }));
  }

  void MergeInFirstColumn(int value, const std::function<bool()>& settled) {
    Data()->m_ValueList = {{value, 1}};
    Board()->m_Scene.m_Next->Init(2, value);
    for (int shot = 0; shot < 2; ++shot) {
      Key("a");
      Key("a");
      Key("space");
      RunUntil([&] { return Board()->State() == State::Handle || settled(); }, 3.0f);
    }
  }

  void FillBoard() {
    Data()->m_DownSpeed = 60.0f;
    ASSERT_TRUE(RunUntil([] { return Board()->State() == State::ContinueWait || Board()->State() == State::GameOver; },
                         30.0f));
  }

  testing_support::AdDriver& ads() {
    if (!ads_) ads_.emplace(game());
    return *ads_;
  }

  testing_support::HeadlessOptions options_;
  config_test::TestAssets assets_;
  std::optional<testing_support::HeadlessGame> game_;
  std::optional<testing_support::AdDriver> ads_;
};

}  // namespace shooter_test
