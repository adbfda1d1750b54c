// The skin store: StorePanel lists one Skin entry per configured skin with its picture, its
// price and its buy or use button.
//
// Skin (component of each entry, made from GameManager::SkinTemplate)
//   Init(image, useBtnIcon, type, skinPrice, hexcolor, unlock)
//   SkinState(unlock)     use button when owned, buy button otherwise; the badge when affordable
//   Init also names the entry: its "Name" text shows the label "SKIN_<type name>" (the type
//   name itself when the label sheet lacks it)
//   UseSkin()             GameManager::UseSkin(m_Type)
//   UnlockSkin()          GameManager::UnlockSkin(m_Type, m_SkinPrice)
// StorePanel (a GameShow)
//   Init()                base Init; out-back / in-back easing; m_Hit hidden; one entry per skin
//   Open(cb, dealy)       the list back at its top; the first move item slides in from below; the
//                         red-envelope widget hides while the store covers the screen
//   Close(cb, dealy)      the first move item slides out below however far the list scrolled; the
//                         widget shows again
//   Refresh()             every entry's SkinState; the coins
//   ShowHit()             the not-enough-coins hint (ignored while it plays)
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/skin_type.h"
#include "engine/core/object.h"
#include "ui/game_show.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

class Skin : public engine::Behaviour<Skin> {
 public:
  engine::Image* m_Image = nullptr;       // picture
  engine::Image* m_UseBtn = nullptr;      // image of the use button
  engine::GameObject* m_Use = nullptr;    // use button
  engine::GameObject* m_Unlock = nullptr; // buy button
  engine::Text* m_Price = nullptr;        // price text
  SkinType m_Type = SkinType::DAY;
  engine::GameObject* m_Red = nullptr;    // affordable badge
  engine::Text* m_UseText = nullptr;      // use button's text
  engine::Text* m_Name = nullptr;         // the skin's name
  int m_SkinPrice = 0;

  SkinType Type() const { return m_Type; }
  void Init(const std::shared_ptr<engine::Sprite>& image, const std::shared_ptr<engine::Sprite>& useBtnIcon,
            SkinType type, int skinPrice, const std::string& hexcolor, bool unlock);
  void SkinState(bool unlock);
  void UseSkin();
  void UnlockSkin();
  void RemapReferences(const engine::CloneMap& map) override;
};

class StorePanel : public engine::Behaviour<StorePanel, GameShow> {
 public:
  engine::GameObject* m_SkinRoot = nullptr;  // scrolling parent of the entries
  engine::GameObject* m_Skin = nullptr;      // not read
  engine::GameObject* m_Hit = nullptr;       // the not-enough-coins hint
  engine::GameObject* m_HitText = nullptr;   // its animated part
  engine::Text* m_Money = nullptr;           // the player's coins (scene)
  std::map<SkinType, Skin*> m_SkinList;
  bool m_Tweener = false;                    // the hint plays

  void Init() override;
  void Open(CallBack callBack, float dealy) override;
  void Close(CallBack callBack, float dealy) override;
  void Refresh() override;
  void ShowHit();
  void RemapReferences(const engine::CloneMap& map) override;
};
