/*
 * Assembles UI objects in layers: a bare rectangle gets an image or a text, and a button is an
 * image with a button component and, where wanted, a label as its child. The skin variants go
 * through SkinSprite, which looks pictures up in the default skin's folder and copes with a
 * missing one. The helpers keep no state of their own; the object makers hand back plain pointers
 * into the scene tree, so a parent has to be built before its children.
 */
#include "scenes/ui_builder.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/resources/resources.h"
#include "engine/ui/sprite.h"
#include "scenes/fill_canvas.h"
#include "ui/keyboard_navigator.h"

namespace scenes {

engine::GameObject* MakeCanvas(const std::string& name, engine::Vec2 reference, float matchWidthOrHeight,
                               int sortOrder) {
  engine::GameObject* obj = engine::CreateObject(name);
  auto* canvas = obj->AddComponent<engine::Canvas>();
  canvas->sortOrder = sortOrder;
  auto* scaler = obj->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = reference;
  scaler->matchWidthOrHeight = matchWidthOrHeight;
  // The rectangle is worked out last, once the scaler holds its reference size and match.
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
  // An empty path leaves a plain rectangle in the given colour, which is what MakeButton and
  // MakeVeil use.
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
  // Labels take no touches, so a tap on a button's text lands on the image behind it.
  label->raycastTarget = false;
  return label;
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                           engine::Vec3 pos, engine::Vec2 size, engine::Color colour, std::function<void()> onClick) {
  engine::Image* background = MakeImage(parent, name, pos, size, colour);
  engine::GameObject* obj = background->gameObject();
  auto* button = obj->AddComponent<engine::Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  // The fraction is cut off: a button 90 high gets a label of size 40.
  const int fontSize = static_cast<int>(size.y * 0.45f);
  MakeText(obj, "Text", label, fontSize, engine::Color::white(), {0, 0, 0}, size);
  return button;
}

engine::GameObject* MakeFitCanvas(const std::string& name, int sortOrder) {
  engine::GameObject* obj = MakeCanvas(name, kCanvasSize, 0.0f, sortOrder);
  obj->GetComponent<engine::CanvasScaler>()->screenMatchMode = engine::ScreenMatchMode::Expand;
  // MakeCanvas has already worked out the rectangle under the scaler's earlier mode, so it has to
  // be refreshed after the switch to Expand.
  obj->GetComponent<engine::Canvas>()->RefreshRect();
  return obj;
}

std::shared_ptr<engine::Sprite> SkinSprite(const std::string& name) {
  const std::string path = std::string(kDefaultSkinFolder) + name;
  // The check comes before the load so that a missing picture yields nullptr, which
  // MakeSpriteImage passes on as no sprite.
  if (!engine::Resources::Exists(path)) return nullptr;
  return engine::Sprite::Load(path);
}

engine::Image* MakeSpriteImage(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                               engine::Vec3 pos, engine::Vec2 size, engine::Color tint) {
  engine::Image* image = MakeImage(parent, name, pos, size, tint);
  image->SetSprite(SkinSprite(sprite));
  return image;
}

engine::Text* Bold(engine::Text* text) {
  text->fontStyle = engine::FontStyle::Bold;
  return text;
}

engine::Button* MakeSpriteButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                                 const std::string& label, engine::Vec3 pos, engine::Vec2 size,
                                 std::function<void()> onClick) {
  engine::Image* background = MakeSpriteImage(parent, name, sprite, pos, size);
  engine::GameObject* obj = background->gameObject();
  auto* button = obj->AddComponent<engine::Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  if (!label.empty()) {
    // The label box leaves 18 units free at each side and sits 4 above the middle: a button of 300
    // x 100 gets a box of 264 x 84 and a largest font size of 40.
    engine::Text* text = Bold(MakeText(obj, "Text", label, static_cast<int>(size.y * 0.4f), engine::Color::white(),
                                       {0, 4, 0}, {size.x - 36.0f, size.y - 16.0f}));
    // One line, shrunk to the button's width: a wrapped label runs over the button's edges.
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 14;
    text->resizeTextMaxSize = static_cast<int>(size.y * 0.4f);
  }
  return button;
}

engine::Button* MakeIconButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                               const std::string& icon, engine::Vec3 pos, engine::Vec2 size,
                               std::function<void()> onClick) {
  // The empty label keeps MakeSpriteButton from adding a text; the icon takes its place at 56
  // percent of the button, so 100 x 100 gives 56 x 56.
  engine::Button* button = MakeSpriteButton(parent, name, sprite, "", pos, size, std::move(onClick));
  engine::Image* glyph = MakeSpriteImage(button->gameObject(), "Icon", icon, {0, 3, 0}, size * 0.56f);
  glyph->raycastTarget = false;
  return button;
}

engine::Image* MakeVeil(engine::GameObject* parent, float alpha) {
  engine::Image* veil = MakeImage(parent, "Veil", {0, 0, 0}, kCanvasSize, {0.02f, 0.03f, 0.08f, alpha});
  // A canvas from MakeFitCanvas can be larger than kCanvasSize, so the fixed size alone could
  // leave its edges uncovered.
  veil->gameObject()->AddComponent<FillCanvas>();
  return veil;
}

void MakeTitleBricks(engine::GameObject* parent, float y, float side) {
  static constexpr int kDigits[] = {2, 0, 4, 8};
  static constexpr int kPictures[] = {2, 1024, 4, 8};  // the brick each digit sits on
  constexpr float kTilt = 6.0f;
  for (int i = 0; i < 4; ++i) {
    // The row is centred on x = 0 with gaps of 6: for a side of 100 the bricks sit at -159, -53,
    // 53 and 159. The digit is a child of its brick and so tilts with it.
    engine::Image* brick = MakeSpriteImage(parent, "Brick" + std::to_string(i), std::to_string(kPictures[i]),
                                           {(static_cast<float>(i) - 1.5f) * (side + 6.0f), y, 0}, {side, side});
    brick->transform().localEulerAngles.z = i % 2 == 0 ? kTilt : -kTilt;
    brick->raycastTarget = false;
    Bold(MakeText(brick->gameObject(), "Text", std::to_string(kDigits[i]), static_cast<int>(side * 0.52f),
                  engine::Color::white(), {0, 2, 0}, {side - 4.0f, side - 4.0f}));
  }
}

void MakeKeyboardNavigator() {
  // Above the panels, below the launch cover.
  constexpr int kFocusSortOrder = 60;
  constexpr engine::Color kFocusColour{1.0f, 0.78f, 0.2f, 1.0f};
  engine::GameObject* canvas = MakeFitCanvas("Focus", kFocusSortOrder);
  auto* navigator = canvas->AddComponent<KeyboardNavigator>();
  for (std::size_t i = 0; i < navigator->m_Frame.size(); ++i) {
    engine::Image* bar = MakeImage(canvas, "Frame" + std::to_string(i), {0, 0, 0}, {0, 0}, kFocusColour);
    // The bars take no touches, so the frame cannot catch a tap meant for a button under it; they
    // start hidden and without a size.
    bar->raycastTarget = false;
    bar->gameObject()->SetActive(false);
    navigator->m_Frame[i] = bar;
  }
}

}  // namespace scenes
