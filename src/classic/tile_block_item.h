// tileBlockItem: one tile of the classic 2048 board (a copy of the scene template `item`,
// child of BlocksFather).
//
//   Number() / SetNumber(n)   the number; setting it restyles the tile
//   index, col, row           the tile's cell; moveStep: cells travelled in the current move
//   merge                     the second tile entering its cell in the current move
//   MoveTo()                  false when the tile already stands on its cell (OldGameManager's
//                             cell of `index`); a merging tile answers true without moving (its
//                             cell's Merge moves it); any other tile moves onto the cell over
//                             ChangeSpeed(moveStep) and answers true
//   ApplyStyle(num)           the style of num: entry log2(num) - 1 of TileStyleHolder's table;
//                             beyond the table (or below 2) nothing changes. Otherwise the square
//                             takes the entry's colour, the label shows num, in 119, 110, 101 for
//                             numbers below 5 and white for the others
//   ApplyStyleFromHolder(i)   the same with entry i, the label showing Number()
//   PlayAppearAnimation(), PlayMergeAnimation()   a pop and a pulse of the tile (the board does
//                             not call them; the board animates its tiles itself)
//   numberText, TileImage     the label and the square (parts of the template)
//   needDestroy, smallSize    not used by the board
//   tileBlockItem::Create(item, parent, cell, number, appearTime)   a copy of the template under
//                             parent, on the cell (setTile) at its world position, growing from
//                             scale 0 to 1 over appearTime; nullptr (logged) when the template
//                             has no tileBlockItem
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class blockBgItem;

class tileBlockItem : public engine::Behaviour<tileBlockItem> {
 public:
  // Label colour of the light tiles (2 and 4).
  static constexpr engine::Color kDarkLabel{119.0f / 255.0f, 110.0f / 255.0f, 101.0f / 255.0f, 1.0f};
  static constexpr int kDarkLabelBelow = 5;
  static constexpr float kAnimationTime = 0.2f;  // PlayAppearAnimation / PlayMergeAnimation

  engine::Text* numberText = nullptr;
  engine::Image* TileImage = nullptr;
  int number = 0;
  int index = 0;
  int col = 0;
  int row = 0;
  int moveStep = 0;
  bool needDestroy = false;
  bool merge = false;
  float smallSize = 0.7f;

  int Number() const { return number; }
  void SetNumber(int value);
  bool MoveTo();
  void ApplyStyle(int num);
  void ApplyStyleFromHolder(int styleIndex);
  void PlayAppearAnimation();
  void PlayMergeAnimation();

  void RemapReferences(const engine::CloneMap& map) override;

  static tileBlockItem* Create(const engine::GameObject& item, engine::GameObject* parent, blockBgItem* cell, int number,
                               float appearTime);

 private:
  void Style(int styleIndex, int shown);
};
