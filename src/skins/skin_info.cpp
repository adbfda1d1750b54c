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
  m_SpriteList.emplace(name, sprite);
  return sprite;
}

std::shared_ptr<engine::Sprite> SkinInfo::GetValueIcon(int value) const {
  auto it = m_ValueImageDic.find(value);
  return it == m_ValueImageDic.end() ? nullptr : it->second;
}

void SkinInfo::AddIcon(int value, std::shared_ptr<engine::Sprite> sprite) {
  if (!m_ValueImageDic.emplace(value, std::move(sprite)).second)
    engine::Log::Error("SkinInfo.AddIcon: the icon of " + std::to_string(value) + " is cached already");
}
