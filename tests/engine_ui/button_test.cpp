/*
 * Sends queued pointer events through a live runtime and checks what a button does with them:
 * clicks, pressed state, tint and listener order. Each test starts with a fresh runtime, event
 * system and canvas holding one button, whose first listener counts clicks. Queued input takes
 * effect when a frame is stepped, so the expectations on clicks and presses follow a step. Which
 * button gets a press depends on the graphics lying under the pointer, so some tests put an image
 * or a label over the button.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using engine::Vec2;

// 450 x 800 screen, canvas scale 1: canvas point (x, y) is screen (225 + x, 400 + y).
struct ButtonFixture : ::testing::Test {
  // Declared first because members are built in this order: the event system takes the runtime,
  // and the canvas object is created once both exist. The runtime is likewise destroyed last.
  engine::Runtime runtime{engine::RuntimeOptions{true, 1.0f / 60.0f, 1, 450, 800}};
  engine::EventSystem events{runtime};
  engine::Canvas* canvas = engine::CreateObject("Canvas")->AddComponent<engine::Canvas>();
  engine::Button* button = nullptr;
  int clicks = 0;

  void SetUp() override {
    engine::GameObject* obj = engine::CreateObject("Button", canvas->gameObject());
    obj->transform.sizeDelta = {100.0f, 50.0f};
    obj->AddComponent<engine::Image>();
    button = obj->AddComponent<engine::Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  void Pointer(engine::PointerAction action, Vec2 p) {
    runtime.input().QueuePointer(action, p.x, p.y);
    runtime.Step();
  }
  // The move to the release point gets its own frame, so the pointer is already there when the
  // release arrives.
  void Click(Vec2 down, Vec2 up) {
    Pointer(engine::PointerAction::Down, down);
    Pointer(engine::PointerAction::Move, up);
    Pointer(engine::PointerAction::Up, up);
  }
  // Created after the button under the same canvas, so it lies above it. At 300 x 300 it covers
  // the whole 100 x 50 button.
  engine::Image* Cover(bool raycastTarget) {
    engine::GameObject* o = engine::CreateObject("Cover", canvas->gameObject());
    o->transform.sizeDelta = {300.0f, 300.0f};
    auto* image = o->AddComponent<engine::Image>();
    image->raycastTarget = raycastTarget;
    return image;
  }
};

// Canvas point (5, 10), inside the button's reach of 50 sideways and 25 up or down.
const Vec2 kOnButton{230.0f, 410.0f};
// Canvas point (0, 200), well above the button's top edge at 25.
const Vec2 kOffButton{225.0f, 600.0f};

TEST_F(ButtonFixture, PressAndReleaseOverTheButtonClicksOnce) {
  Pointer(engine::PointerAction::Down, kOnButton);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(events.pressedButton(), button);
  Pointer(engine::PointerAction::Up, kOnButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());
  // Idle frames after the release must not repeat the click.
  runtime.RunFrames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, ReleaseElsewhereOrPressElsewhereDoesNotClick) {
  Click(kOnButton, kOffButton);
  EXPECT_EQ(clicks, 0);
  Click(kOffButton, kOnButton);
  EXPECT_EQ(clicks, 0);
  // Press and release inside one frame still counts.
  runtime.input().QueuePointer(engine::PointerAction::Down, kOnButton.x, kOnButton.y);
  // No frame runs between the two events, so the event system has to work through the queue in
  // order rather than look at the pointer's final state.
  runtime.input().QueuePointer(engine::PointerAction::Up, kOnButton.x, kOnButton.y);
  runtime.RunFrames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, ImagesAboveBlockOnlyWhenTheyAreRaycastTargets) {
  engine::Image* cover = Cover(false);
  Click(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 1);
  // The same cover now takes the press, so the count stays at 1 until the cover is deactivated.
  cover->raycastTarget = true;
  Click(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 1);
  cover->gameObject()->SetActive(false);
  Click(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, ChildLabelPassesTheClickToItsButton) {
  engine::GameObject* label = engine::CreateObject("Label", button->gameObject());
  // As large as the button, so the press lands on the label and must be handed up to the parent.
  label->transform.sizeDelta = {100.0f, 50.0f};
  label->AddComponent<engine::Text>()->SetText("OK");
  Click(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, NotInteractableOrInactiveButtonsDoNotClick) {
  button->interactable = false;
  Click(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  // Deactivated between press and release.
  Pointer(engine::PointerAction::Down, kOnButton);
  // The press was accepted while the button was active, so this checks the state at release, not
  // at press.
  button->gameObject()->SetActive(false);
  Pointer(engine::PointerAction::Up, kOnButton);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, TintShowsPressedAndDisabledStates) {
  auto* image = button->gameObject()->GetComponent<engine::Image>();
  Pointer(engine::PointerAction::Down, kOnButton);
  EXPECT_EQ(image->stateTint(), button->pressedColor);
  Pointer(engine::PointerAction::Up, kOnButton);
  EXPECT_EQ(image->stateTint(), button->normalColor);
  button->interactable = false;
  // The flag is a plain field, so the disabled tint is read after a frame has run.
  runtime.Step();
  EXPECT_EQ(image->stateTint(), button->disabledColor);
  EXPECT_EQ(image->color(), engine::Color::white());  // the graphic's own colour is untouched
}

TEST_F(ButtonFixture, ListenersRunInOrderAndAThrowingOneDoesNotStopTheRest) {
  std::vector<int> order;
  // Drops the fixture's counting listener, leaving the three below.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { order.push_back(1); });
  button->onClick.AddListener([] { throw std::runtime_error("boom"); });
  button->onClick.AddListener([&] {
    order.push_back(3);
    button->onClick.AddListener([&] { order.push_back(4); });  // runs from the next click on
  });
  Click(kOnButton, kOnButton);
  // The 3 shows that the exception was contained. The missing 4 shows that a listener added during
  // a click waits for the next one, although the list grew while it was being run.
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

}  // namespace
