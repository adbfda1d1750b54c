// SkinInfo: one configured skin of the shooter (scene data of ConfigeManagerByNewGame).
//
//   m_Type, m_DefType     the skin and the fallback skin whose pictures fill its gaps
//   m_Price               price in coins (0: owned from the first launch)
//   m_StoreTexture        picture of its store entry; m_StoreUseIcon: its buttons' sprite
//   m_hexcolor            HTML colour of the store's use-button text
//   GetSpriteByName(name) the picture "UI/<skin>/<name>", else the fallback skin's; the result is
//                         cached by name, a miss too (tried once)
//   GetValueIcon(value)   the cached value icon or nullptr; AddIcon(value, sprite) caches one, a
//                         nullptr for a value without a picture (a value already cached is the
//                         caller's error: logged, the first stays)
//   FindValueIcon(value)  the cache slot of value (it may hold nullptr: no picture), or nullptr
//                         when value was never cached; brick numbers take an array slot
//   SpritePath(skin, name)  "UI/{0}/{1}"
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/brick_numbers.h"
#include "core/skin_type.h"

namespace engine {
class Sprite;
}

class SkinInfo {
 public:
  SkinType m_Type = SkinType::DAY;
  SkinType m_DefType = SkinType::DAY;
  int m_Price = 0;
  std::shared_ptr<engine::Sprite> m_StoreTexture;
  std::shared_ptr<engine::Sprite> m_StoreUseIcon;
  std::string m_hexcolor;
  std::map<int, std::shared_ptr<engine::Sprite>> m_ValueImageDic;  // filled through AddIcon
  std::map<std::string, std::shared_ptr<engine::Sprite>> m_SpriteList;

  SkinInfo() = default;
  SkinInfo(SkinType type, SkinType defType, int price, std::string hexcolor)
      : m_Type(type), m_DefType(defType), m_Price(price), m_hexcolor(std::move(hexcolor)) {}

  SkinType Type() const { return m_Type; }
  SkinType DefType() const { return m_DefType; }
  int Price() const { return m_Price; }
  const std::shared_ptr<engine::Sprite>& StorTexture() const { return m_StoreTexture; }
  const std::shared_ptr<engine::Sprite>& StoreUseIcon() const { return m_StoreUseIcon; }
  const std::string& Hexcolor() const { return m_hexcolor; }

  std::shared_ptr<engine::Sprite> GetSpriteByName(const std::string& name);
  std::shared_ptr<engine::Sprite> GetValueIcon(int value) const;
  const std::shared_ptr<engine::Sprite>* FindValueIcon(int value) const;
  void AddIcon(int value, std::shared_ptr<engine::Sprite> sprite);

  static std::string SpritePath(SkinType skin, const std::string& name);
  // The picture at path, or nullptr without a warning when it does not exist.
  static std::shared_ptr<engine::Sprite> LoadIfPresent(const std::string& path);

 private:
  // The brick numbers' entries of m_ValueImageDic by exponent - 1, and which are set: a brick
  // asks for its picture at every refresh.
  std::array<std::shared_ptr<engine::Sprite>, kBrickNumberCount> brickIcons_{};
  std::uint32_t brickIconsCached_ = 0;
};
