/*
 * Edits a line of UTF-8 text from the frame's input and mirrors it into the attached Text
 * controls. Update settles focus first, then applies Backspace, typed text, the caret and finally
 * Return, so characters typed in the same frame as Return still reach onEndEdit. Append does the
 * filtering, and Refresh makes the new state visible.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// The caret shows for half of each second while focused.
constexpr float kCaretPeriod = 1.0f;
constexpr const char* kCaret = "|";

// Length of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool Below(const GameObject* object, const GameObject* ancestor) {
  for (; object; object = object->parent())
    if (object == ancestor) return true;
  return false;
}

}  // namespace

void InputField::SetText(const std::string& text) {
  text_.clear();
  Append(text);
  Refresh();
}

// Counts the characters already held by hopping from lead byte to lead byte, so a two-byte letter
// uses up one of characterLimit. A rejected sequence is skipped whole and the ones after it are
// still tried.
void InputField::Append(std::string_view typed) {
  int count = 0;
  for (std::size_t i = 0; i < text_.size(); i += SequenceLength(static_cast<unsigned char>(text_[i]))) ++count;
  for (std::size_t i = 0; i < typed.size();) {
    const auto lead = static_cast<unsigned char>(typed[i]);
    const std::size_t length = std::min(SequenceLength(lead), typed.size() - i);
    const bool control = length == 1 && (lead < 0x20 || lead == 0x7f);
    const bool allowed = contentType == InputContentType::IntegerNumber ? (length == 1 && lead >= '0' && lead <= '9') : !control;
    if (allowed && (characterLimit <= 0 || count < characterLimit)) {
      text_.append(typed.substr(i, length));
      ++count;
    }
    i += length;
  }
}

void InputField::ActivateInputField() {
  focused_ = true;
  caretTime_ = 0.0f;
  Refresh();
}

void InputField::DeactivateInputField() {
  // Keeps onEndEdit to one call per editing session, for example when OnDisable follows Return.
  if (!focused_) return;
  focused_ = false;
  Refresh();
  if (onEndEdit) onEndEdit(text_);
}

void InputField::Update() {
  if (Input::GetMouseButtonDown(0)) {
    const Graphic* hit = UI::Raycast(Input::mousePosition());
    if (hit && Below(hit->gameObject(), gameObject())) {
      if (!focused_) ActivateInputField();
    } else {
      DeactivateInputField();
    }
  }
  if (!focused_) return;
  if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a whole character goes.
    std::size_t at = text_.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) --at;
    text_.erase(at);
  }
  Append(Input::inputString());
  // Wraps within one period: 0.9 + 0.2 becomes 0.1, which shows the caret again.
  caretTime_ = std::fmod(caretTime_ + Time::unscaledDeltaTime(), kCaretPeriod);
  Refresh();
  if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Refresh() {
  const bool caret = focused_ && caretTime_ < kCaretPeriod / 2;
  if (textComponent) textComponent->SetText(caret ? text_ + kCaret : text_);
  if (placeholder) placeholder->gameObject()->SetActive(text_.empty() && !focused_);
}

void InputField::RemapReferences(const CloneMap& map) {
  textComponent = map.Map(textComponent);
  placeholder = map.Map(placeholder);
}

}  // namespace engine
