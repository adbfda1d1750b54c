// InputField: focus by pointer, typed text, Backspace and Return, limits and content types.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace {

using engine::Vec2;

// 450 x 800 screen, canvas scale 1: canvas point (x, y) is screen (225 + x, 400 + y).
struct InputFieldFixture : ::testing::Test {
  engine::Runtime runtime{engine::RuntimeOptions{true, 1.0f / 60.0f, 1, 450, 800}};
  engine::Canvas* canvas = engine::CreateObject("Canvas")->AddComponent<engine::Canvas>();
  engine::InputField* field = nullptr;
  engine::Text* shown = nullptr;
  engine::Text* placeholder = nullptr;
  // Text handed to the last onEndEdit call, empty until an edit ends.
  std::string ended;

  void SetUp() override {
    engine::GameObject* obj = engine::CreateObject("Field", canvas->gameObject());
    obj->transform.sizeDelta = {200.0f, 50.0f};
    obj->AddComponent<engine::Image>();
    engine::GameObject* text = engine::CreateObject("Text", obj);
    shown = text->AddComponent<engine::Text>();
    // Neither text may catch the pointer, so a press inside the field reaches the image on the
    // field's own object.
    shown->raycastTarget = false;
    placeholder = engine::CreateObject("Placeholder", obj)->AddComponent<engine::Text>();
    placeholder->raycastTarget = false;
    field = obj->AddComponent<engine::InputField>();
    field->textComponent = shown;
    field->placeholder = placeholder;
    field->onEndEdit = [this](const std::string& entry) { ended = entry; };
    // One frame runs with the references in place before a test sends input.
    runtime.Step();
  }
  // Press and release fall in separate frames, as with a real tap.
  void Press(Vec2 p) {
    runtime.input().QueuePointer(engine::PointerAction::Down, p.x, p.y);
    runtime.Step();
    runtime.input().QueuePointer(engine::PointerAction::Up, p.x, p.y);
    runtime.Step();
  }
  void Type(const std::string& text) {
    runtime.input().QueueText(text);
    runtime.Step();
  }
  // The release is sent too, so that calling this again for the same key counts as a new press.
  void Key(engine::Key key) {
    runtime.input().QueueKey(key, true);
    runtime.Step();
    runtime.input().QueueKey(key, false);
    runtime.Step();
  }
};

// Canvas point (5, 5), inside the 200 x 50 field. The other point, (0, 300), is far above it.
const Vec2 kOnField{230.0f, 405.0f};
const Vec2 kOffField{225.0f, 700.0f};

TEST_F(InputFieldFixture, TypesOnlyWhileFocusedAndEndsOnAPressElsewhere) {
  Type("ignored");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(placeholder->gameObject()->activeSelf());

  Press(kOnField);
  EXPECT_TRUE(field->isFocused());
  EXPECT_FALSE(placeholder->gameObject()->activeSelf());
  Type("张三");
  Type("a\nb\t");  // line breaks and control characters are dropped
  EXPECT_EQ(field->text(), "张三ab");
  // The first two remove b and a, one byte each, which leaves the two Chinese characters.
  Key(engine::Key::Backspace);
  Key(engine::Key::Backspace);
  Key(engine::Key::Backspace);  // a whole three-byte character
  EXPECT_EQ(field->text(), "张");
  // Finding the character at position 0 is a starts-with test. The shown text may carry a caret
  // behind the content while the field is focused, so equality is checked only after editing ends.
  EXPECT_EQ(shown->text().rfind("张", 0), 0u);

  Press(kOffField);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "张");
  EXPECT_EQ(shown->text(), "张");  // no caret once editing ended

  // Focusing again keeps the earlier text, so x is appended to it, and Return then ends the edit
  // as a press elsewhere does.
  Press(kOnField);
  Type("x");
  Key(engine::Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "张x");
}

TEST_F(InputFieldFixture, DigitsOnlyAndTheCharacterLimit) {
  field->contentType = engine::InputContentType::IntegerNumber;
  field->characterLimit = 11;
  // Filtering comes before the limit. The input holds 13 digits, of which the first 11 stay.
  // Cutting the raw text to 11 characters first would leave just 9 digits.
  field->SetText("138-0013 8000 99");
  EXPECT_EQ(field->text(), "13800138000");
  Press(kOnField);
  // The field is already full, so even a permitted digit is dropped.
  Type("7");
  EXPECT_EQ(field->text(), "13800138000");
  field->SetText("");
  EXPECT_EQ(field->text(), "");
}

}  // namespace
