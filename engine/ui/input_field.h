// engine/ui/input_field: a one-line text entry on a UI rectangle.
//
//   auto* field = obj->AddComponent<engine::InputField>();   obj needs a raycast-target Graphic
//   field->textComponent        the Text that shows the entry (and a caret while focused)
//   field->placeholder          optional Text shown while the entry is empty and not focused
//   field->characterLimit       most characters (code points) kept; 0 = no limit
//   field->contentType          Standard, or IntegerNumber (digits only)
//   field->text() / SetText(s)  the entry (UTF-8); SetText applies the content type and the limit
//   field->isFocused(), ActivateInputField(), DeactivateInputField()
//   field->onEndEdit            called with the entry when editing ends (focus lost, Return)
// A press on the field (the topmost raycast target under the pointer is the field's object or
// below it) focuses it; a press anywhere else ends editing. While focused, the frame's typed
// text (Input::inputString) is appended, Backspace removes the last character and Return ends
// editing. Line breaks and control characters are never kept.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"

namespace engine {

class Text;

enum class InputContentType { Standard, IntegerNumber };

class InputField : public Behaviour<InputField> {
 public:
  Text* textComponent = nullptr;
  Text* placeholder = nullptr;
  int characterLimit = 0;
  InputContentType contentType = InputContentType::Standard;
  std::function<void(const std::string&)> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void Start() override { Refresh(); }
  void Update() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Append(std::string_view typed);
  void Refresh();
  std::string text_;
  bool focused_ = false;
  float caretTime_ = 0.0f;
};

}  // namespace engine
