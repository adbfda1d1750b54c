/*
 * Builds ready-made UI objects by creating a game object, setting its rect and adding the
 * component that draws it. The overlay canvas made first serves as the parent for boxes and
 * labels, whose positions are relative to their parent.
 */
#include "engine/ui/ui_objects.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::UI {

GameObject* MakeOverlayCanvas(const std::string& name, int sortOrder) {
  GameObject* root = CreateObject(name);
  DontDestroyOnLoad(root);
  CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = kOverlayReference;
  scaler->matchWidthOrHeight = 0.5f;
  // RaycastAll and Raycast rank canvases by sortOrder too, so a higher value also takes the
  // pointer first.
  root->AddComponent<Canvas>()->sortOrder = sortOrder;
  return root;
}

GameObject* MakeBox(const std::string& name, GameObject* parent, Vec2 size, Vec3 position, Color colour) {
  GameObject* obj = CreateObject(name, parent);
  obj->transform.sizeDelta = size;
  obj->transform.localPosition = position;
  obj->AddComponent<Image>()->SetColor(colour);
  return obj;
}

Text* MakeLabel(const std::string& name, GameObject* parent, Vec2 size, Vec3 position, int fontSize, std::string text) {
  GameObject* obj = CreateObject(name, parent);
  obj->transform.sizeDelta = size;
  obj->transform.localPosition = position;
  Text* label = obj->AddComponent<Text>();
  label->SetText(std::move(text));
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  // Hit tests skip graphics without this flag, so a label on a box leaves the hit to the box.
  label->raycastTarget = false;
  return label;
}

}  // namespace engine::UI
