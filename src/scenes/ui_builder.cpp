#include "scenes/ui_builder.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace scenes {

engine::GameObject* MakeCanvas(const std::string& name, engine::Vec2 reference, float matchWidthOrHeight,
                               int sortOrder) {
  engine::GameObject* obj = engine::CreateObject(name);
  auto* canvas = obj->AddComponent<engine::Canvas>();
  canvas->sortOrder = sortOrder;
  auto* scaler = obj->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = reference;
  scaler->matchWidthOrHeight = matchWidthOrHeight;
  canvas->RefreshRect();
  return obj;
}

engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vec3 pos, engine::Vec2 size) {
  engine::GameObject* obj = engine::CreateObject(name, parent);
  obj->transform.localPosition = pos;
  obj->transform.sizeDelta = size;
  return obj;
}

engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vec3 pos, engine::Vec2 size,
                         engine::Color colour, const std::string& spritePath) {
  auto* image = MakeRect(parent, name, pos, size)->AddComponent<engine::Image>();
  image->SetColor(colour);
  if (!spritePath.empty()) image->SetSprite(engine::Sprite::Load(spritePath));
  return image;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       engine::Color colour, engine::Vec3 pos, engine::Vec2 size, engine::TextAnchor alignment) {
  auto* label = MakeRect(parent, name, pos, size)->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->SetColor(colour);
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                           engine::Vec3 pos, engine::Vec2 size, engine::Color colour, std::function<void()> onClick) {
  engine::Image* background = MakeImage(parent, name, pos, size, colour);
  engine::GameObject* obj = background->gameObject();
  auto* button = obj->AddComponent<engine::Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  const int fontSize = static_cast<int>(size.y * 0.45f);
  MakeText(obj, "Text", label, fontSize, engine::Color::white(), {0, 0, 0}, size);
  return button;
}

}  // namespace scenes
