/*
 * Drives one board tile: its number and look, its slide to the assigned cell, and its creation
 * from a template. SetNumber and both ApplyStyle calls end in Style, which reads the scene's style
 * table. MoveTo relies on the board having set index, moveStep and merge for the current move
 * beforehand.
 */
#include "classic/tile_block_item.h"

#include <string>

#include "classic/block_bg_item.h"
#include "classic/classic_board.h"
#include "classic/old_game_manager.h"
#include "classic/tile_style_holder.h"
#include "engine/log/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// Positions closer than this (canvas units) are the same place.
constexpr float kSamePlace = 0.001f;
constexpr float kPulseScale = 1.2f;

}  // namespace

void tileBlockItem::SetNumber(int value) {
  number = value;
  ApplyStyle(value);
}

bool tileBlockItem::MoveTo() {
  OldGameManager* gm = OldGameManager::Current();
  if (!gm || index < 0 || index >= static_cast<int>(gm->allTileBgList.size())) return false;
  const engine::Vec3 target = gm->allTileBgList[static_cast<std::size_t>(index)]->transform().position();
  // Tested before merge, so a merging tile that already stands on its cell also answers false and
  // does not count as movement.
  if ((transform().position() - target).Length() < kSamePlace) return false;
  if (merge) return true;
  engine::DOMove(gameObject(), target, gm->ChangeSpeed(moveStep));
  return true;
}

void tileBlockItem::ApplyStyle(int num) { Style(ClassicBoard::StyleIndex(num), num); }

void tileBlockItem::ApplyStyleFromHolder(int styleIndex) { Style(styleIndex, number); }

void tileBlockItem::Style(int styleIndex, int shown) {
  const TileStyleHolder* holder = TileStyleHolder::Instance;
  // Without a holder or a matching entry, colour and label both stay as they were, although
  // SetNumber has already stored the new number.
  if (!holder || styleIndex < 0 || styleIndex >= static_cast<int>(holder->TileStyles.size())) return;
  if (TileImage) TileImage->SetColor(holder->TileStyles[static_cast<std::size_t>(styleIndex)].color());
  if (numberText) {
    numberText->SetText(std::to_string(shown));
    numberText->SetColor(shown < kDarkLabelBelow ? kDarkLabel : engine::Color::white());
  }
}

void tileBlockItem::PlayAppearAnimation() {
  transform().localScale = engine::Vec3::zero();
  engine::DOScale(gameObject(), 1.0f, kAnimationTime).SetEase(engine::Ease::OutBack);
}

void tileBlockItem::PlayMergeAnimation() {
  // One sequence, so the shrink starts only after the growth ends: 0.1 s up to 1.2, then 0.1 s
  // back to 1.
  engine::DOTween::Sequence()
      .SetTarget(gameObject())
      .Append(engine::DOScale(gameObject(), kPulseScale, kAnimationTime / 2.0f))
      .Append(engine::DOScale(gameObject(), 1.0f, kAnimationTime / 2.0f).SetEase(engine::Ease::InCubic));
}

tileBlockItem* tileBlockItem::Create(const engine::GameObject& item, engine::GameObject* parent, blockBgItem* cell,
                                     int number, float appearTime) {
  engine::GameObject* obj = engine::Instantiate(item, parent);
  auto* tile = obj ? obj->GetComponent<tileBlockItem>() : nullptr;
  if (!tile) {
    engine::Log::Error("tileBlockItem: the tile template has no tileBlockItem");
    // The copy already hangs under parent, so a failed creation has to remove it; the cell has not
    // been touched yet.
    if (obj) engine::Destroy(obj);
    return nullptr;
  }
  cell->setTile(tile);
  tile->SetNumber(number);
  obj->transform.SetPosition(cell->transform().position());
  // The growth starts from the current scale, so zero has to be set before the tween is made.
  obj->transform.localScale = engine::Vec3::zero();
  engine::DOScale(obj, 1.0f, appearTime);
  return tile;
}

// Copied pointers still name the template's label and square; mapping them to the copy's own parts
// keeps a new tile from restyling the template.
void tileBlockItem::RemapReferences(const engine::CloneMap& map) {
  numberText = map.Map(numberText);
  TileImage = map.Map(TileImage);
}
