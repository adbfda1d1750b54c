/*
 * Finds pictures for a skin by name or by number. Named lookups build a path under the skin, fall
 * back to the default skin, and keep the result in m_SpriteList. Numbered icons come in only
 * through AddIcon, which fills the map and, for brick numbers, a parallel array that FindValueIcon
 * and GetValueIcon read.
 */
#include "skins/skin_info.h"

#include "core/composite_format.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/sprite.h"

std::string SkinInfo::SpritePath(SkinType skin, const std::string& name) {
  return TovarGames::Config::FormatComposite("UI/{0}/{1}", {std::string(SkinTypeName(skin)), name});
}

std::shared_ptr<engine::Sprite> SkinInfo::LoadIfPresent(const std::string& path) {
  if (!engine::Resources::Exists(path)) return nullptr;
  return engine::Sprite::Load(path);
}

std::shared_ptr<engine::Sprite> SkinInfo::GetSpriteByName(const std::string& name) {
  if (auto it = m_SpriteList.find(name); it != m_SpriteList.end()) return it->second;
  std::shared_ptr<engine::Sprite> sprite = LoadIfPresent(SpritePath(m_Type, name));
  if (!sprite) sprite = LoadIfPresent(SpritePath(m_DefType, name));
  // A null sprite is stored as well, so a picture that appears later is not picked up under this
  // name.
  m_SpriteList.emplace(name, sprite);
  return sprite;
}

std::shared_ptr<engine::Sprite> SkinInfo::GetValueIcon(int value) const {
  const std::shared_ptr<engine::Sprite>* icon = FindValueIcon(value);
  return icon ? *icon : nullptr;
}

const std::shared_ptr<engine::Sprite>* SkinInfo::FindValueIcon(int value) const {
  // The bit tells a cached nullptr from a slot never filled: slot 2 counts as cached when
  // brickIconsCached_ has the bit worth 4. Brick numbers never reach the map lookup below.
  if (const int slot = BrickIndex(value); slot >= 0)
    return (brickIconsCached_ >> slot & 1u) != 0 ? &brickIcons_[static_cast<std::size_t>(slot)] : nullptr;
  auto it = m_ValueImageDic.find(value);
  return it == m_ValueImageDic.end() ? nullptr : &it->second;
}

void SkinInfo::AddIcon(int value, std::shared_ptr<engine::Sprite> sprite) {
  auto [entry, added] = m_ValueImageDic.emplace(value, std::move(sprite));
  if (!added) {
    engine::Log::Error("SkinInfo.AddIcon: the icon of " + std::to_string(value) + " is cached already");
    return;
  }
  if (const int slot = BrickIndex(value); slot >= 0) {
    // The array repeats the map's entry, so code that writes m_ValueImageDic directly leaves brick
    // numbers looking uncached.
    brickIcons_[static_cast<std::size_t>(slot)] = entry->second;
    brickIconsCached_ |= 1u << slot;
  }
}
