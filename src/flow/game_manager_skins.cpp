// Skins and store: using and buying a skin, opening and closing the store.
#include <string>

#include "engine/log/log.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "flow/game_manager.h"
#include "player/game_data_manager.h"
#include "shooter/game_play_manager.h"
#include "skins/config_manager_by_new_game.h"
#include "ui/game_ui_manager.h"

// The store closes whatever the outcome: unknown type, skin already in use, refusal by the player
// data, or success. The scene is dressed again only when the type differs from m_Type and the
// player data accepts it.
void GameManager::UseSkin(SkinType type) {
  GameDataManager* data = GameDataManager::Instance();
  ConfigeManagerByNewGame* skins = ConfigeManagerByNewGame::Instance();
  if (!skins->GetSkinInfo(type)) {
    engine::Log::Warning("GameManager.UseSkin: " + std::to_string(static_cast<int>(type)) + " is no skin of the store");
  } else if (type != m_Type && data->UseSkin(type)) {
    // The chosen skin is kept across launches.
    data->SaveWallet();
    // Set before ApplySkin, which takes no argument and reads the skin from m_Type.
    m_Type = type;
    ApplySkin();
  }
  GameUIManager::Instance()->CloseStorePanel(nullptr, 0.0f);
}

void GameManager::ApplySkin() {
  ConfigeManagerByNewGame* skins = ConfigeManagerByNewGame::Instance();
  skins->ApplyPalette(m_Type);
  // Every picture of the scene is looked up by its name in the skin in use.
  for (engine::Image* image : gameObject()->GetComponentsInChildren<engine::Image>(true)) {
    const std::shared_ptr<engine::Sprite>& sprite = image->sprite();
    // An image without a sprite, or whose sprite has an empty path, is left as it is.
    if (!sprite || sprite->path().empty()) continue;
    // When the lookup gives null, the image keeps its present sprite.
    if (std::shared_ptr<engine::Sprite> dressed = skins->GetSpriteByName(sprite->name())) image->SetSprite(dressed);
  }
  GameUIManager::Instance()->changeColor(m_Type);
  GamePlayManager::Instance()->UseSkin(m_Type);
}

void GameManager::UnlockSkin(SkinType type, int price) {
  GameDataManager* data = GameDataManager::Instance();
  GameUIManager* ui = GameUIManager::Instance();
  // A refused purchase ends here: nothing is saved, and the store stays open behind the hint.
  if (!data->UnlockSkin(type, price)) {
    ui->StoreHit();
    return;
  }
  // Saved here because UseSkin saves only when it really changes the skin.
  data->SaveWallet();
  ui->UnlockSkin(type);
  UseSkin(type);
}

void GameManager::GameStore() { GameUIManager::Instance()->OpenStorePanel(nullptr, 0.0f); }

void GameManager::CloseGameStore() { GameUIManager::Instance()->CloseStorePanel(nullptr, 0.0f); }
