// ConfigeManagerByNewGame: the configured skins of the shooter.
//
//   m_ConfigList                 configured skins, in store order (scene data); Config()
//   m_ConfigDic                  skin -> position in m_ConfigList of its first entry
//   Init()                       indexes every skin of m_ConfigList not yet indexed (first wins)
//   GetSkinInfo(type)            the indexed entry of type, or nullptr when not configured
//   DefaultConfigList()          the game's skin list: DAY and NOTEBOOK free, the others for coins
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "core/mono_singleton.h"
#include "ui/skin_info.h"

class ConfigeManagerByNewGame : public Toolkit::MonoSingleton<ConfigeManagerByNewGame> {
 public:
  std::vector<SkinInfo> m_ConfigList;              // configured skins (scene data)
  std::map<SkinType, std::size_t> m_ConfigDic;     // skin -> index into m_ConfigList

  const std::vector<SkinInfo>& Config() const { return m_ConfigList; }
  void Init() override;
  const SkinInfo* GetSkinInfo(SkinType type) const;
  SkinInfo* GetSkinInfo(SkinType type);

  static std::vector<SkinInfo> DefaultConfigList();
};
