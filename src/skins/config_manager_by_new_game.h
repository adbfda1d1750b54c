// ConfigeManagerByNewGame: the configured skins of the shooter.
//
//   m_ConfigList                 configured skins, in store order (scene data); Config()
//   m_ConfigDic                  skin -> position in m_ConfigList of its first entry
//   Init()                       indexes every skin of m_ConfigList not yet indexed (first wins)
//   GetSkinInfo(type)            the indexed entry of type, or nullptr when not configured
//   DefaultConfigList()          the game's skin list: DAY and NOTEBOOK free, the others for coins
//   colors                       brick colours for 2, 4, ... 2^24 (scene data; DefaultColors())
//   GetColor(value)              colors[k - 1] for value 2^k, k 1..24; opaque black otherwise
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <vector>

#include "core/mono_singleton.h"
#include "engine/core/math.h"
#include "skins/skin_info.h"

class ConfigeManagerByNewGame : public Toolkit::MonoSingleton<ConfigeManagerByNewGame> {
 public:
  std::vector<SkinInfo> m_ConfigList;              // configured skins (scene data)
  std::map<SkinType, std::size_t> m_ConfigDic;     // skin -> index into m_ConfigList
  static constexpr std::size_t kColorCount = 24;  // colours for 2^1 .. 2^24
  using Colors = std::array<engine::Color, kColorCount>;

  Colors colors = DefaultColors();  // brick colour of 2^1 .. 2^24

  const std::vector<SkinInfo>& Config() const { return m_ConfigList; }
  void Init() override;
  const SkinInfo* GetSkinInfo(SkinType type) const;
  SkinInfo* GetSkinInfo(SkinType type);

  engine::Color GetColor(int value) const;

  static std::vector<SkinInfo> DefaultConfigList();
  static Colors DefaultColors();
};
