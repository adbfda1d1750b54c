// Next: the preview of the next brick under the aimed column.
//
//   Awake()                  moves to (0, -470, 0); the square ignores touches
//   Init(index, value)       column and number; the square as a brick's (the skin's picture of
//                            value, else the plain square in its colour), the label in the
//                            skin's number colour,
//                            moved to (105*(index - 2), -470, 0), made active
//   Index(), Value()         column and number shown
//   UseSkin(type)            shows the same number in the look of the skin in use
#pragma once

#include <memory>

#include "core/skin_type.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

class Next : public engine::Behaviour<Next> {
 public:
  static constexpr float kPreviewY = -470.0f;  // y of the preview

  int m_Index = 0;                   // column of the preview
  int m_Value = 0;                   // number shown
  engine::Image* m_Image = nullptr;  // the square (scene; found on the object when unset)
  engine::Text* m_Text = nullptr;    // the label (scene; found below when unset)

  int Index() const { return m_Index; }
  int Value() const { return m_Value; }

  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void Init(int index, int value);
  void UseSkin(SkinType type);

 private:
  std::shared_ptr<engine::Sprite> plainSprite_;  // the square at Awake, shown when no picture fits
};
