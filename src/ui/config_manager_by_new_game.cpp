/*
 * Finds a configured skin by its type through an index of list positions built by Init. Positions
 * survive a reallocation of the list where pointers would not, but they can go stale when its
 * content changes, so each lookup checks them again.
 */
#include "ui/config_manager_by_new_game.h"

void ConfigeManagerByNewGame::Init() {
  MonoSingleton::Init();
  // try_emplace leaves an existing key alone: with DAY at positions 1 and 4, the index keeps 1.
  for (std::size_t i = 0; i < m_ConfigList.size(); ++i)
    m_ConfigDic.try_emplace(m_ConfigList[i].m_Type, i);
}

const SkinInfo* ConfigeManagerByNewGame::GetSkinInfo(SkinType type) const {
  auto it = m_ConfigDic.find(type);
  // A list that has become shorter leaves positions past its end; they count as not configured.
  if (it == m_ConfigDic.end() || it->second >= m_ConfigList.size()) return nullptr;
  const SkinInfo& info = m_ConfigList[it->second];
  // The list was replaced after indexing: the index no longer describes it.
  if (info.m_Type != type) return nullptr;
  return &info;
}

SkinInfo* ConfigeManagerByNewGame::GetSkinInfo(SkinType type) {
  // The cast is sound because this overload runs on a non-const object, whose list may be changed.
  return const_cast<SkinInfo*>(static_cast<const ConfigeManagerByNewGame&>(*this).GetSkinInfo(type));
}

std::vector<SkinInfo> ConfigeManagerByNewGame::DefaultConfigList() {
  return {
      SkinInfo(SkinType::NOTEBOOK, SkinType::DAY, 0, "#4A4A4A"),
      SkinInfo(SkinType::DAY, SkinType::DAY, 0, "#FFFFFF"),
      SkinInfo(SkinType::NIGHT, SkinType::DAY, 300, "#FFFFFF"),
      SkinInfo(SkinType::NEON, SkinType::DAY, 600, "#FFFFFF"),
      SkinInfo(SkinType::CoolSummer, SkinType::DAY, 900, "#FFFFFF"),
      SkinInfo(SkinType::OuterSpace, SkinType::DAY, 1200, "#FFFFFF"),
      SkinInfo(SkinType::Wooden, SkinType::DAY, 1500, "#FFFFFF"),
  };
}
