// Placeholder bodies of the store; the store work replaces this file.
#include "ui/store_panel.h"

void Skin::Init(const std::shared_ptr<engine::Sprite>& /*image*/, const std::shared_ptr<engine::Sprite>& /*useBtnIcon*/,
                SkinType type, int skinPrice, const std::string& /*hexcolor*/, bool unlock) {
  m_Type = type;
  m_SkinPrice = skinPrice;
  SkinState(unlock);
}
void Skin::SkinState(bool /*unlock*/) {}
void Skin::RemapReferences(const engine::CloneMap& /*map*/) {}

void StorePanel::Init() { GameShow::Init(); }
void StorePanel::Open(CallBack callBack, float dealy) { GameShow::Open(std::move(callBack), dealy); }
void StorePanel::Close(CallBack callBack, float dealy) { GameShow::Close(std::move(callBack), dealy); }
void StorePanel::Refresh() {}
void StorePanel::ShowHit() {}
void StorePanel::RemapReferences(const engine::CloneMap& /*map*/) {}
