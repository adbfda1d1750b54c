// The shooter's screens as a player sees them, headless: on the home screen, in play, on the
// game over and in the store nothing a player reads or taps lies over another control or off
// the screen, the red-envelope widget included; the store names every skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "reward/red_envelope_manager.h"
#include "scenes/scene_registry.h"
#include "scenes/shooter_scene.h"
#include "shooter_scene_env.h"
#include "ui/game_panels.h"
#include "ui/level_panel.h"
#include "ui/store_panel.h"

namespace shooter_test {
namespace {

// A control's rectangle on the screen, in pixels.
struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const Box& o) const { return x0 >= o.x0 - 0.5f && y0 >= o.y0 - 0.5f && x1 <= o.x1 + 0.5f && y1 <= o.y1 + 0.5f; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x0 << ", " << b.y0 << ") - (" << b.x1 << ", " << b.y1 << ")";
}

Box ScreenBox(const engine::GameObject* object) {
  const auto* graphic = object->GetComponent<engine::Graphic>();
  engine::Canvas* canvas = graphic ? graphic->canvas() : nullptr;
  if (!canvas) {
    ADD_FAILURE() << object->name() << " is drawn on no canvas";
    return {};
  }
  const auto corners = engine::UI::RectCorners(object->transform, *canvas);
  const engine::Vec2 a = engine::UI::CanvasToScreen(*canvas, {corners[0].x, corners[0].y});
  const engine::Vec2 b = engine::UI::CanvasToScreen(*canvas, {corners[2].x, corners[2].y});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Box Screen() {
  return {0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

// The drawn, active controls below root (texts, pictures, buttons), without the named ones.
std::vector<const engine::GameObject*> Drawn(const engine::GameObject* root, const std::vector<std::string>& except = {}) {
  std::vector<const engine::GameObject*> out;
  std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& object) {
    if (!object.activeSelf() || std::find(except.begin(), except.end(), object.name()) != except.end()) return;
    if (object.GetComponent<engine::Graphic>()) out.push_back(&object);
    for (const auto& child : object.children()) walk(*child);
  };
  walk(*root);
  return out;
}

// The red-envelope button showing now.
const engine::GameObject* EnvelopeButton() {
  for (const engine::GameObject* button : {Red()->getCash, Red()->getAD})
    if (button && button->activeInHierarchy()) return button;
  return nullptr;
}

void ExpectClearOf(const engine::GameObject* widget, const std::vector<const engine::GameObject*>& others) {
  const Box box = ScreenBox(widget);
  EXPECT_TRUE(box.Inside(Screen())) << widget->name() << " " << box;
  for (const engine::GameObject* other : others)
    EXPECT_FALSE(box.Overlaps(ScreenBox(other))) << widget->name() << " " << box << " covers " << other->name() << " "
                                                 << ScreenBox(other);
}

class ShooterLayout : public ShooterScene {
 protected:
  void StartShooter() {
    scenes::RegisterAll();
    scenes::Start(scenes::kShooterScene);
    ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home) && Red() && Red()->widgetVisible(); }));
    game().Seconds(1.0f);
  }
};

TEST_F(ShooterLayout, TheEnvelopeWidgetLeavesTheHomeScreenAndThePlayControlsClear) {
  ASSERT_NO_FATAL_FAILURE(StartShooter());
  const engine::GameObject* home = Ui()->m_Home->gameObject();
  const engine::GameObject* button = EnvelopeButton();
  ASSERT_NE(button, nullptr);
  // At home it sits in the top bar, over nothing but the bar.
  std::vector<const engine::GameObject*> homeControls = Drawn(home->Find("Top"), {"Bar"});
  for (const char* part : {"Title", "Buttons"})
    for (const engine::GameObject* control : Drawn(home->Find(part))) homeControls.push_back(control);
  ASSERT_GT(homeControls.size(), 8u);
  ExpectClearOf(button, homeControls);
  EXPECT_TRUE(ScreenBox(button).Inside(ScreenBox(home->Find("Top/Bar"))));
  // The gear's sound button folds out beside it, clear of it too.
  Tap(home->Find("Top/Settings/Gear"));
  game().Seconds(0.6f);
  const engine::GameObject* sound = Ui()->m_Home->m_SettingBtns->SoundButton();
  ASSERT_TRUE(sound && sound->activeInHierarchy());
  ExpectClearOf(button, Drawn(sound));
  Tap(home->Find("Top/Settings/Gear"));
  game().Seconds(0.6f);

  // In play it keeps off the board, the HUD, the next brick and the mission bar of level mode.
  ASSERT_NO_FATAL_FAILURE(EnterPlay());
  game().Seconds(1.0f);
  button = EnvelopeButton();
  ASSERT_NE(button, nullptr);
  const engine::GameObject* board = Board()->m_Scene.m_Content;
  ExpectClearOf(button, {board->Find("Well"), board->Find("Hud/Plate"), board->Find("Next")});
  const Box mission = ScreenBox(Board()->m_Scene.m_MissionText->gameObject());
  EXPECT_FALSE(ScreenBox(button).Overlaps(mission)) << ScreenBox(button) << " " << mission;

  // A tap on it presses the widget alone: the balance screen opens, no brick is shot.
  const auto bricks = [] {
    std::size_t n = 0;
    for (const auto& [column, list] : Board()->BricksDic()) n += list.size();
    return n;
  };
  ASSERT_EQ(Board()->State(), State::Handle);
  const std::size_t before = bricks();
  Tap(button);
  EXPECT_TRUE(Red()->MaskActiveself());
  EXPECT_EQ(bricks(), before);
}

TEST_F(ShooterLayout, BehindALevelsCardTheEnvelopeWidgetHasLeftTheHudClear) {
  ASSERT_NO_FATAL_FAILURE(StartShooter());
  Tap(Ui()->m_Home->gameObject()->Find("Buttons/Group/PlayLevels"));
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Level); }));
  game().Seconds(0.5f);
  const engine::GameObject* button = EnvelopeButton();
  ASSERT_NE(button, nullptr);
  const engine::GameObject* board = Board()->m_Scene.m_Content;
  ExpectClearOf(button, {board->Find("Hud/Plate"), board->Find("Well")});
}

TEST_F(ShooterLayout, TheGameOverCardsControlsDoNotOverlap) {
  ASSERT_NO_FATAL_FAILURE(StartShooter());
  ASSERT_NO_FATAL_FAILURE(EnterPlay());
  Board()->m_ContinueGame = 0;
  ASSERT_NO_FATAL_FAILURE(FillBoard());
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_GameOver); }, 15.0f));
  // The coin video's button shows whenever a video is ready (none is here).
  Ui()->m_GameOver->m_WatchMoneyBtn->SetActive(true);
  const engine::GameObject* card = Ui()->m_GameOver->gameObject()->Find("Card");
  std::vector<const engine::GameObject*> controls;
  for (const char* path : {"Restart", "Home", "Store", "WatchMoney", "Settings/Gear"}) {
    const engine::GameObject* control = card->Find(path);
    ASSERT_NE(control, nullptr) << path;
    if (control->activeInHierarchy()) controls.push_back(control);
  }
  const Box cardBox = ScreenBox(card);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    EXPECT_TRUE(ScreenBox(controls[i]).Inside(cardBox)) << controls[i]->name();
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(ScreenBox(controls[i]).Overlaps(ScreenBox(controls[j])))
          << controls[i]->name() << " " << ScreenBox(controls[i]) << " / " << controls[j]->name() << " "
          << ScreenBox(controls[j]);
  }
}

TEST_F(ShooterLayout, TheStoreNamesEverySkinAndItsEntriesFitTheCardApart) {
  ASSERT_NO_FATAL_FAILURE(StartShooter());
  Flow()->GameStore();
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Store); }));
  // The widget does not cover the store; it comes back when the store closes.
  EXPECT_FALSE(Red()->widgetVisible());
  StorePanel* store = Ui()->m_Store;
  ASSERT_EQ(store->m_SkinList.size(), 7u);
  const Box card = ScreenBox(store->gameObject()->Find("Card"));
  std::vector<std::string> names;
  std::vector<Box> entries;
  for (const auto& [type, skin] : store->m_SkinList) {
    ASSERT_NE(skin->m_Name, nullptr);
    const std::string name = skin->m_Name->text();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find("SKIN_"), std::string::npos) << name;
    names.push_back(name);
    // The entry's drawn parts: within the card, and together apart from every other entry's.
    Box whole = ScreenBox(skin->m_Name->gameObject());
    for (const engine::GameObject* part : Drawn(skin->gameObject())) {
      const Box b = ScreenBox(part);
      EXPECT_TRUE(b.Inside(card)) << name << ": " << part->name() << " " << b;
      whole = {std::min(whole.x0, b.x0), std::min(whole.y0, b.y0), std::max(whole.x1, b.x1), std::max(whole.y1, b.y1)};
    }
    for (const Box& other : entries) EXPECT_FALSE(whole.Overlaps(other)) << name << " " << whole << " / " << other;
    entries.push_back(whole);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  Flow()->CloseGameStore();
  EXPECT_TRUE(RunUntil([] { return Red()->widgetVisible() && !Ui()->m_Store->UIState(); }));
}

}  // namespace
}  // namespace shooter_test
